/*
 * Points the clock at the fixed moment and turns each wait into a record plus the optional hook.
 * Destruction resets both.
 */
#include "RelogioFalso.h"

#include "app/Relogio.h"

RelogioFalso::RelogioFalso(const QDateTime& agora) : m_agora(agora)
{
    Relogio::setAgora([this] { return m_agora; });
    Relogio::setEspera([this](int milissegundos) {
        m_esperas.append(milissegundos);
        if (m_duranteEspera)
            m_duranteEspera();
    });
}

RelogioFalso::~RelogioFalso()
{
    Relogio::setAgora({});
    Relogio::setEspera({});
}
