#pragma once

#include "data/FbConnectionSettings.h"

#include <QDateTime>
#include <QString>

class FbConnection;

// Backup and restore of the database through the services manager of this machine.
namespace CopiaSeguranca {

// The proposed name of a backup made at the given moment: "backup_" + yyyyMMdd_hhmmss.
QString nomeSugerido(const QDateTime& agora);

// Through a server, only SYSDBA may back up or restore: the server refuses a backup to any other user
// that does not own the database, and a restore to one that may not create databases. The shop's user
// is told instead that both are done on the server computer, by rotulim-db; an FbError with that
// explanation, raised before anything is touched.
void exigirPermissao(const FbConnectionSettings& servicos, bool restauracao);

void fazerBackup(const FbConnectionSettings& servicos, const QString& banco, const QString& arquivo);

// Restores over the database. The backup is first restored into a new database beside the database's
// file, as the engine or the server names that file (an alias is resolved by them), so a damaged or
// truncated backup never costs the user the database they had. Then:
// - embedded: the new file takes the database's place (a rename in the same folder);
// - through a server: the server restores once more, over the database, and drops the new one. The
//   server refuses to replace a database that other clients have open, and this process never touches
//   the server's files.
// When the database does not open, its name must be a path: an alias cannot be resolved then, and the
// restore is refused.
void restaurar(const FbConnectionSettings& servicos, const QString& banco, const QString& arquivo);

// The path on this machine of a database named as PATH_BASE names it ("/x.fdb", "localhost:/x.fdb",
// "127.0.0.1/3050:/x.fdb"); empty when it lives on another machine.
QString arquivoLocal(const QString& banco);

// When the open database was created. A restore makes a new database, so this tells the database the
// program had from whatever is at its name after a restore.
QDateTime criacao(FbConnection& conexao);

} // namespace CopiaSeguranca
