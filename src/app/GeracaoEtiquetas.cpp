#include "app/GeracaoEtiquetas.h"

#include "app/EnvioZebra.h"
#include "app/ExibirMensagem.h"
#include "app/PreviewEtiquetas.h"
#include "app/TarefaCancelavel.h"
#include "data/Aparar.h"
#include "data/FbConnection.h"
#include "data/Tamanhos.h"
#include "labels/EmissorCodigoBarras.h"
#include "labels/ErroEtiqueta.h"
#include "labels/GeradorEtiquetas.h"
#include "labels/TiposEtiqueta.h"
#include "layouts/LoteEtiquetas.h"
#include "layouts/modelos/CatalogoModelos.h"
#include "printing/ImpressoraCups.h"
#include "printing/SituacaoFila.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <algorithm>
#include <climits>

namespace {

void erro(const QString& texto)
{
    ExibirMensagem(QStringLiteral("Erro!"), texto, {QStringLiteral("OK")}, 2);
}

void aviso(const QString& texto)
{
    ExibirMensagem(QStringLiteral("Rotulim"), texto, {QStringLiteral("OK")}, 0);
}

// "3 registros sem quantidade: A1 Preto, B2, C3 Azul"; a long list ends with how many more.
QString resumo(const QStringList& nomes, const QString& singular, const QString& plural)
{
    constexpr int kNomesMostrados = 20;
    QString lista = nomes.mid(0, kNomesMostrados).join(QStringLiteral(", "));
    if (nomes.size() > kNomesMostrados)
        lista += QStringLiteral(" e mais %1").arg(nomes.size() - kNomesMostrados);
    return QStringLiteral("%1 %2: %3").arg(nomes.size()).arg(nomes.size() == 1 ? singular : plural, lista);
}
// An error shown, or, given erros, kept there to be told with the others; false, for the caller to return.
bool relatar(const QString& texto, QStringList* erros)
{
    if (erros)
        erros->append(texto);
    else
        erro(texto);
    return false;
}
} // namespace

GeracaoEtiquetas::GeracaoEtiquetas(FbConnection& conexao, FonteGeracao fonte, QWidget* janela)
    : m_conexao(conexao), m_fonte(std::move(fonte)), m_janela(janela), m_despacho(m_fonte.imagens),
      m_hoje([] { return QDate::currentDate(); }), m_impressoraRaw(std::make_unique<ImpressoraCups>())
{
}

GeracaoEtiquetas::~GeracaoEtiquetas() = default;

void GeracaoEtiquetas::definirImpressoraRaw(std::unique_ptr<ImpressoraRaw> impressora)
{
    m_impressoraRaw = std::move(impressora);
}

void GeracaoEtiquetas::GerarEtiquetas()
{
    // A click that comes while a generation runs (its progress window lets events through) is dropped:
    // it would print the same labels again.
    if (m_emCurso)
        return;
    const QScopedValueRollback<bool> emCurso(m_emCurso, true);
    const QString tipo = GeradorEtiquetas::tipoLimpo(m_fonte.tipoMostrado());
    // A type no model gives any longer prints nothing, not something else.
    if (!tipo.isEmpty() && !TiposEtiqueta::procurar(tipo)) {
        erro(CatalogoModelos::mensagemAusente(tipo));
        return;
    }
    GeradorEtiquetas::TextosQuantidade quantidades;
    for (size_t i = 0; i < Tamanhos.size(); ++i)
        quantidades[i] = m_fonte.textoEditor(CatalogoTamanhos::nomeEditor(Tamanhos[i]));

    if (!perguntarSeMuitas(GeradorEtiquetas::total(quantidades)))
        return;
    // A Zebra job that could not go is found before any number is issued for it.
    if (const std::optional<TiposEtiqueta::Tipo> t = TiposEtiqueta::procurar(tipo);
        t && t->zebra() && !conferirZebra(m_fonte.imagens().logo))
        return;

    // A new store for every generation: if issuing a number fails, nothing of this one is printed.
    m_linhas.clear();
    {
        EmissorCodigoBarras emissor(m_conexao);
        // Also when a later number fails: the ones before it stay issued.
        const auto avisar = qScopeGuard([&] {
            if (emissor.emitidos() > 0 && m_avisoNumeros)
                m_avisoNumeros();
        });
        m_linhas = GeradorEtiquetas::expandir(m_fonte.registro(), tipo, quantidades, &emissor);
    }
    if (m_linhas.isEmpty()) {
        erro(QStringLiteral("Nada encontrado para gerar etiqueta"));
        return;
    }

    const DespachoEtiquetas::Resultado r = m_despacho.preparar(tipo);
    switch (r.acao) {
    case DespachoEtiquetas::Resultado::Acao::Nada:
        return;
    case DespachoEtiquetas::Resultado::Acao::Zebra:
        imprimirZebra(m_linhas, m_fonte.imagens().logo, r.comCodigoBarras);
        return;
    case DespachoEtiquetas::Resultado::Acao::Preview:
        if (r.avisarSemImagem)
            erro(QStringLiteral("Necessário colocar uma imagem"));
        PreviewEtiquetas::abrir(TrabalhoEtiquetas(*r.layout, m_linhas, m_hoje(), tipo), m_janela);
        return;
    }
}

