#pragma once

#include "OpcoesServidor.h"

#include <QTextStream>

// "rotulim-db servidor importar ARQUIVO.fdb": moves a shop from its local database to the server. The
// local file's label records (pictures included), issued numbers and configuration are copied into
// the server's database in one transaction, checked there by counts and row by row for the numbers
// before the commit. A record (REF and COR) or a number (its value, or its REF and size) that the
// server already has refuses the whole import: a number must never be issued twice. The barcode base
// ends at the higher of the two.
namespace ImportacaoServidor {
void executar(const OpcoesServidor& opcoes, QTextStream& saida);
} // namespace ImportacaoServidor
