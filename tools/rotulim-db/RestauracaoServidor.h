#pragma once

#include "OpcoesServidor.h"

#include <QTextStream>

// "rotulim-db servidor restaurar ARQUIVO", run as root on the server computer: the backup is restored
// into a new database beside the shop's database and checked (every table holds the rows the restore
// says it wrote, the configuration row is there, the shop's user keeps its rights); only then the
// database is shut down, kept renamed beside, and the new one put at its name. On any failure the
// database the shop had stays where it was. While computers are connected the restore is refused
// (their work would be lost), unless forcar disconnects them.
namespace RestauracaoServidor {
void executar(const OpcoesServidor& opcoes, QTextStream& saida);
} // namespace RestauracaoServidor