void GeracaoEtiquetas::gerarLote(const QVector<QVariant>& ids)
{
    if (m_emCurso)
        return;
    const QScopedValueRollback<bool> emCurso(m_emCurso, true);
    LoteEtiquetas lote(m_conexao);
    // Past a second of work, a progress window with "Cancelar": reading the records, then their numbers.
    QProgressDialog progresso(QStringLiteral("Gerando etiquetas..."), QStringLiteral("Cancelar"), 0,
                              int(ids.size()), m_janela);
    progresso.setWindowTitle(QStringLiteral("Rotulim"));
    progresso.setWindowModality(Qt::WindowModal);
    progresso.setMinimumDuration(1000);
    const auto passo = [&progresso](int antes) {
        return [&progresso, antes](int feitos, int total) {
            progresso.setMaximum(antes + total);
            progresso.setValue(antes + feitos);
            QCoreApplication::processEvents();
            return !progresso.wasCanceled();
        };
    };
    const auto cancelado = [&] {
        progresso.reset();
        QString texto = QStringLiteral("Geração cancelada: nenhuma etiqueta foi impressa.");
        const int emitidos = lote.numerosEmitidos();
        if (emitidos == 1)
            texto += QStringLiteral(" O número de código de barras já emitido continua reservado para a sua "
                                    "referência.");
        else if (emitidos > 1)
            texto +=
                QStringLiteral(" Os %1 números de código de barras já emitidos continuam reservados para "
                               "as suas referências.")
                    .arg(emitidos);
        aviso(texto);
    };
    progresso.setValue(0);
    if (!lote.ler(ids, std::nullopt, passo(0)))
        return cancelado();
    if (!perguntarSeMuitas(lote.totalEtiquetas()))
        return;
    // A Zebra job that could not go is found before any number is issued for it: its records are left
    // out, the others go on, and the reason is told at the end.
    QStringList erros;
    if (lote.temZebra()) {
        progresso.reset();
        if (!conferirZebra(LoteEtiquetas::logoDaConfiguracao(m_conexao), &erros)) {
            if (erros.isEmpty())
                return cancelado();
            erros << resumo(lote.deixarZebraDeFora(),
                            QStringLiteral("registro da Zebra deixado de fora, sem número emitido"),
                            QStringLiteral("registros da Zebra deixados de fora, sem número emitido"));
        }
    }
    bool gerado = false;
    {
        const auto avisar = qScopeGuard([&] {
            if (lote.numerosEmitidos() > 0 && m_avisoNumeros)
                m_avisoNumeros();
        });
        gerado = lote.gerar(m_hoje(), passo(int(ids.size())));
    }
    if (!gerado)
        return cancelado();
    progresso.reset();

    QStringList puladas;
    if (!lote.semQuantidade().isEmpty())
        puladas << resumo(lote.semQuantidade(), QStringLiteral("registro sem quantidade"),
                          QStringLiteral("registros sem quantidade"));
    if (!lote.semTipo().isEmpty())
        puladas << resumo(lote.semTipo(), QStringLiteral("registro sem tipo de etiqueta válido"),
                          QStringLiteral("registros sem tipo de etiqueta válido"));
    for (const QString& tipo : lote.tiposAusentes())
        puladas << CatalogoModelos::mensagemAusente(tipo);
    if (lote.saidas().isEmpty() && puladas.isEmpty() && erros.isEmpty()) {
        erro(QStringLiteral("Nada encontrado para gerar etiqueta"));
        return;
    }
    // A Zebra job that cannot go does not stop the others: its error is told at the end, with the
    // records left out.
    QImage logo;
    for (const LoteEtiquetas::Saida& saida : lote.saidas()) {
        if (saida.pagina) {
            if (saida.avisarSemImagem)
                erro(QStringLiteral("Necessário colocar uma imagem"));
            PreviewEtiquetas::abrir(*saida.pagina, m_janela);
            continue;
        }
        if (logo.isNull())
            logo = LoteEtiquetas::logoDaConfiguracao(m_conexao);
        imprimirZebra(saida.zebra, logo, saida.comCodigoBarras, true, &erros);
    }
    if (!erros.isEmpty())
        erro((erros + puladas).join(QStringLiteral("\r\n")));
    else if (!puladas.isEmpty())
        aviso(puladas.join(QStringLiteral("\r\n")));
}

