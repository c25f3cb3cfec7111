#pragma once

#include <QStringList>

// "rotulim-db modelos verificar [--loja] ARQUIVO": checks a label model file before it is installed, with
// the messages the program gives when it loads one: its type names against the program's models, and with
// --loja against the shop's folder too. Returns the exit code: 0 valid, 1 not, 2 wrong use.
namespace ComandoModelos {
extern const char* const kUso;
// argumentos: the words after "modelos".
int executar(const QStringList& argumentos);
} // namespace ComandoModelos
