#pragma once

#include <QString>
#include <QStringList>

class FbConnection;

// Brings a database made before some columns existed up to date. Runs at every start; only the
// statements whose column is missing are sent, and one that fails because the column is there after
// all is ignored.
namespace AtualizadorBanco {
// The four statements, in order, each text as sent.
const QStringList& instrucoes();
// The statements whose column the database lacks, in order.
QStringList pendentes(FbConnection& conexao);
// Runs those in order through ExecutarSQLGenerico and returns them; the first intolerable failure stops
// the rest. A user without the right to change the structure gets an error whose explanation says so in
// Portuguese and names the command that upgrades the server's database.
QStringList AtualizarBancoIfNeeded(FbConnection& conexao);
// One statement in a transaction of its own (unless one is active). A failure meaning "already there"
// is ignored; any other raises "Erro ao executar SQL: \r\n" + statement + "\r\n" + the server's message.
void ExecutarSQLGenerico(FbConnection& conexao, const QString& sql);
} // namespace AtualizadorBanco
