#pragma once

#include <QStringList>

// "rotulim-db modelos verificar ARQUIVO": checks a label model file before it is installed, with the
// messages the program gives when it loads one. Returns the exit code: 0 valid, 1 not, 2 wrong use.
namespace ComandoModelos {
extern const char* const kUso;
// argumentos: the words after "modelos".
int executar(const QStringList& argumentos);
} // namespace ComandoModelos
