#include "layouts/modelos/LeitorModelo.h"

#include "labels/LinhaImpressao.h"
#include "layouts/engine/ModuloCodigo.h"
#include "layouts/modelos/LinhasJson.h"
#include "layouts/modelos/NomesModelo.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <cmath>

namespace {

constexpr double kPxPorMm = 96 / 25.4;
// The resolution every model must be printable at: the thermal label printers'.
constexpr int kDpiMinimo = 203;

QString juntar(const QString& base, const QString& chave)
{
    return base.isEmpty() ? chave : base + QLatin1Char('.') + chave;
}

QString descreverCaixa(const QRect& r)
{
    return QStringLiteral("(x %1, y %2, %3 × %4 px)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// One reading: the messages so far and where each field is in the text.
class Leitura
{
public:
    Leitura(const QString& arquivo, const LinhasJson& linhas) : m_arquivo(arquivo), m_linhas(linhas) {}

    QStringList erros;

    void erro(const QString& campo, const QString& texto)
    {
        erros << LeitorModelo::mensagem(m_arquivo, m_linhas.linha(campo), campo, texto);
    }

    // Unknown fields and missing ones; false when one it needs is missing.
    bool campos(const QJsonObject& o, const QString& base, const QStringList& obrigatorios,
                const QStringList& opcionais)
    {
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!obrigatorios.contains(it.key()) && !opcionais.contains(it.key()))
                erro(juntar(base, it.key()), QStringLiteral("campo desconhecido."));
        bool completos = true;
        for (const QString& c : obrigatorios)
            if (!o.contains(c)) {
                erro(juntar(base, c), QStringLiteral("campo obrigatório ausente."));
                completos = false;
            }
        return completos;
    }

    QString texto(const QJsonObject& o, const QString& base, const QString& chave, const QString& padrao = {})
    {
        const QJsonValue v = o.value(chave);
        if (v.isUndefined())
            return padrao;
        if (!v.isString()) {
            erro(juntar(base, chave), QStringLiteral("deveria ser um texto."));
            return padrao;
        }
        return v.toString();
    }

    double numero(const QJsonObject& o, const QString& base, const QString& chave, double padrao = 0)
    {
        const QJsonValue v = o.value(chave);
        if (v.isUndefined())
            return padrao;
        if (!v.isDouble()) {
            erro(juntar(base, chave), QStringLiteral("deveria ser um número."));
            return padrao;
        }
        return v.toDouble();
    }

    int inteiro(const QJsonObject& o, const QString& base, const QString& chave, int padrao = 0,
                int minimo = 0)
    {
        const QJsonValue v = o.value(chave);
        if (v.isUndefined())
            return padrao;
        const double d = v.toDouble(-1e300);
        if (!v.isDouble() || d != std::floor(d) || d < minimo || d > 1e6) {
            erro(juntar(base, chave), minimo > 0
                                          ? QStringLiteral("deveria ser um número inteiro maior que zero.")
                                          : QStringLiteral("deveria ser um número inteiro, zero ou mais."));
            return padrao;
        }
        return int(d);
    }

    bool logico(const QJsonObject& o, const QString& base, const QString& chave, bool padrao)
    {
        const QJsonValue v = o.value(chave);
        if (v.isUndefined())
            return padrao;
        if (!v.isBool()) {
            erro(juntar(base, chave), QStringLiteral("deveria ser true ou false."));
            return padrao;
        }
        return v.toBool();
    }

    // Empty when absent (a missing field is reported by campos()) or not an object.
    std::optional<QJsonObject> objeto(const QJsonObject& o, const QString& base, const QString& chave)
    {
        const QJsonValue v = o.value(chave);
        if (v.isUndefined())
            return std::nullopt;
        if (!v.isObject()) {
            erro(juntar(base, chave), QStringLiteral("deveria ser um objeto ({ … })."));
            return std::nullopt;
        }
        return v.toObject();
    }

    QJsonArray lista(const QJsonObject& o, const QString& base, const QString& chave)
    {
        const QJsonValue v = o.value(chave);
        if (!v.isUndefined() && !v.isArray())
            erro(juntar(base, chave), QStringLiteral("deveria ser uma lista ([ … ])."));
        return v.toArray();
    }

    // One of the words of a table; padrao when absent or unknown (with a message then).
    template <typename E>
    E palavra(const QJsonObject& o, const QString& base, const QString& chave,
              const QVector<std::pair<QString, E>>& tabela, E padrao)
    {
        const QString valor = texto(o, base, chave);
        if (valor.isNull())
            return padrao;
        QStringList aceitos;
        for (const auto& [nome, e] : tabela) {
            if (nome == valor)
                return e;
            aceitos << nome;
        }
        erro(juntar(base, chave), QStringLiteral("valor \"%1\" desconhecido (aceitos: %2).")
                                      .arg(valor, aceitos.join(QStringLiteral(", "))));
        return padrao;
    }

    QRect caixa(const QJsonObject& o, const QString& base, const QString& chave)
    {
        const QString c = juntar(base, chave);
        const std::optional<QJsonObject> caixa = objeto(o, base, chave);
        const QStringList campos = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("largura"),
                                    QStringLiteral("altura")};
        if (!caixa || !this->campos(*caixa, c, campos, {}))
            return {};
        const QJsonObject& r = *caixa;
        return QRect(inteiro(r, c, QStringLiteral("x")), inteiro(r, c, QStringLiteral("y")),
                     inteiro(r, c, QStringLiteral("largura"), 1, 1),
                     inteiro(r, c, QStringLiteral("altura"), 1, 1));
    }

    std::optional<QColor> cor(const QJsonObject& o, const QString& base, const QString& chave)
    {
        const QString valor = texto(o, base, chave);
        if (valor.isNull())
            return std::nullopt;
        static const QRegularExpression rgb(QStringLiteral("^#[0-9a-fA-F]{6}$"));
        if (!rgb.match(valor).hasMatch()) {
            erro(juntar(base, chave), QStringLiteral("cor \"%1\" inválida (use #rrggbb).").arg(valor));
            return std::nullopt;
        }
        return QColor(valor);
    }

    void coluna(const QString& campo, const QString& nome)
    {
        if (!LinhaImpressao::colunas().contains(nome.toUpper()))
            erro(campo, QStringLiteral("coluna \"%1\" desconhecida (aceitas: %2).")
                            .arg(nome, LinhaImpressao::colunas().join(QStringLiteral(", "))));
    }

private:
    const QString& m_arquivo;
    const LinhasJson& m_linhas;
};

void lerPagina(Leitura& l, const QJsonObject& raiz, DefinicaoLayout& d)
{
    const QString c = QStringLiteral("pagina");
    const std::optional<QJsonObject> objeto = l.objeto(raiz, {}, c);
    if (!objeto)
        return;
    const QJsonObject& p = *objeto;
    const bool folha = p.contains(QStringLiteral("folha"));
    if (folha) {
        l.campos(p, c, {QStringLiteral("folha")}, {QStringLiteral("margensMm")});
        d.cartaUS = l.palavra<bool>(p, c, QStringLiteral("folha"), {{QStringLiteral("carta"), true}}, true);
    } else {
        l.campos(p, c, {QStringLiteral("larguraMm"), QStringLiteral("alturaMm")},
                 {QStringLiteral("margensMm")});
        d.paginaMm =
            QSizeF(l.numero(p, c, QStringLiteral("larguraMm")), l.numero(p, c, QStringLiteral("alturaMm")));
        if (p.value(QStringLiteral("larguraMm")).isDouble() &&
            p.value(QStringLiteral("alturaMm")).isDouble() &&
            (d.paginaMm.width() <= 0 || d.paginaMm.height() <= 0))
            l.erro(juntar(c, QStringLiteral("larguraMm")),
                   QStringLiteral("a página precisa de largura e altura."));
    }
    const QString cm = juntar(c, QStringLiteral("margensMm"));
    const QJsonObject m = l.objeto(p, c, QStringLiteral("margensMm")).value_or(QJsonObject());
    l.campos(m, cm, {},
             {QStringLiteral("esquerda"), QStringLiteral("superior"), QStringLiteral("direita"),
              QStringLiteral("inferior")});
    d.margensMm =
        QMarginsF(l.numero(m, cm, QStringLiteral("esquerda")), l.numero(m, cm, QStringLiteral("superior")),
                  l.numero(m, cm, QStringLiteral("direita")), l.numero(m, cm, QStringLiteral("inferior")));
}

std::optional<Grade> lerGrade(Leitura& l, const QJsonObject& raiz)
{
    if (!raiz.contains(QStringLiteral("grade")))
        return std::nullopt;
    const QString c = QStringLiteral("grade");
    const std::optional<QJsonObject> objeto = l.objeto(raiz, {}, c);
    if (!objeto)
        return std::nullopt;
    const QJsonObject& o = *objeto;
    l.campos(o, c,
             {QStringLiteral("colunas"), QStringLiteral("larguraCelula"), QStringLiteral("linhas"),
              QStringLiteral("alturaLinha")},
             {QStringLiteral("intervalo"), QStringLiteral("ordem")});
    Grade g;
    g.colunas = l.inteiro(o, c, QStringLiteral("colunas"), 1, 1);
    g.larguraCelula = l.inteiro(o, c, QStringLiteral("larguraCelula"), 1, 1);
    g.intervalo = l.inteiro(o, c, QStringLiteral("intervalo"));
    g.linhas = l.inteiro(o, c, QStringLiteral("linhas"), 1, 1);
    g.alturaLinha = l.inteiro(o, c, QStringLiteral("alturaLinha"), 1, 1);
    g.porColuna = l.palavra<bool>(o, c, QStringLiteral("ordem"),
                                  {{NomesModelo::kPorLinha, false}, {NomesModelo::kPorColuna, true}}, false);
    return g;
}

Elemento lerElemento(Leitura& l, const QJsonObject& o, const QString& c)
{
    Elemento e;
    const QStringList sempre = {QStringLiteral("nome"), QStringLiteral("tipo"), QStringLiteral("caixa")};
    const QStringList gerais = {QStringLiteral("naPagina"), QStringLiteral("visivel"),
                                QStringLiteral("corFundo"), QStringLiteral("foraDaCelula")};
    const QStringList deTexto = {QStringLiteral("alinhamento"), QStringLiteral("textoLongo"),
                                 QStringLiteral("centroVertical"), QStringLiteral("corTexto")};
    e.nome = l.texto(o, c, QStringLiteral("nome"));
    e.tipo = l.palavra(o, c, QStringLiteral("tipo"), NomesModelo::tiposElemento(), TipoElemento::TextoFixo);
    bool fonte = true;
    switch (e.tipo) {
    case TipoElemento::TextoDados:
        l.campos(o, c, sempre + QStringList{QStringLiteral("coluna"), QStringLiteral("fonte")},
                 gerais + deTexto);
        e.conteudo = l.texto(o, c, QStringLiteral("coluna"));
        if (o.contains(QStringLiteral("coluna")))
            l.coluna(juntar(c, QStringLiteral("coluna")), e.conteudo);
        break;
    case TipoElemento::TextoFixo:
        l.campos(o, c, sempre + QStringList{QStringLiteral("texto"), QStringLiteral("fonte")},
                 gerais + deTexto);
        e.conteudo = l.texto(o, c, QStringLiteral("texto"));
        break;
    case TipoElemento::Data:
        l.campos(o, c, sempre + QStringList{QStringLiteral("fonte")}, gerais + deTexto);
        break;
    case TipoElemento::TextoGirado: {
        l.campos(o, c, sempre + QStringList{QStringLiteral("fonte")},
                 gerais + deTexto + QStringList{QStringLiteral("texto"), QStringLiteral("modelo")});
        e.conteudo = l.texto(o, c, QStringLiteral("texto"));
        e.modeloTexto = l.texto(o, c, QStringLiteral("modelo"));
        static const QRegularExpression marcador(QStringLiteral("\\{([^}]*)\\}"));
        for (auto it = marcador.globalMatch(e.modeloTexto); it.hasNext();)
            l.coluna(juntar(c, QStringLiteral("modelo")), it.next().captured(1));
        break;
    }
    case TipoElemento::CodigoBarras:
        l.campos(o, c,
                 sempre + QStringList{QStringLiteral("coluna"), QStringLiteral("simbologia"),
                                      QStringLiteral("fonte")},
                 gerais + QStringList{QStringLiteral("alinhamento"), QStringLiteral("mostrarDigitos"),
                                      QStringLiteral("corTexto")});
        e.conteudo = l.texto(o, c, QStringLiteral("coluna"));
        if (o.contains(QStringLiteral("coluna")))
            l.coluna(juntar(c, QStringLiteral("coluna")), e.conteudo);
        e.simbologia =
            l.palavra(o, c, QStringLiteral("simbologia"), NomesModelo::simbologias(), Simbologia::Code128A);
        e.mostrarTexto = l.logico(o, c, QStringLiteral("mostrarDigitos"), true);
        break;
    case TipoElemento::Imagem:
        l.campos(o, c, sempre, gerais + QStringList{QStringLiteral("origem")});
        e.origemImagem =
            l.palavra(o, c, QStringLiteral("origem"), NomesModelo::origensImagem(), OrigemImagem::Despacho);
        fonte = false;
        break;
    }
    e.caixa = l.caixa(o, c, QStringLiteral("caixa"));
    if (const std::optional<QJsonObject> objetoFonte =
            fonte ? l.objeto(o, c, QStringLiteral("fonte")) : std::nullopt) {
        const QString cf = juntar(c, QStringLiteral("fonte"));
        const QJsonObject& f = *objetoFonte;
        l.campos(f, cf, {QStringLiteral("familia"), QStringLiteral("px")}, {QStringLiteral("negrito")});
        e.fonte.familia = l.texto(f, cf, QStringLiteral("familia"), e.fonte.familia);
        e.fonte.px = l.inteiro(f, cf, QStringLiteral("px"), e.fonte.px, 1);
        e.fonte.negrito = l.logico(f, cf, QStringLiteral("negrito"), false);
    }
    e.alinhamento =
        l.palavra(o, c, QStringLiteral("alinhamento"), NomesModelo::alinhamentos(), Alinhamento::Esquerda);
    e.autoSize = l.palavra<bool>(o, c, QStringLiteral("textoLongo"),
                                 {{NomesModelo::kCorta, false}, {NomesModelo::kEstende, true}}, false);
    e.centroVertical = l.logico(o, c, QStringLiteral("centroVertical"), false);
    e.corTexto = l.cor(o, c, QStringLiteral("corTexto")).value_or(QColor(Qt::black));
    e.corFundo = l.cor(o, c, QStringLiteral("corFundo"));
    e.naPagina = l.logico(o, c, QStringLiteral("naPagina"), false);
    e.visivel = l.logico(o, c, QStringLiteral("visivel"), true);
    e.foraDaCelula = l.logico(o, c, QStringLiteral("foraDaCelula"), false);
    return e;
}

TipoModelo lerTipo(Leitura& l, const QJsonObject& o, const QString& c)
{
    TipoModelo t;
    l.campos(o, c, {QStringLiteral("nome")},
             {QStringLiteral("ordem"), QStringLiteral("ean13"), QStringLiteral("codigoBarras"),
              QStringLiteral("imagens")});
    t.nome = l.texto(o, c, QStringLiteral("nome"));
    if (o.contains(QStringLiteral("nome")) && t.nome.trimmed().isEmpty())
        l.erro(juntar(c, QStringLiteral("nome")), QStringLiteral("o nome não pode ficar vazio."));
    t.ordem = l.inteiro(o, c, QStringLiteral("ordem"), -1);
    t.codigoBarras = l.logico(o, c, QStringLiteral("ean13"), false);
    if (const std::optional<QJsonObject> objetoCodigo = l.objeto(o, c, QStringLiteral("codigoBarras"))) {
        const QString cc = juntar(c, QStringLiteral("codigoBarras"));
        const QJsonObject& cb = *objetoCodigo;
        l.campos(cb, cc, {QStringLiteral("acao")}, {QStringLiteral("elemento")});
        t.acaoCodigo = l.palavra(cb, cc, QStringLiteral("acao"), NomesModelo::acoesCodigo(),
                                 TiposEtiqueta::AcaoCodigo::Nenhuma);
        t.elementoCodigo = l.texto(cb, cc, QStringLiteral("elemento"));
        const bool precisa = t.acaoCodigo == TiposEtiqueta::AcaoCodigo::Mostrar ||
                             t.acaoCodigo == TiposEtiqueta::AcaoCodigo::Ocultar;
        if (precisa && !cb.contains(QStringLiteral("elemento")))
            l.erro(juntar(cc, QStringLiteral("elemento")), QStringLiteral("campo obrigatório ausente."));
    }
    const QString ci = juntar(c, QStringLiteral("imagens"));
    const QJsonArray imagens = l.lista(o, c, QStringLiteral("imagens"));
    for (int i = 0; i < imagens.size(); ++i) {
        const QString cii = ci + QStringLiteral("[%1]").arg(i);
        if (!imagens[i].isObject()) {
            l.erro(cii, QStringLiteral("deveria ser um objeto ({ … })."));
            continue;
        }
        const QJsonObject img = imagens[i].toObject();
        l.campos(img, cii, {QStringLiteral("regra"), QStringLiteral("elemento")}, {});
        t.imagens.append({l.palavra(img, cii, QStringLiteral("regra"), NomesModelo::regrasImagem(),
                                    TiposEtiqueta::RegraImagem::Q),
                          l.texto(img, cii, QStringLiteral("elemento"))});
    }
    return t;
}

// What can only be judged with the whole model read: boxes against their band, cell or page, barcodes
// against the printer's dots, and the names the types refer to.
void conferir(Leitura& l, const ModeloLayout& m, LeitorModelo::Conferencia conferencia)
{
    const DefinicaoLayout& d = m.definicao;
    const QSizeF mm = d.cartaUS ? QSizeF(215.9, 279.4) : d.paginaMm;
    // Every pixel the page touches: a band may end in the page's last, partial pixel.
    const QRect pagina(0, 0, int(std::ceil(mm.width() * kPxPorMm - 1e-6)),
                       int(std::ceil(mm.height() * kPxPorMm - 1e-6)));
    const auto tamanho = [](const QRect& r) {
        return QStringLiteral("%1 × %2 px").arg(r.width()).arg(r.height());
    };
    if (!d.banda.isEmpty() && !pagina.isEmpty() && !pagina.contains(d.banda))
        l.erro(
            QStringLiteral("banda"),
            QStringLiteral("a banda %1 sai da página (%2).").arg(descreverCaixa(d.banda), tamanho(pagina)));
    // An element is drawn clipped to its band or cell: a box may reach past it (the tables' texts do, some
    // even past the page's edge), but some of it must fall inside.
    const QRect celula = d.grade ? QRect(0, 0, d.grade->larguraCelula, d.grade->alturaLinha)
                                 : QRect(QPoint(0, 0), d.banda.size());
    const QString nomeCelula = d.grade ? QStringLiteral("célula") : QStringLiteral("banda");
    QSet<QString> nomes;
    for (int i = 0; i < d.elementos.size(); ++i) {
        const Elemento& e = d.elementos[i];
        const QString c = QStringLiteral("elementos[%1]").arg(i);
        if (nomes.contains(e.nome.toUpper()))
            l.erro(c + QStringLiteral(".nome"),
                   QStringLiteral("outro elemento já tem o nome \"%1\".").arg(e.nome));
        nomes.insert(e.nome.toUpper());
        if (e.caixa.isEmpty() || pagina.isEmpty())
            continue;
        const QString cc = c + QStringLiteral(".caixa");
        if (e.naPagina) {
            if (!pagina.contains(e.caixa))
                l.erro(cc, QStringLiteral("a caixa %1 sai da página (%2).")
                               .arg(descreverCaixa(e.caixa), tamanho(pagina)));
        } else if (e.foraDaCelula) {
            if (!pagina.contains(e.caixa.translated(d.banda.topLeft())))
                l.erro(cc, QStringLiteral("a caixa %1 sai da página (%2).")
                               .arg(descreverCaixa(e.caixa), tamanho(pagina)));
        } else if (!celula.intersects(e.caixa)) {
            l.erro(cc, QStringLiteral("a caixa %1 fica fora da %2 (%3): nada dela seria impresso.")
                           .arg(descreverCaixa(e.caixa), nomeCelula, tamanho(celula)));
        }
        if (e.tipo == TipoElemento::CodigoBarras && conferencia == LeitorModelo::Conferencia::Completa &&
            ModuloCodigo::de(e, QString(), kDpiMinimo).pontos == 0)
            l.erro(c + QStringLiteral(".caixa"),
                   QStringLiteral("a caixa do código de barras %1 é pequena demais para o símbolo a %2 dpi "
                                  "(não cabe um ponto por módulo).")
                       .arg(descreverCaixa(e.caixa))
                       .arg(kDpiMinimo));
    }
    const auto procurar = [&d](const QString& nome) -> const Elemento* {
        for (const Elemento& e : d.elementos)
            if (e.nome.compare(nome, Qt::CaseInsensitive) == 0)
                return &e;
        return nullptr;
    };
    QSet<QString> tipos;
    for (int i = 0; i < m.tipos.size(); ++i) {
        const TipoModelo& t = m.tipos[i];
        const QString c = QStringLiteral("tipos[%1]").arg(i);
        if (tipos.contains(t.nome.trimmed()))
            l.erro(c + QStringLiteral(".nome"),
                   QStringLiteral("o tipo \"%1\" aparece duas vezes.").arg(t.nome.trimmed()));
        tipos.insert(t.nome.trimmed());
        if (!t.elementoCodigo.isEmpty()) {
            const Elemento* e = procurar(t.elementoCodigo);
            if (!e || e->tipo != TipoElemento::CodigoBarras)
                l.erro(c + QStringLiteral(".codigoBarras.elemento"),
                       QStringLiteral("não há elemento de código de barras chamado \"%1\".")
                           .arg(t.elementoCodigo));
        }
        for (int j = 0; j < t.imagens.size(); ++j) {
            const Elemento* e = procurar(t.imagens[j].elemento);
            if (!e || e->tipo != TipoElemento::Imagem)
                l.erro(
                    c + QStringLiteral(".imagens[%1].elemento").arg(j),
                    QStringLiteral("não há elemento de imagem chamado \"%1\".").arg(t.imagens[j].elemento));
        }
    }
}

QString motivoJson(QJsonParseError::ParseError e)
{
    switch (e) {
    case QJsonParseError::UnterminatedObject:
        return QStringLiteral("objeto não terminado: falta \",\" entre dois campos ou o } final");
    case QJsonParseError::MissingNameSeparator:
        return QStringLiteral("falta \":\" depois do nome do campo");
    case QJsonParseError::UnterminatedArray:
        return QStringLiteral("lista sem o ] final");
    case QJsonParseError::MissingValueSeparator:
        return QStringLiteral("falta \",\" entre dois valores");
    case QJsonParseError::IllegalValue:
        return QStringLiteral("valor inválido");
    case QJsonParseError::TerminationByNumber:
        return QStringLiteral("o texto termina no meio de um número");
    case QJsonParseError::IllegalNumber:
        return QStringLiteral("número inválido");
    case QJsonParseError::IllegalEscapeSequence:
    case QJsonParseError::IllegalUTF8String:
        return QStringLiteral("texto com caractere inválido");
    case QJsonParseError::UnterminatedString:
        return QStringLiteral("texto sem as aspas finais");
    case QJsonParseError::MissingObject:
        return QStringLiteral("o arquivo deveria começar com {");
    case QJsonParseError::DeepNesting:
        return QStringLiteral("aninhamento profundo demais");
    case QJsonParseError::DocumentTooLarge:
        return QStringLiteral("arquivo grande demais");
    case QJsonParseError::GarbageAtEnd:
        return QStringLiteral("há texto depois do fim do modelo");
    case QJsonParseError::NoError:
        break;
    }
    return QStringLiteral("erro de sintaxe");
}

} // namespace

