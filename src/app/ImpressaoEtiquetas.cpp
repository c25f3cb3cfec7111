#include "app/ImpressaoEtiquetas.h"

#include "app/DestinoDaImpressora.h"
#include "app/ExibirMensagem.h"
#include "app/SinaisTermino.h"
#include "app/TarefaCancelavel.h"
#include "app/VerificacaoAntesDeImprimir.h"
#include "data/ArquivoSeguro.h"
#include "layouts/engine/DefinicaoLayout.h"
#include "layouts/engine/Renderizador.h"
#include "layouts/engine/TrabalhoEtiquetas.h"
#include "printing/ImpressoraCups.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QPrintEngine>
#include <QPrinter>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QTemporaryFile>

namespace {

// The toolkit's key for the spooler options its print dialog collects.
constexpr auto kOpcoesCups = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// What the toolkit itself tells the spooler with a job, from the printer's settings.
ImpressoraCups::Opcoes opcoesDoTrabalho(QPrinter& impressora)
{
    ImpressoraCups::Opcoes opcoes;
    const QPageLayout pagina = impressora.pageLayout();
    opcoes.append(ImpressoraCups::Opcoes::value_type{"media", ImpressoraCups::midia(pagina.pageSize())});
    if (impressora.copyCount() > 1) {
        opcoes.append(
            ImpressoraCups::Opcoes::value_type{"copies", QByteArray::number(impressora.copyCount())});
        if (impressora.collateCopies())
            opcoes.append(ImpressoraCups::Opcoes::value_type{"Collate", "True"});
    }
    switch (impressora.duplex()) {
    case QPrinter::DuplexNone:
        opcoes.append(ImpressoraCups::Opcoes::value_type{"sides", "one-sided"});
        break;
    case QPrinter::DuplexAuto:
    case QPrinter::DuplexLongSide:
        opcoes.append(ImpressoraCups::Opcoes::value_type{"sides", "two-sided-long-edge"});
        break;
    case QPrinter::DuplexShortSide:
        opcoes.append(ImpressoraCups::Opcoes::value_type{"sides", "two-sided-short-edge"});
        break;
    }
    const QStringList extras = impressora.printEngine()->property(kOpcoesCups).toStringList();
    for (qsizetype i = 0; i + 1 < extras.size(); i += 2)
        opcoes.append(ImpressoraCups::Opcoes::value_type{extras[i].toUtf8(), extras[i + 1].toUtf8()});
    return opcoes;
}

// The progress window: the engine's own text for the layouts that keep its settings.
std::unique_ptr<QProgressDialog> progresso(const TrabalhoEtiquetas& trabalho, int total, QWidget* janela)
{
    const QString texto = trabalho.definicao().previewPadrao ? QStringLiteral("Preparando as páginas...")
                                                             : QStringLiteral("Imprimindo etiquetas...");
    auto dialogo = std::make_unique<QProgressDialog>(texto, QStringLiteral("Cancelar"), 0, total, janela);
    dialogo->setWindowTitle(QStringLiteral("Rotulim"));
    dialogo->setWindowModality(Qt::WindowModal);
    dialogo->setAutoReset(false);
    dialogo->setAutoClose(false);
    dialogo->setMinimumDuration(300);
    dialogo->setValue(0);
    return dialogo;
}

enum class Fim { Completo, Cancelado, Falhou };

void erro(const QString& texto)
{
    ExibirMensagem(QStringLiteral("Erro!"), texto, {QStringLiteral("OK")}, 2);
}

// Every page chosen in the print dialog, one at a time; Falhou when the writer did not finish.
Fim desenharPaginas(const TrabalhoEtiquetas& trabalho, QPrinter& impressora, const DestinoImpressao& destino,
                    QWidget* janela)
{
    const int total = trabalho.paginas();
    const QPageRanges faixas = impressora.pageRanges();
    auto janelaProgresso = progresso(trabalho, total, janela);
    // A SIGTERM while the pages go out ends the program at once, the temporary file removed: an orderly
    // quit would close the windows under this loop, and an exit would tear down what is being painted.
    SinaisTermino::encerrarSemEsperar(true);
    const auto depois = qScopeGuard([] { SinaisTermino::encerrarSemEsperar(false); });
    QPainter p;
    Renderizador::iniciar(p, impressora, trabalho.definicao());
    QElapsedTimer desdeEventos;
    desdeEventos.start();
    bool primeira = true;
    for (int i = 0; i < total; ++i) {
        if (!faixas.isEmpty() && !faixas.contains(i + 1))
            continue;
        if (!primeira)
            impressora.newPage();
        primeira = false;
        trabalho.desenharPagina(p, i, destino);
        // The window answers while the pages go out, without paying for it on every small page.
        if (desdeEventos.elapsed() >= 30 || i + 1 == total) {
            janelaProgresso->setValue(i + 1);
            QApplication::processEvents();
            desdeEventos.restart();
        }
        if (janelaProgresso->wasCanceled()) {
            p.end();
            return Fim::Cancelado;
        }
    }
    return p.end() ? Fim::Completo : Fim::Falhou;
}

// A PDF file is written beside its place and put there only whole: a full disk, a folder that refuses
// it or the end of the program in the middle leave no part of a file, and a file there before stays.
ImpressaoEtiquetas::Resultado imprimirEmArquivo(const TrabalhoEtiquetas& trabalho, QPrinter& impressora,
                                                const DestinoImpressao& destino, QWidget* janela)
{
    ArquivoSeguro arquivo(impressora.outputFileName());
    if (!arquivo.abrir()) {
        erro(arquivo.erro());
        return ImpressaoEtiquetas::Resultado::Falhou;
    }
    QPrintEngine* motor = impressora.printEngine();
    motor->setProperty(QPrintEngine::PPK_OutputFileName, arquivo.temporario());
    const auto restaurar =
        qScopeGuard([&] { motor->setProperty(QPrintEngine::PPK_OutputFileName, arquivo.destino()); });
    const Fim fim = desenharPaginas(trabalho, impressora, destino, janela);
    if (fim == Fim::Cancelado)
        return ImpressaoEtiquetas::Resultado::Cancelado; // a part of a job is no job
    if (fim == Fim::Completo && arquivo.concluirPdf())
        return ImpressaoEtiquetas::Resultado::Impresso;
    erro(arquivo.erro().isEmpty()
             ? QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo.destino())
             : arquivo.erro());
    return ImpressaoEtiquetas::Resultado::Falhou;
}

