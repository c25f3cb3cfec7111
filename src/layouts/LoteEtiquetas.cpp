#include "layouts/LoteEtiquetas.h"

#include "data/Aparar.h"
#include "data/FbConnection.h"
#include "data/FbError.h"
#include "data/Tamanhos.h"
#include "labels/EmissorCodigoBarras.h"
#include "labels/TiposEtiqueta.h"
#include "layouts/DecodificadorImagem.h"
#include "layouts/DespachoEtiquetas.h"
#include "layouts/FabricaLayouts.h"
#include "layouts/engine/LayoutEtiqueta.h"

#include <QHash>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

struct LoteEtiquetas::Registro
{
    QVariantMap colunas;
    RegistroEtiqueta registro;
    QString tipo;
    // As the list had it when the record was taken: a reload of the models later changes nothing of it.
    TiposEtiqueta::Tipo tipoEtiqueta;
    GeradorEtiquetas::TextosQuantidade quantidades;
    qint64 etiquetas = 0;
    QString nome; // "REF COR"
};

namespace {

QImage lerFigura(FbConnection& conexao, const QString& sql, const QVariantList& parametros = {},
                 const QSize& maximo = {})
{
    // As binary, as the window reads them: a column declared as text would be transliterated.
    FbResultSet rs = conexao.query(sql, parametros);
    if (!rs.next() || rs.isNull(0))
        return {};
    return DecodificadorImagem::decodificar(rs.value(0).toByteArray(), maximo);
}

// Whether the type's layout draws the product picture (an element may read it for every label).
bool mostraProduto(const TiposEtiqueta::Tipo& tipo)
{
    const std::unique_ptr<LayoutEtiqueta> layout = FabricaLayouts::criar(tipo);
    const bool porLinha = layout && std::any_of(layout->definicao().elementos.begin(),
                                                layout->definicao().elementos.end(), [](const Elemento& e) {
                                                    return e.origemImagem == OrigemImagem::ProdutoDaJanela;
                                                });
    return porLinha ||
           std::any_of(tipo.imagens.begin(), tipo.imagens.end(), [](const TiposEtiqueta::Imagem& i) {
               return i.regra != TiposEtiqueta::RegraImagem::L;
           });
}

// Whether it draws it for a record "Sem imagem" too (the 70 x 35 and the 100 x 150 show it whatever the
// option says).
bool mostraProdutoSemImagem(const TiposEtiqueta::Tipo& tipo)
{
    return std::any_of(tipo.imagens.begin(), tipo.imagens.end(), [](const TiposEtiqueta::Imagem& i) {
        return i.regra == TiposEtiqueta::RegraImagem::Q || i.regra == TiposEtiqueta::RegraImagem::R;
    });
}

// The finest resolution pages are drawn for (a PDF's choices go up to it; a photograph gains nothing
// from more on a label).
constexpr int kDpiFiguras = 600;

// The most pixels of a product picture the type's layout can print: its largest picture box (the
// logo's excepted) at the finest resolution. A picture is drawn stretched into its box.
QSize tamanhoDoProduto(const TiposEtiqueta::Tipo& tipo)
{
    const std::unique_ptr<LayoutEtiqueta> layout = FabricaLayouts::criar(tipo);
    if (!layout)
        return {};
    QSize maior(0, 0);
    for (const Elemento& e : layout->definicao().elementos) {
        const bool logo =
            std::any_of(tipo.imagens.begin(), tipo.imagens.end(), [&e](const TiposEtiqueta::Imagem& i) {
                return i.regra == TiposEtiqueta::RegraImagem::L &&
                       i.elemento.compare(e.nome, Qt::CaseInsensitive) == 0;
            });
        if (e.tipo == TipoElemento::Imagem && !logo)
            maior = maior.expandedTo(e.caixa.size());
    }
    return QSize(int(std::ceil(maior.width() * kDpiFiguras / 96.0)),
                 int(std::ceil(maior.height() * kDpiFiguras / 96.0)));
}

} // namespace

LoteEtiquetas::LoteEtiquetas(FbConnection& conexao) : m_conexao(conexao) {}

LoteEtiquetas::~LoteEtiquetas() = default;

GeradorEtiquetas::TextosQuantidade LoteEtiquetas::quantidadesGuardadas(const QVariantMap& colunas)
{
    GeradorEtiquetas::TextosQuantidade textos;
    for (size_t i = 0; i < Tamanhos.size(); ++i) {
        const QVariant valor = colunas.value(CatalogoTamanhos::coluna(Tamanhos[i]));
        textos[i] = valor.isNull() ? QString() : valor.toString();
    }
    return textos;
}

QImage LoteEtiquetas::logoDaConfiguracao(FbConnection& conexao)
{
    return lerFigura(conexao,
                     QStringLiteral("SELECT CAST(LOGO AS BLOB SUB_TYPE BINARY) FROM TBLCONFIG WHERE ID = 1"));
}

bool LoteEtiquetas::mostraLogo(const TiposEtiqueta::Tipo& tipo)
{
    return tipo.zebra() ||
           std::any_of(tipo.imagens.begin(), tipo.imagens.end(), [](const TiposEtiqueta::Imagem& i) {
               return i.regra == TiposEtiqueta::RegraImagem::L;
           });
}

