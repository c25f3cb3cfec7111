#pragma once

#include <QString>

// The first contact with a Firebird server, before the client library's attach. The library's connect
// timeout bounds only the wait for the server's first answer: a server (or a firewall) that drops the
// connection attempt leaves the library's own TCP connect waiting for the system to give up, more than
// two minutes. This looks the server's name up and opens and closes a TCP connection to its port,
// waiting at most the given time for both: a name server that does not answer holds neither the window
// nor the command longer.
class ContatoServidor
{
public:
    struct Endereco
    {
        QString servidor; // empty: not a server's path (a local file)
        quint16 porta = 0;
    };
    // The server and port of a Firebird connection string: "servidor:caminho", "servidor/porta:caminho",
    // "[IPv6]/porta:caminho", "inet://servidor:porta/caminho" (also inet4, inet6); the port may be a
    // service name. Without one, the Firebird service's port.
    static Endereco enderecoDe(const QString& banco);
    // Throws FbError (a network error) when the server's name is not looked up, or the server does not
    // take the connection, within the time. Any other outcome is left to the attach, which reports it in
    // the library's own words.
    static void conferir(const QString& banco, int segundos);
};