// The whole file to the printer's queue, on a worker thread under a progress window with "Cancelar": the
// window answers whatever the spooler does, and a cancel cuts the send short, so the spooler makes no
// job of it. The queue is asked first: one that takes no jobs, or a spooler that is not there, is told.
ImpressaoEtiquetas::Resultado enviar(const QString& nome, const QString& arquivo, const QString& titulo,
                                     const ImpressoraCups::Opcoes& opcoes, QWidget* janela)
{
    ImpressoraCups cups; // the spooler of this thread's settings, for the worker too
    SituacaoFila situacao;
    bool enviado = false;
    const TarefaCancelavel::Fim fim = TarefaCancelavel::executar(
        QStringLiteral("Enviando as etiquetas para a impressora %1...").arg(nome), QFileInfo(arquivo).size(),
        janela, [&](const std::atomic<bool>& parar, std::atomic<qint64>& enviados) {
            cups.definirInterrupcao(&parar);
            const auto soltar = qScopeGuard([&] { cups.definirInterrupcao(nullptr); });
            situacao = cups.situacao(nome);
            if (!parar && (situacao.aceita() || situacao.estado == SituacaoFila::Estado::Desconhecida))
                enviado = cups.enviarPdf(nome, arquivo, titulo, opcoes, [&](qint64 n) { enviados = n; });
            // The program may be ending: its exit does not wait for the temporary file to go.
            if (parar && !enviado)
                QFile::remove(arquivo);
        });
    if (enviado) {
        if (situacao.estado == SituacaoFila::Estado::Parada)
            ExibirMensagem(QStringLiteral("Atenção!"),
                           QStringLiteral("As etiquetas foram enviadas. ") + situacao.mensagem(nome),
                           {QStringLiteral("OK")}, 1);
        return ImpressaoEtiquetas::Resultado::Impresso;
    }
    if (fim == TarefaCancelavel::Fim::Cancelada)
        return ImpressaoEtiquetas::Resultado::Cancelado;
    if (!situacao.aceita() && situacao.estado != SituacaoFila::Estado::Desconhecida) {
        erro(situacao.mensagem(nome) + QStringLiteral(" Nada foi enviado à impressora."));
        return ImpressaoEtiquetas::Resultado::Falhou;
    }
    QString texto = QStringLiteral("A impressora %1 não aceitou as etiquetas.").arg(nome);
    if (!cups.motivoDaFalha().isEmpty())
        texto += QStringLiteral("\r\nMotivo: ") + cups.motivoDaFalha();
    erro(texto);
    return ImpressaoEtiquetas::Resultado::Falhou;
}

} // namespace

