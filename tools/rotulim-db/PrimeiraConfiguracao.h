#pragma once

#include <QString>
#include <QStringList>

// The first settings of an installation: rotulim.ini pointing at a local database through the embedded
// engine, and credentials.ini (owner-only) with this installation's own random application key. A file
// that already exists is never touched.
namespace PrimeiraConfiguracao {

// Writes what is missing in pastaConfiguracao (made when missing, as is the database's folder) and returns
// one line per file, saying whether it was written or kept. Throws std::runtime_error when a file cannot be
// written.
QStringList escrever(const QString& pastaConfiguracao, const QString& banco);

// $XDG_DATA_HOME/rotulim/rotulim.fdb (~/.local/share/rotulim/rotulim.fdb).
QString bancoPadrao();

} // namespace PrimeiraConfiguracao
