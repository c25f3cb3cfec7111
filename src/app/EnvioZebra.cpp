#include "app/EnvioZebra.h"

#include "app/SinaisTermino.h"
#include "printing/ImpressoraRaw.h"
#include "zebra/ImprimirEtiquetasZebra.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <climits>
#include <exception>
#include <thread>

namespace {
constexpr int kMostrarAposMs = 1000;
} // namespace

EnvioZebra::Resultado EnvioZebra::enviar(ImpressoraRaw& saida, const QString& impressora,
                                         const LinhasImpressao& linhas, const QImage& logo,
                                         bool comCodigoBarras, QWidget* janela)
{
    std::atomic<bool> parar{false};
    std::atomic<qsizetype> feitas{0};
    std::atomic<bool> pronto{false};
    bool naoInstalada = false;
    bool enviado = false;
    std::exception_ptr erro;
    QEventLoop laco;
    saida.definirInterrupcao(&parar);
    std::thread trabalhador([&] {
        try {
            if (!saida.existe(impressora))
                naoInstalada = true;
            else if (!parar) {
                ImprimirEtiquetasZebra(impressora, linhas, logo, comCodigoBarras, saida,
                                       [&](qsizetype n, qsizetype) {
                                           feitas = n;
                                           return !parar;
                                       });
                enviado = true;
            }
        } catch (...) {
            erro = std::current_exception();
        }
        pronto = true;
        QMetaObject::invokeMethod(&laco, &QEventLoop::quit, Qt::QueuedConnection);
    });
    const auto esperar = [&] {
        if (trabalhador.joinable())
            trabalhador.join();
    };

    QProgressDialog progresso(QStringLiteral("Enviando etiquetas para a Zebra..."),
                              QStringLiteral("Cancelar"), 0, int(std::min<qsizetype>(linhas.size(), INT_MAX)),
                              janela);
    progresso.setWindowTitle(QStringLiteral("Rotulim"));
    progresso.setWindowModality(Qt::WindowModal);
    progresso.setMinimumDuration(kMostrarAposMs);
    QObject::connect(&progresso, &QProgressDialog::canceled, &laco, [&] { parar = true; });
    QTimer andamento;
    QObject::connect(&andamento, &QTimer::timeout, &progresso, [&] {
        if (progresso.wasCanceled())
            parar = true;
        if (!parar)
            progresso.setValue(int(std::min<qsizetype>(feitas, INT_MAX)));
    });
    andamento.start(100);
    // Shown past a second even while nothing moves: a spooler that does not answer leaves the count at 0,
    // and "Cancelar" must be there.
    QTimer::singleShot(kMostrarAposMs, &progresso, [&] {
        if (!parar)
            progresso.show();
    });
    // The program ending withdraws the job first; the send sees the flag within a fraction of a second
    // and the withdrawal itself has a short bound.
    SinaisTermino::definirRetirada([&] {
        parar = true;
        esperar();
    });
    laco.exec();
    // The loop also ends when the application is told to quit: then the send is stopped, not awaited.
    if (!pronto)
        parar = true;
    esperar();
    SinaisTermino::definirRetirada({});
    saida.definirInterrupcao(nullptr);
    andamento.stop();
    progresso.reset();

    if (enviado)
        return Resultado::Enviado;
    if (naoInstalada)
        return Resultado::NaoInstalada;
    if (parar)
        return Resultado::Cancelado;
    if (erro)
        std::rethrow_exception(erro);
    return Resultado::Cancelado;
}
