#pragma once

#include <QString>
#include <QStringList>

// The server's firebird.conf made to demand what every Rotulim connection demands: the wire encrypted
// (WireCrypt = Required) and the SRP logins only (AuthServer without Legacy_Auth). A file that already
// says so, or leaves both to the server's defaults (which are those), is not touched; otherwise the
// lines are changed in place (earlier lines of the same key commented out) after a copy of the file is
// kept beside it.
namespace ConfFirebird {

struct Ajuste
{
    QStringList mudancas; // "WireCrypt = Required (era Disabled)", one per key changed; empty: nothing
    QString copia;        // the copy of the file as it was, when it changed
    bool soLocal = false; // RemoteBindAddress is a loopback address: other computers cannot connect
};

// Throws std::runtime_error when the file cannot be read, copied or written.
Ajuste exigirCifraESrp(const QString& arquivo);

} // namespace ConfFirebird
