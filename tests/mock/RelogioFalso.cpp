#include "RelogioFalso.h"

#include "app/Relogio.h"

RelogioFalso::RelogioFalso(const QDateTime& agora) : m_agora(agora)
{
    Relogio::setAgora([this] { return m_agora; });
    Relogio::setEspera([this](int milissegundos) { m_esperas.append(milissegundos); });
}

RelogioFalso::~RelogioFalso()
{
    Relogio::setAgora({});
    Relogio::setEspera({});
}
