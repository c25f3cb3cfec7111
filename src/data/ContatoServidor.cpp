#include "data/ContatoServidor.h"

#include "data/FbError.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <ibase.h>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <optional>
#include <thread>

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

// The server's addresses; nullopt when the lookup did not end in time. The system's lookup has no bound
// of its own (a name server that does not answer holds it as long as the resolver's settings say): it
// runs on a thread of its own, left to end by itself when the time runs out.
std::optional<QList<QHostAddress>> enderecos(const QString& servidor, const QDeadlineTimer& prazo)
{
    QHostAddress literal;
    if (literal.setAddress(servidor))
        return QList<QHostAddress>{literal};
    struct Consulta
    {
        std::mutex trava;
        std::condition_variable pronta;
        bool feita = false;
        QList<QHostAddress> achados;
    };
    auto consulta = std::make_shared<Consulta>();
    std::thread([consulta, nome = QUrl::toAce(servidor)] {
        addrinfo dica{};
        dica.ai_family = AF_UNSPEC;
        dica.ai_socktype = SOCK_STREAM;
        addrinfo* lista = nullptr;
        QList<QHostAddress> achados;
        if (::getaddrinfo(nome.constData(), nullptr, &dica, &lista) == 0) {
            for (const addrinfo* a = lista; a; a = a->ai_next)
                if (const QHostAddress endereco(a->ai_addr); !achados.contains(endereco))
                    achados.append(endereco);
            ::freeaddrinfo(lista);
        }
        const std::lock_guard trava(consulta->trava);
        consulta->achados = std::move(achados);
        consulta->feita = true;
        consulta->pronta.notify_all();
    }).detach();
    std::unique_lock trava(consulta->trava);
    if (!consulta->pronta.wait_for(trava, std::chrono::milliseconds(prazo.remainingTime()),
                                   [&] { return consulta->feita; }))
        return std::nullopt;
    return consulta->achados;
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
    // The name's lookup and the connection share the time.
    const QDeadlineTimer prazo{std::chrono::seconds(segundos)};
    const std::optional<QList<QHostAddress>> achados = enderecos(e.servidor, prazo);
    if (!achados)
        throw FbError(QStringLiteral("O endereço do servidor %1 não pôde ser consultado em %2 segundos: o "
                                     "servidor de nomes (DNS) da rede não respondeu.")
                          .arg(e.servidor)
                          .arg(segundos),
                      {isc_network_error, isc_net_lookup_err});
    // A name that is not found is left to the attach, as any other refusal; each address is tried in
    // turn, as the system would.
    for (const QHostAddress& endereco : *achados) {
        QTcpSocket socket;
        socket.connectToHost(endereco, e.porta);
        if (socket.waitForConnected(int(std::max<qint64>(prazo.remainingTime(), 1)))) {
            socket.disconnectFromHost();
            return;
        }
        if (socket.error() == QAbstractSocket::SocketTimeoutError || prazo.hasExpired())
            throw FbError(QStringLiteral("O servidor %1 (porta %2) não aceitou a conexão em %3 segundos.")
                              .arg(e.servidor)
                              .arg(e.porta)
                              .arg(segundos),
                          {isc_network_error, isc_net_connect_err});
    }
}
