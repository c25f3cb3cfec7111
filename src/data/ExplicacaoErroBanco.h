#pragma once

#include <QString>

class FbError;
struct FbConnectionSettings;

// Portuguese sentences for the database errors the program recognises — what failed, which file or
// server, what to do — shown before the engine's own text. Each returns an empty text for an error it
// does not recognise.
namespace ExplicacaoErroBanco {
// Opening the database of the settings.
QString aoAbrir(const FbError& erro, const FbConnectionSettings& settings);
// Any operation: the disk of the database is full.
QString geral(const FbError& erro);
// The start-up's first reads of a database that opened: a database without the program's tables.
QString aoLer(const FbError& erro, const QString& banco);
} // namespace ExplicacaoErroBanco
