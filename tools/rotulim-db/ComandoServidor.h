#pragma once

#include <QStringList>

// "rotulim-db servidor restaurar|importar|copiar ...": the commands run as root on the server computer.
// Returns the program's exit code; errors are written to standard error in Portuguese.
namespace ComandoServidor {
extern const char* const kUso;
// argumentos: the words after "servidor".
int executar(const QStringList& argumentos);
} // namespace ComandoServidor
