// The first contact with a database server whose name the network's name server never answers. The
// resolver's settings are the machine's (/etc/resolv.conf): the contact runs in a helper process with a
// mount namespace of its own, where a file of the test's stands over them naming a name server on a
// loopback address of its own that reads the queries and never answers.

#include "fixtures/ServidorTeste.h"

#include <QHostAddress>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>
#include <unistd.h>

class TstContatoServidor : public QObject
{
    Q_OBJECT

private slots:
    // The lookup is bounded by the connect timeout, as the connection is: the contact ends within it
    // with a Portuguese message, instead of waiting as long as the resolver would (20 s here).
    void nomeSemResposta()
    {
        if (::geteuid() != 0) {
            if (ServidorTeste::emCI())
                QFAIL("a mount namespace and port 53 need root, which CI has");
            QSKIP("a mount namespace and port 53 need root");
        }
        QUdpSocket servidorNomes;
        QHostAddress endereco;
        for (int tentativa = 0; tentativa < 20 && servidorNomes.state() != QAbstractSocket::BoundState;
             ++tentativa) {
            endereco = QHostAddress((127u << 24) | (QRandomGenerator::global()->bounded(1u, 255u) << 16) |
                                    (QRandomGenerator::global()->bounded(1u, 255u) << 8) |
                                    QRandomGenerator::global()->bounded(2u, 255u));
            servidorNomes.bind(endereco, 53);
        }
        QVERIFY2(servidorNomes.state() == QAbstractSocket::BoundState, "no loopback address for port 53");
        QTemporaryDir pasta;
        const QString resolv = pasta.filePath(QStringLiteral("resolv.conf"));
        QFile arquivo(resolv);
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(QStringLiteral("nameserver %1\noptions timeout:20 attempts:1\n")
                          .arg(endereco.toString())
                          .toLatin1());
        arquivo.close();

        QProcess sonda;
        sonda.start(QStringLiteral("unshare"),
                    {QStringLiteral("--mount"), QStringLiteral("sh"), QStringLiteral("-c"),
                     QStringLiteral("mount --bind \"$1\" /etc/resolv.conf && exec \"$2\" \"$3\" \"$4\""),
                     QStringLiteral("sh"), resolv, QStringLiteral(SONDA_CONTATO),
                     QStringLiteral("servidor-lento.rotulim.teste:/dados/etiquetas.fdb"),
                     QStringLiteral("2")});
        QVERIFY(sonda.waitForFinished(60000));
        QVERIFY2(sonda.exitCode() == 0, sonda.readAllStandardError().constData());
        const QStringList linhas =
            QString::fromUtf8(sonda.readAllStandardOutput()).trimmed().split(QLatin1Char('\n'));
        QCOMPARE(linhas.size(), 2);
        QCOMPARE(linhas[0], QStringLiteral("O endereço do servidor servidor-lento.rotulim.teste não pôde ser "
                                           "consultado em 2 segundos: o servidor de nomes (DNS) da rede não "
                                           "respondeu."));
        // Generous: it tells a bounded lookup from the resolver's 20 s.
        QVERIFY2(linhas[1].toInt() < 10000, qPrintable(linhas[1]));
        // The question did reach the silent name server: the wait was the resolver's.
        QVERIFY(servidorNomes.hasPendingDatagrams());
    }
};

QTEST_GUILESS_MAIN(TstContatoServidor)
#include "tst_contatoservidor.moc"
