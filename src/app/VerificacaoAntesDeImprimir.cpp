#include "app/VerificacaoAntesDeImprimir.h"

#include "app/ExibirMensagem.h"
#include "app/SinaisTermino.h"
#include "layouts/engine/TrabalhoEtiquetas.h"
#include "layouts/engine/VerificacaoCodigos.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <exception>
#include <memory>

namespace {

using Falhas = QVector<VerificacaoCodigos::Falha>;

// The reading on another thread, under a progress window that shows at once: the windows keep
// answering, and nothing else of theirs can be started meanwhile. nullopt when the user cancelled.
std::optional<Falhas> lerComProgresso(const TrabalhoEtiquetas& trabalho, int dpi, QWidget* janela)
{
    QProgressDialog dialogo(QStringLiteral("Conferindo os códigos de barras..."), QStringLiteral("Cancelar"),
                            0, VerificacaoCodigos::distintos(trabalho), janela);
    dialogo.setWindowTitle(QStringLiteral("Rotulim"));
    dialogo.setWindowModality(Qt::WindowModal);
    dialogo.setAutoReset(false);
    dialogo.setAutoClose(false);
    dialogo.setMinimumDuration(0);
    // The reading thread holds the job: a SIGTERM meanwhile ends the program at once, as while pages are
    // drawn, rather than closing the windows (and the job) under it or exiting with the thread running.
    SinaisTermino::encerrarSemEsperar(true);
    const auto depois = qScopeGuard([] { SinaisTermino::encerrarSemEsperar(false); });
    dialogo.setValue(0);

    std::atomic<int> feitos{0};
    std::atomic<bool> cancelado{false};
    std::optional<Falhas> resultado;
    std::exception_ptr erro;
    const std::unique_ptr<QThread> leitura(QThread::create([&] {
        try {
            resultado = VerificacaoCodigos::falhas(trabalho, dpi, [&](int n, int) {
                feitos = n;
                return !cancelado;
            });
        } catch (...) {
            erro = std::current_exception();
        }
    }));
    QEventLoop laco;
    QTimer passo;
    passo.setInterval(50);
    QObject::connect(&passo, &QTimer::timeout, &dialogo, [&] {
        if (!cancelado)
            dialogo.setValue(feitos);
    });
    // The thread stops at its next barcode; the loop ends when it has.
    QObject::connect(&dialogo, &QProgressDialog::canceled, &laco, [&] { cancelado = true; });
    QObject::connect(leitura.get(), &QThread::finished, &laco, &QEventLoop::quit);
    leitura->start();
    passo.start();
    laco.exec();
    leitura->wait();
    if (erro)
        std::rethrow_exception(erro);
    if (cancelado)
        return std::nullopt;
    return resultado;
}

} // namespace

VerificacaoAntesDeImprimir::Decisao VerificacaoAntesDeImprimir::liberar(const TrabalhoEtiquetas& trabalho,
                                                                        int dpi, QWidget* janela)
{
    const std::optional<Falhas> lidas = VerificacaoCodigos::distintos(trabalho) > kLerSemJanelaAte
                                            ? lerComProgresso(trabalho, dpi, janela)
                                            : VerificacaoCodigos::falhas(trabalho, dpi);
    if (!lidas)
        return Decisao::Cancelado;
    const Falhas& falhas = *lidas;
    if (falhas.isEmpty())
        return Decisao::Liberado;
    const QString texto = VerificacaoCodigos::mensagem(falhas, trabalho.tipo(), dpi) +
                          QStringLiteral("\r\n\r\nDeseja imprimir assim mesmo?");
    return ExibirMensagem(QStringLiteral("Atenção!"), texto,
                          {QStringLiteral("Imprimir assim"), QStringLiteral("Cancelar")}, 1) == 0
               ? Decisao::Liberado
               : Decisao::Recusado;
}
