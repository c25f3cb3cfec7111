#pragma once

#include <QByteArray>

// What the client library is told for each attachment (isc_dpb_config / isc_spb_config). The embedded
// engine runs in process. A server is reached only through the network providers (a plain path must
// never be opened in process by accident), with the wire encrypted and the SRP logins only: a server
// that would take the password or the data in clear is refused before either is sent.
namespace ExigenciasCliente {
QByteArray configuracao(bool embutido);
} // namespace ExigenciasCliente