bool LoteEtiquetas::precisaLogo() const
{
    return std::any_of(m_registros.begin(), m_registros.end(),
                       [](const Registro& r) { return mostraLogo(r.tipoEtiqueta); });
}

ImagensJanela LoteEtiquetas::imagensDoRegistro(FbConnection& conexao, const QVariantMap& colunas,
                                               const QImage& logo, const QSize& maximo)
{
    ImagensJanela figuras;
    figuras.produto = lerFigura(
        conexao, QStringLiteral("SELECT CAST(IMAGEM AS BLOB SUB_TYPE BINARY) FROM ETQ WHERE ID = ?"),
        {colunas.value(QStringLiteral("ID"))}, maximo);
    figuras.comImagem = comImagem(colunas);
    figuras.logo = logo;
    return figuras;
}

bool LoteEtiquetas::comImagem(const QVariantMap& colunas)
{
    return colunas.value(QStringLiteral("LOGO")).toString() != QLatin1String("N");
}

bool LoteEtiquetas::ler(const QVector<QVariant>& ids,
                        const std::optional<GeradorEtiquetas::TextosQuantidade>& quantidades,
                        const Progresso& progresso)
{
    m_registros.clear();
    m_semQuantidade.clear();
    m_semTipo.clear();
    m_tiposAusentes.clear();
    m_codigos.reset();
    // In one transaction (unless the connection is in one): one start and one end for all the records.
    const bool transacaoPropria = !m_conexao.inTransaction();
    if (transacaoPropria)
        m_conexao.startTransaction();
    const auto encerrar = qScopeGuard([&] {
        if (transacaoPropria && m_conexao.inTransaction()) {
            try {
                m_conexao.commit();
            } catch (const FbError&) {
            }
        }
    });
    for (qsizetype i = 0; i < ids.size(); ++i) {
        FbResultSet rs = m_conexao.query(QStringLiteral("SELECT * FROM ETQ WHERE ID = ?"), {ids[i]});
        if (rs.next()) {
            QVariantMap colunas;
            for (int c = 0; c < rs.columnCount(); ++c)
                if (!rs.isBlob(c))
                    colunas.insert(rs.columnName(c), rs.value(c));
            acrescentar(colunas, quantidades);
        }
        // A record deleted meanwhile by another computer is simply not there any more.
        rs.close();
        if (progresso && !progresso(int(i + 1), int(ids.size())))
            return false;
    }
    return true;
}

void LoteEtiquetas::usar(const QVector<QVariantMap>& linhas,
                         const std::optional<GeradorEtiquetas::TextosQuantidade>& quantidades)
{
    m_registros.clear();
    m_semQuantidade.clear();
    m_semTipo.clear();
    m_tiposAusentes.clear();
    m_codigos.reset();
    for (const QVariantMap& colunas : linhas)
        acrescentar(colunas, quantidades);
}

void LoteEtiquetas::acrescentar(const QVariantMap& colunas,
                                const std::optional<GeradorEtiquetas::TextosQuantidade>& quantidades)
{
    Registro r;
    r.colunas = colunas;
    r.registro = RegistroEtiqueta::deColunas(r.colunas);
    r.tipo = GeradorEtiquetas::tipoLimpo(r.colunas.value(QStringLiteral("TIPO_ETQ")).toString());
    r.quantidades = quantidades ? *quantidades : quantidadesGuardadas(r.colunas);
    r.etiquetas = GeradorEtiquetas::total(r.quantidades);
    r.nome = QStringList{Aparar(r.registro.REF), Aparar(r.registro.COR)}.join(QLatin1Char(' ')).trimmed();
    const std::optional<TiposEtiqueta::Tipo> tipo = TiposEtiqueta::procurar(r.tipo);
    if (tipo)
        r.tipoEtiqueta = *tipo;
    if (!tipo) {
        m_semTipo << r.nome;
        if (!r.tipo.isEmpty() && !m_tiposAusentes.contains(r.tipo))
            m_tiposAusentes << r.tipo;
    } else if (r.etiquetas <= 0)
        m_semQuantidade << r.nome;
    else
        m_registros.append(std::move(r));
}

qint64 LoteEtiquetas::totalEtiquetas() const
{
    qint64 total = 0;
    for (const Registro& r : m_registros)
        total += r.etiquetas;
    return total;
}

bool LoteEtiquetas::temZebra() const
{
    return std::any_of(m_registros.begin(), m_registros.end(),
                       [](const Registro& r) { return r.tipoEtiqueta.zebra(); });
}

QStringList LoteEtiquetas::deixarZebraDeFora()
{
    QStringList fora;
    for (const Registro& r : std::as_const(m_registros))
        if (r.tipoEtiqueta.zebra())
            fora << r.nome;
    m_registros.removeIf([](const Registro& r) { return r.tipoEtiqueta.zebra(); });
    return fora;
}

QStringList LoteEtiquetas::semQuantidade() const
{
    return m_semQuantidade;
}

