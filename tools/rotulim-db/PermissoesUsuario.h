#pragma once

#include <QStringList>

class FbConnection;

// The rights a Firebird user holds in a database, as the GRANT statements that give them.
namespace PermissoesUsuario {
QStringList ler(FbConnection& banco, const QString& usuario);
// Grants in banco what it lacks of permissoes; returns what was granted.
QStringList completar(FbConnection& banco, const QString& usuario, const QStringList& permissoes);
} // namespace PermissoesUsuario
