#include "app/SinaisTermino.h"

#include "app/Saida.h"

#include <QApplication>
#include <QSocketNotifier>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {
int g_canos[2] = {-1, -1};
bool g_semEsperar = false;
std::function<void()> g_retirada;

void aoSinal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_canos[1], &c, 1);
}
} // namespace

SinaisTermino::SinaisTermino(QObject* parent) : QObject(parent)
{
    if (::pipe2(g_canos, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_aviso = new QSocketNotifier(g_canos[0], QSocketNotifier::Read, this);
    connect(m_aviso, &QSocketNotifier::activated, this, [] {
        char c;
        while (::read(g_canos[0], &c, 1) > 0) {
        }
        if (g_retirada) {
            const std::function<void()> retirar = g_retirada;
            retirar();
            Saida::encerrar(0);
        }
        // A wait on another thread inside the database client: its exit handlers would wait for it.
        else if (g_semEsperar)
            Saida::encerrarJa(0);
        // A modal dialog runs its own loop, which quit() does not end: then leave at once.
        else if (QApplication::activeModalWidget())
            Saida::encerrar(0);
        else
            QCoreApplication::quit();
    });
    struct sigaction acao{};
    acao.sa_handler = aoSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &acao, nullptr);
    ::sigaction(SIGINT, &acao, nullptr);
}

void SinaisTermino::encerrarSemEsperar(bool sim)
{
    g_semEsperar = sim;
}

void SinaisTermino::definirRetirada(std::function<void()> retirar)
{
    g_retirada = std::move(retirar);
}
