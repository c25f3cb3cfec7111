#include "data/ContatoServidor.h"

#include "data/FbError.h"

#include <QRegularExpression>
#include <QTcpSocket>
#include <ibase.h>
#include <netdb.h>

namespace {

constexpr quint16 kPortaFirebird = 3050;

quint16 porta(const QString& texto)
{
    if (texto.isEmpty())
        return kPortaFirebird;
    bool numero = false;
    const uint n = texto.toUInt(&numero);
    if (numero)
        return n > 0 && n <= 65535 ? quint16(n) : 0;
    servent servico{};
    servent* achado = nullptr;
    char memoria[1024];
    if (::getservbyname_r(texto.toLatin1().constData(), "tcp", &servico, memoria, sizeof memoria, &achado) !=
            0 ||
        !achado)
        return 0;
    return ntohs(quint16(achado->s_port));
}

} // namespace

ContatoServidor::Endereco ContatoServidor::enderecoDe(const QString& banco)
{
    static const QRegularExpression url(QStringLiteral("^inet[46]?://(\\[[^\\]]*\\]|[^/:]*)(?::([^/]*))?/"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression classico(QStringLiteral("^(\\[[^\\]]*\\]|[^/:\\[]{2,})(?:/([^:]*))?:"));
    Endereco e;
    QRegularExpressionMatch m = url.match(banco);
    if (!m.hasMatch())
        m = classico.match(banco);
    if (!m.hasMatch())
        return e;
    QString servidor = m.captured(1);
    if (servidor.startsWith(QLatin1Char('[')))
        servidor = servidor.mid(1, servidor.size() - 2);
    if (servidor.isEmpty())
        return e;
    e.servidor = servidor;
    e.porta = porta(m.captured(2));
    return e;
}

void ContatoServidor::conferir(const QString& banco, int segundos)
{
    const Endereco e = enderecoDe(banco);
    if (e.servidor.isEmpty() || e.porta == 0 || segundos <= 0)
        return;
    QTcpSocket socket;
    socket.connectToHost(e.servidor, e.porta);
    if (socket.waitForConnected(segundos * 1000)) {
        socket.disconnectFromHost();
        return;
    }
    if (socket.error() == QAbstractSocket::SocketTimeoutError)
        throw FbError(QStringLiteral("O servidor %1 (porta %2) não aceitou a conexão em %3 segundos.")
                          .arg(e.servidor)
                          .arg(e.porta)
                          .arg(segundos),
                      {isc_network_error, isc_net_connect_err});
}
