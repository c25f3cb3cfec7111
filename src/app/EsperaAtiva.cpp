/*
 * Runs a step on its own thread while the GUI thread spins a local event loop, which the step ends
 * by queuing quit; its exception is rethrown after the join.
 */
#include "app/EsperaAtiva.h"

#include "app/SinaisTermino.h"

#include <QEventLoop>
#include <QLabel>
#include <QTimer>
#include <exception>
#include <thread>

namespace {
constexpr int kAvisoAposMs = 300;
} // namespace

void EsperaAtiva::executar(const QString& aviso, const std::function<void()>& passo)
{
    QEventLoop laco;
    std::exception_ptr erro;
    std::thread trabalhador([&] {
        try {
            passo();
        } catch (...) {
            erro = std::current_exception();
        }
        // Queued, so quit runs on the GUI thread; if posted before exec starts, it still ends the
        // loop once exec runs.
        QMetaObject::invokeMethod(&laco, &QEventLoop::quit, Qt::QueuedConnection);
    });

    QLabel janela(aviso);
    janela.setObjectName(QStringLiteral("frmEspera"));
    janela.setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    janela.setWindowTitle(QStringLiteral("Rotulim"));
    janela.setAlignment(Qt::AlignCenter);
    janela.setMargin(24);
    janela.setFrameStyle(QFrame::Box);
    janela.setAttribute(Qt::WA_QuitOnClose, false);
    // Tied to the label: a step done within 300 ms ends the wait before the window shows.
    QTimer::singleShot(kAvisoAposMs, &janela, [&janela] { janela.show(); });

    SinaisTermino::encerrarSemEsperar(true);
    laco.exec();
    SinaisTermino::encerrarSemEsperar(false);
    trabalhador.join();
    if (erro)
        std::rethrow_exception(erro);
}
