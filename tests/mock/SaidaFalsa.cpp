/*
 * Turns process exit into recording the code. Destruction removes it.
 */
#include "SaidaFalsa.h"

#include "app/Saida.h"

SaidaFalsa::SaidaFalsa()
{
    Saida::setEncerrador([this](int codigo) { m_codigos.append(codigo); });
}

SaidaFalsa::~SaidaFalsa()
{
    Saida::setEncerrador({});
}
