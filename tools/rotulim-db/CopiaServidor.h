#pragma once

#include "OpcoesServidor.h"

#include <QTextStream>

// "rotulim-db servidor copiar ARQUIVO", run as root on the server computer: a backup of the shop's
// database through the server, as SYSDBA (the shop's user may not make one), written to ARQUIVO. The
// server writes it beside the database, where its own user may write, and it is then moved to ARQUIVO.
namespace CopiaServidor {
void executar(const OpcoesServidor& opcoes, QTextStream& saida);
} // namespace CopiaServidor