QStringList LoteEtiquetas::semTipo() const
{
    return m_semTipo;
}

void LoteEtiquetas::emitirNumeros()
{
    if (m_codigos)
        return;
    // In the records' order: the same sizes get the same numbers whatever is printed. Every record's in
    // one statement and one transaction: one write to disk for the whole batch.
    EmissorCodigoBarras emissor(m_conexao);
    if (m_naTransacaoAtual)
        emissor.emitirNaTransacaoAtual();
    QVector<EmissorCodigoBarras::Pedido> pedidos;
    for (const Registro& r : m_registros)
        pedidos.append({r.registro, GeradorEtiquetas::tamanhosComCodigo(r.tipo, r.quantidades)});
    const QVector<QStringList> codigos = emissor.codigosPara(pedidos);
    m_emitidos = emissor.emitidos();
    m_codigos.emplace();
    for (qsizetype i = 0; i < m_registros.size(); ++i)
        m_codigos->append(GeradorEtiquetas::numerosDados(pedidos[i].tamanhos, codigos[i]));
}

bool LoteEtiquetas::gerar(const QDate& hoje, const Progresso& progresso)
{
    m_saidas.clear();
    emitirNumeros();
    QVector<LinhasImpressao> linhas;
    for (qsizetype i = 0; i < m_registros.size(); ++i) {
        const Registro& r = m_registros[i];
        linhas.append(GeradorEtiquetas::expandir(r.registro, r.tipo, r.quantidades, m_codigos->at(i)));
    }
    if (progresso && !progresso(int(m_registros.size()), int(2 * m_registros.size())))
        return false;

    // Every record's layout object, as the dispatch prepares it with that record open; its picture read
    // only when its labels show it, at no more than they print of it. What is read is read in one
    // transaction (unless the connection is in one): one start and one end for all of it.
    bool transacaoPropria = false;
    const auto ler = [&] {
        if (!m_conexao.inTransaction()) {
            m_conexao.startTransaction();
            transacaoPropria = true;
        }
    };
    const auto encerrar = qScopeGuard([&] {
        if (transacaoPropria && m_conexao.inTransaction()) {
            try {
                m_conexao.commit();
            } catch (const FbError&) {
            }
        }
    });
    // The logo only when a label shows it: over a network every read is a wait for the server.
    if (!m_logo && precisaLogo()) {
        ler();
        m_logo = logoDaConfiguracao(m_conexao);
    }
    const QImage logo = m_logo.value_or(QImage());
    ImagensJanela atuais;
    DespachoEtiquetas despacho([&atuais] { return atuais; });
    QHash<QString, qsizetype> saidaDoTipo;
    QHash<QString, QSize> tamanhoDoTipo;
    std::vector<std::vector<TrabalhoEtiquetas::Parte>> partes; // per output
    const auto preparar = [&](qsizetype i) {
        const Registro& r = m_registros[i];
        if (linhas[i].isEmpty())
            return;
        const TiposEtiqueta::Tipo& tipo = r.tipoEtiqueta;
        atuais = ImagensJanela{};
        if (mostraProduto(tipo) && (comImagem(r.colunas) || mostraProdutoSemImagem(tipo))) {
            if (!tamanhoDoTipo.contains(r.tipo))
                tamanhoDoTipo.insert(r.tipo, tamanhoDoProduto(tipo));
            ler();
            atuais = imagensDoRegistro(m_conexao, r.colunas, logo, tamanhoDoTipo.value(r.tipo));
        }
        atuais.logo = logo;
        const DespachoEtiquetas::Resultado preparado = despacho.preparar(r.tipoEtiqueta);
        if (preparado.acao == DespachoEtiquetas::Resultado::Acao::Nada)
            return;
        if (!saidaDoTipo.contains(r.tipo)) {
            saidaDoTipo.insert(r.tipo, m_saidas.size());
            m_saidas.append(Saida{r.tipo, std::nullopt, {}, preparado.comCodigoBarras, false, {}});
            partes.emplace_back();
        }
        const qsizetype indice = saidaDoTipo.value(r.tipo);
        Saida& saida = m_saidas[indice];
        saida.registros << r.nome;
        saida.avisarSemImagem = saida.avisarSemImagem || preparado.avisarSemImagem;
        if (preparado.acao == DespachoEtiquetas::Resultado::Acao::Zebra) {
            for (const LinhasImpressao::Grupo& g : linhas[i].grupos())
                saida.zebra.acrescentar(g.linha, g.quantidade);
        } else {
            partes[size_t(indice)].push_back({preparado.layout->congelado(), linhas[i]});
        }
    };
    for (qsizetype i = 0; i < m_registros.size(); ++i) {
        preparar(i);
        if (progresso && !progresso(int(m_registros.size() + i + 1), int(2 * m_registros.size()))) {
            m_saidas.clear();
            return false;
        }
    }
    for (qsizetype s = 0; s < m_saidas.size(); ++s)
        if (!partes[size_t(s)].empty())
            m_saidas[s].pagina.emplace(partes[size_t(s)], hoje, m_saidas[s].tipo);
    return true;
}