// A typo in a quantity (99999) must not print a season's stock: a large job is asked first, before any
// number is issued.
bool GeracaoEtiquetas::perguntarSeMuitas(qint64 total) const
{
    return total <= kPerguntarAcimaDe ||
           ExibirMensagem(QStringLiteral("Confirmação"),
                          QStringLiteral("Gerar %1 etiquetas?")
                              .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(total)),
                          {QStringLiteral("Sim"), QStringLiteral("Não")}, 3) == 0;
}

QString GeracaoEtiquetas::impressoraZebra(const QImage& logo, QString& erro) const
{
    // The setting is read afresh: a printer saved a moment ago is used without restarting.
    QString impressora;
    {
        FbResultSet conf = m_conexao.query(QStringLiteral("select * from TBLCONFIG"));
        if (conf.next() && conf.indexOf(QStringLiteral("IMP_ZEBRA")) >= 0)
            impressora = Aparar(conf.value(QStringLiteral("IMP_ZEBRA")).toString());
    }
    if (impressora.isEmpty())
        erro = QStringLiteral(
            "Impressora Zebra não configurada. Configure o campo IMP_ZEBRA na tabela de configuração.");
    else if (logo.isNull())
        erro = QStringLiteral("Logo não carregada. Configure o LOGO na tabela de configuração.");
    else
        return impressora;
    return {};
}

QString GeracaoEtiquetas::naoInstalada(const QString& impressora)
{
    return QStringLiteral("A impressora configurada não está instalada no Windows:\r\n") + impressora;
}

bool GeracaoEtiquetas::conferirZebra(const QImage& logo, QStringList* erros)
{
    const auto falhar = [erros](const QString& texto) { return relatar(texto, erros); };
    QString texto;
    const QString impressora = impressoraZebra(logo, texto);
    if (impressora.isEmpty())
        return falhar(texto);
    // Its queue is asked on a worker, as the send does: the window answers whatever the spooler does.
    SituacaoFila situacao;
    if (TarefaCancelavel::executar(QStringLiteral("Conferindo a impressora Zebra..."), 0, m_janela,
                                   [&](const std::atomic<bool>& parar, std::atomic<qint64>&) {
                                       m_impressoraRaw->definirInterrupcao(&parar);
                                       const auto soltar =
                                           qScopeGuard([&] { m_impressoraRaw->definirInterrupcao(nullptr); });
                                       situacao = m_impressoraRaw->situacao(impressora);
                                   }) == TarefaCancelavel::Fim::Cancelada)
        return false;
    // A stopped queue takes the job (told once it is sent); a spooler that answers otherwise is left
    // to the send, which says what went wrong.
    if (situacao.aceita() || situacao.estado == SituacaoFila::Estado::Desconhecida)
        return true;
    return falhar(situacao.estado == SituacaoFila::Estado::Inexistente ? naoInstalada(impressora)
                                                                       : situacao.mensagem(impressora));
}

bool GeracaoEtiquetas::imprimirZebra(const LinhasImpressao& linhas, const QImage& logo, bool comCodigoBarras,
                                     bool avisarEnvio, QStringList* erros)
{
    const auto falhar = [erros](const QString& texto) { return relatar(texto, erros); };
    QString texto;
    const QString impressora = impressoraZebra(logo, texto);
    if (impressora.isEmpty())
        return falhar(texto);
    EnvioZebra::Resultado resultado;
    SituacaoFila fila;
    try {
        resultado =
            EnvioZebra::enviar(*m_impressoraRaw, impressora, linhas, logo, comCodigoBarras, m_janela, &fila);
    } catch (const ErroEtiqueta& e) {
        if (!erros)
            throw;
        return falhar(QString::fromStdString(e.what()));
    }
    switch (resultado) {
    case EnvioZebra::Resultado::NaoInstalada:
        return falhar(naoInstalada(impressora));
    case EnvioZebra::Resultado::Cancelado:
        ExibirMensagem(QStringLiteral("Rotulim"),
                       QStringLiteral("Envio cancelado: nenhuma etiqueta foi entregue à fila da Zebra %1, e "
                                      "nada será impresso.")
                           .arg(impressora),
                       {QStringLiteral("OK")}, 0);
        return false;
    case EnvioZebra::Resultado::Enviado:
        break;
    }
    // The labels wait in a stopped queue until someone resumes it: said, whatever else is.
    if (fila.estado == SituacaoFila::Estado::Parada)
        ExibirMensagem(QStringLiteral("Atenção!"),
                       QStringLiteral("Etiquetas enviadas para a Zebra:\r\n") + impressora +
                           QStringLiteral("\r\n\r\n") + fila.mensagem(impressora),
                       {QStringLiteral("OK")}, 1);
    else if (avisarEnvio)
        ExibirMensagem(QStringLiteral("Ok!"),
                       QStringLiteral("Etiquetas enviadas para a Zebra:\r\n") + impressora,
                       {QStringLiteral("OK")}, 0);
    return true;
}