QString LeitorModelo::mensagem(const QString& arquivo, int linha, const QString& campo, const QString& texto)
{
    QString m = arquivo;
    if (linha > 0)
        m += QStringLiteral(", linha %1").arg(linha);
    if (!campo.isEmpty())
        m += QStringLiteral(", campo %1").arg(campo);
    return m + QStringLiteral(": ") + texto;
}

LeitorModelo::Resultado LeitorModelo::lerArquivo(const QString& caminho, Conferencia conferencia)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        Resultado r;
        r.erros << mensagem(
            caminho, 0, {},
            QStringLiteral("não foi possível ler o arquivo (%1).").arg(arquivo.errorString()));
        return r;
    }
    return ler(arquivo.readAll(), caminho, conferencia);
}

LeitorModelo::Resultado LeitorModelo::ler(const QByteArray& texto, const QString& arquivo,
                                          Conferencia conferencia)
{
    Resultado r;
    QJsonParseError erroJson;
    const QJsonDocument doc = QJsonDocument::fromJson(texto, &erroJson);
    if (erroJson.error != QJsonParseError::NoError || !doc.isObject()) {
        const bool sintaxe = erroJson.error != QJsonParseError::NoError;
        r.erros << mensagem(
            arquivo, sintaxe ? LinhasJson::linhaDoDeslocamento(texto, erroJson.offset) : 1, {},
            QStringLiteral("o texto não é um modelo em JSON (%1).")
                .arg(sintaxe ? motivoJson(erroJson.error) : motivoJson(QJsonParseError::MissingObject)));
        return r;
    }
    r.linhas = LinhasJson(texto);
    Leitura l(arquivo, r.linhas);
    const QJsonObject raiz = doc.object();
    l.campos(raiz, {},
             {QStringLiteral("formato"), QStringLiteral("tipos"), QStringLiteral("pagina"),
              QStringLiteral("banda"), QStringLiteral("elementos")},
             {QStringLiteral("classe"), QStringLiteral("relatorio"), QStringLiteral("grade"),
              QStringLiteral("previewPadrao")});
    const int formato = l.inteiro(raiz, {}, QStringLiteral("formato"), ModeloLayout::kFormato, 1);
    if (formato > ModeloLayout::kFormato) {
        l.erro(QStringLiteral("formato"),
               QStringLiteral("formato %1 não suportado (este programa lê até o formato %2).")
                   .arg(formato)
                   .arg(ModeloLayout::kFormato));
        r.erros = l.erros;
        return r;
    }

    ModeloLayout m;
    DefinicaoLayout& d = m.definicao;
    d.classe = l.texto(raiz, {}, QStringLiteral("classe"));
    d.relatorio = l.texto(raiz, {}, QStringLiteral("relatorio"));
    d.previewPadrao = l.logico(raiz, {}, QStringLiteral("previewPadrao"), false);
    lerPagina(l, raiz, d);
    d.banda = l.caixa(raiz, {}, QStringLiteral("banda"));
    d.grade = lerGrade(l, raiz);

    const QJsonArray tipos = l.lista(raiz, {}, QStringLiteral("tipos"));
    if (raiz.value(QStringLiteral("tipos")).isArray() && tipos.isEmpty())
        l.erro(QStringLiteral("tipos"), QStringLiteral("o modelo precisa de ao menos um tipo."));
    for (int i = 0; i < tipos.size(); ++i) {
        const QString c = QStringLiteral("tipos[%1]").arg(i);
        if (!tipos[i].isObject()) {
            l.erro(c, QStringLiteral("deveria ser um objeto ({ … })."));
            continue;
        }
        m.tipos.append(lerTipo(l, tipos[i].toObject(), c));
    }
    const QJsonArray elementos = l.lista(raiz, {}, QStringLiteral("elementos"));
    for (int i = 0; i < elementos.size(); ++i) {
        const QString c = QStringLiteral("elementos[%1]").arg(i);
        if (!elementos[i].isObject()) {
            l.erro(c, QStringLiteral("deveria ser um objeto ({ … })."));
            d.elementos.append(Elemento{}); // keeps the indexes of the messages
            continue;
        }
        d.elementos.append(lerElemento(l, elementos[i].toObject(), c));
    }
    if (l.erros.isEmpty())
        conferir(l, m, conferencia);
    r.erros = l.erros;
    if (r.erros.isEmpty())
        r.modelo = std::move(m);
    return r;
}
