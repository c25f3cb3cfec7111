#include "app/TarefaCancelavel.h"

#include "app/SinaisTermino.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <exception>
#include <thread>

namespace {
constexpr int kMostrarAposMs = 1000;
} // namespace

TarefaCancelavel::Fim TarefaCancelavel::executar(const QString& texto, qint64 total, QWidget* janela,
                                                 const Passo& passo)
{
    std::atomic<bool> parar{false};
    std::atomic<qint64> feitos{0};
    std::atomic<bool> pronto{false};
    std::exception_ptr erro;
    QEventLoop laco;
    std::thread trabalhador([&] {
        try {
            passo(parar, feitos);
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

    // A large total is shown in proportion: the window counts in int.
    const int maximo = int(std::clamp<qint64>(total, 0, INT_MAX));
    const auto valor = [&] {
        return total <= INT_MAX ? int(feitos.load()) : int(double(feitos.load()) / double(total) * maximo);
    };
    QProgressDialog progresso(texto, QStringLiteral("Cancelar"), 0, maximo, janela);
    progresso.setWindowTitle(QStringLiteral("Rotulim"));
    progresso.setWindowModality(Qt::WindowModal);
    progresso.setMinimumDuration(kMostrarAposMs);
    QObject::connect(&progresso, &QProgressDialog::canceled, &laco, [&] { parar = true; });
    QTimer andamento;
    QObject::connect(&andamento, &QTimer::timeout, &progresso, [&] {
        if (progresso.wasCanceled())
            parar = true;
        if (!parar)
            progresso.setValue(std::min(valor(), maximo));
    });
    andamento.start(100);
    // Shown past a second even while nothing moves: a spooler that does not answer leaves the count at 0,
    // and "Cancelar" must be there.
    QTimer::singleShot(kMostrarAposMs, &progresso, [&] {
        if (!parar)
            progresso.show();
    });
    // The program ending stops the step first; the step sees the flag within a fraction of a second.
    SinaisTermino::definirRetirada([&] {
        parar = true;
        esperar();
    });
    laco.exec();
    // The loop also ends when the application is told to quit: then the step is stopped, not awaited.
    if (!pronto)
        parar = true;
    esperar();
    SinaisTermino::definirRetirada({});
    andamento.stop();
    progresso.reset();

    if (parar)
        return Fim::Cancelada;
    if (erro)
        std::rethrow_exception(erro);
    return Fim::Concluida;
}
