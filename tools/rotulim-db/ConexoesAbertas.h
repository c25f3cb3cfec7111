#pragma once

#include <QStringList>

class FbConnection;

// Who else is attached to a database, from the server's monitoring tables.
namespace ConexoesAbertas {
// "USER em ENDEREÇO (PROGRAMA)" for every user attachment other than this one.
QStringList listar(FbConnection& banco);
// The refusal to replace a database in use, naming who is on it.
QString recusa(const QStringList& conexoes);
} // namespace ConexoesAbertas
