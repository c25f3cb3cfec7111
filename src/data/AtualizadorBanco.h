#pragma once

#include <QString>
#include <QStringList>

class FbConnection;

// Brings a database made before some columns existed up to date. Runs at every start; a statement whose
// column is already there fails harmlessly and that failure is ignored.
namespace AtualizadorBanco {
// The four statements, in order, each text as sent.
const QStringList& instrucoes();
// Runs them in order through ExecutarSQLGenerico; the first intolerable failure stops the rest.
void AtualizarBancoIfNeeded(FbConnection& conexao);
// One statement in a transaction of its own (unless one is active). A failure meaning "already there"
// is ignored; any other raises "Erro ao executar SQL: \r\n" + statement + "\r\n" + the server's message.
void ExecutarSQLGenerico(FbConnection& conexao, const QString& sql);
} // namespace AtualizadorBanco
