#pragma once

#include "data/FbConnectionSettings.h"

#include <QDateTime>
#include <QString>

// Backup and restore of the database through the services manager of this machine.
namespace CopiaSeguranca {

// The proposed name of a backup made at the given moment: "backup_" + yyyyMMdd_hhmmss.
QString nomeSugerido(const QDateTime& agora);

void fazerBackup(const FbConnectionSettings& servicos, const QString& banco, const QString& arquivo);

// Restores over the database. When the database is a file on this machine, the backup is first restored
// into a new file beside it, which takes the database's place only once the restore has succeeded: a
// damaged or truncated backup never costs the user the database they had.
void restaurar(const FbConnectionSettings& servicos, const QString& banco, const QString& arquivo);

// The path on this machine of a database named as PATH_BASE names it ("/x.fdb", "localhost:/x.fdb",
// "127.0.0.1/3050:/x.fdb"); empty when it lives on another machine.
QString arquivoLocal(const QString& banco);

} // namespace CopiaSeguranca