ImpressaoEtiquetas::Resultado ImpressaoEtiquetas::imprimir(const TrabalhoEtiquetas& trabalho,
                                                           QPrinter& impressora, QWidget* janela)
{
    const DestinoImpressao destino = DestinoDaImpressora::para(impressora, trabalho.definicao());
    // Nothing begun, nothing printed, unless the check lets the job go.
    switch (VerificacaoAntesDeImprimir::liberar(trabalho, destino.dpi, janela)) {
    case VerificacaoAntesDeImprimir::Decisao::Liberado:
        break;
    case VerificacaoAntesDeImprimir::Decisao::Recusado:
        return Resultado::Recusado;
    case VerificacaoAntesDeImprimir::Decisao::Cancelado:
        return Resultado::Cancelado;
    }

    if (DestinoDaImpressora::ehArquivoPdf(impressora))
        return imprimirEmArquivo(trabalho, impressora, destino, janela);

    // The pages go to a file of our own, in the printer's format; the spooler gets it when it is whole.
    QTemporaryFile arquivo(QDir::tempPath() + QStringLiteral("/rotulim-impressao-XXXXXX"));
    if (!arquivo.open())
        throw std::runtime_error("Não foi possível preparar a impressão das etiquetas.");
    arquivo.close();
    QPrintEngine* motor = impressora.printEngine();
    motor->setProperty(QPrintEngine::PPK_OutputFileName, arquivo.fileName());
    Fim fim = Fim::Falhou;
    try {
        fim = desenharPaginas(trabalho, impressora, destino, janela);
    } catch (...) {
        motor->setProperty(QPrintEngine::PPK_OutputFileName, QString());
        throw;
    }
    motor->setProperty(QPrintEngine::PPK_OutputFileName, QString());
    if (fim == Fim::Cancelado)
        return Resultado::Cancelado;
    // A part of a job never reaches the printer.
    if (fim == Fim::Falhou || !ArquivoSeguro::pdfCompleto(arquivo.fileName())) {
        erro(QStringLiteral("Não foi possível preparar a impressão das etiquetas: o arquivo temporário em %1 "
                            "ficou incompleto. Verifique o espaço livre no disco. Nada foi enviado à "
                            "impressora.")
                 .arg(QDir::tempPath()));
        return Resultado::Falhou;
    }
    const QString titulo =
        impressora.docName().isEmpty() ? QStringLiteral("Etiquetas") : impressora.docName();
    return enviar(impressora.printerName(), arquivo.fileName(), titulo, opcoesDoTrabalho(impressora), janela);
}
