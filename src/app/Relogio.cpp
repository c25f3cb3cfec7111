/*
 * Each hook is a function-local static that stays empty until a test sets it. agora and esperar
 * call the hook when one is set, and otherwise use the system clock and a real sleep.
 */
#include "app/Relogio.h"

#include <QThread>

namespace {
Relogio::Agora& agoraAtual()
{
    static Relogio::Agora agora;
    return agora;
}
Relogio::Espera& esperaAtual()
{
    static Relogio::Espera espera;
    return espera;
}
} // namespace

void Relogio::setAgora(Agora agora)
{
    agoraAtual() = std::move(agora);
}

void Relogio::setEspera(Espera espera)
{
    esperaAtual() = std::move(espera);
}

QDateTime Relogio::agora()
{
    return agoraAtual() ? agoraAtual()() : QDateTime::currentDateTime();
}

void Relogio::esperar(int milissegundos)
{
    if (esperaAtual()) {
        esperaAtual()(milissegundos);
        return;
    }
    QThread::msleep(milissegundos);
}
