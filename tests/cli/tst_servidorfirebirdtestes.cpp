// scripts/firebird-server, the test run's Firebird server, started and stopped beside the machine's own:
// the server it starts takes the tests' databases, and the machine's server, its security database, its
// configuration and any other server running are left as they were.

#include "data/FbConnection.h"
#include "fixtures/BancoTeste.h"
#include "fixtures/ExecucaoPrograma.h"
#include "fixtures/ServidorTeste.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kSegurancaSistema = QStringLiteral("/var/lib/firebird/3.0/system/security3.fdb");
const QString kConfSistema = QStringLiteral("/etc/firebird/3.0");

quint16 portaLivre()
{
    QTcpServer sonda;
    return sonda.listen(QHostAddress::LocalHost, 0) ? sonda.serverPort() : 0;
}

bool escutando(const QHostAddress& endereco, quint16 porta)
{
    QTcpSocket sonda;
    sonda.connectToHost(endereco, porta);
    return sonda.waitForConnected(2000);
}

// Something listens on the port of this machine, as the system lists it: no connection is made (a server
// waits for a connection it accepted to speak, and a bare one holds its shutdown up).
bool portaEmUso(quint16 porta)
{
    for (const char* tabela : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile f(QString::fromLatin1(tabela));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& linha : f.readAll().split('\n')) {
            const QList<QByteArray> campos = linha.simplified().split(' ');
            // local_address is "address:PORT" in hexadecimal; state 0A is LISTEN.
            if (campos.size() > 3 && campos[3] == "0A" &&
                campos[1].mid(campos[1].lastIndexOf(':') + 1).toUInt(nullptr, 16) == porta)
                return true;
        }
    }
    return false;
}

QByteArray resumo(const QString& caminho)
{
    QFile arquivo(caminho);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return arquivo.open(QIODevice::ReadOnly) && hash.addData(&arquivo) ? hash.result().toHex() : QByteArray();
}

// Every file of the machine's Firebird configuration, and its security database, by content.
QMap<QString, QByteArray> arquivosDoSistema()
{
    QMap<QString, QByteArray> resumos;
    for (const QFileInfo& f : QDir(kConfSistema).entryInfoList(QDir::Files))
        resumos.insert(f.absoluteFilePath(), resumo(f.absoluteFilePath()));
    resumos.insert(kSegurancaSistema, resumo(kSegurancaSistema));
    return resumos;
}

// The Firebird servers running, by pid.
QStringList servidoresRodando()
{
    QStringList pids;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "firebird") {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            // A zombie is a server that already ended.
            if (stat.open(QIODevice::ReadOnly) && !stat.readAll().contains(") Z "))
                pids << pid;
        }
    }
    return pids;
}

FbConnectionSettings sysdba(quint16 porta, const QString& banco, const QString& senha)
{
    FbConnectionSettings s;
    s.libraryFile = bibliotecaFirebird();
    s.database = QStringLiteral("127.0.0.1/%1:%2").arg(porta).arg(banco);
    s.password = senha;
    return s;
}

} // namespace

class TstServidorFirebirdTestes : public QObject
{
    Q_OBJECT

private slots:
    void servidorProprioAoLadoDoDaMaquina();
};

// Started and stopped on a port and in a folder of this test's own: it takes SYSDBA with the password of
// its file, creates databases for the tests, listens on the loopback address only; the machine's
// security database and configuration stay byte for byte, and every server that ran before (the test
// run's own among them) still runs.
void TstServidorFirebirdTestes::servidorProprioAoLadoDoDaMaquina()
{
    if (::geteuid() != 0)
        QSKIP("scripts/firebird-server runs as root");
    if (!QFileInfo(QStringLiteral("/usr/sbin/firebird")).isExecutable()) {
        if (ServidorTeste::emCI())
            QFAIL("firebird3.0-server is not installed");
        QSKIP("firebird3.0-server is not installed");
    }
    // A server of the machine's own writes its security database by itself (users made by its clients):
    // that file is compared only when none runs.
    const bool servidorDoSistema = portaEmUso(3050);
    const QMap<QString, QByteArray> sistemaAntes = arquivosDoSistema();
    const QStringList rodandoAntes = servidoresRodando();

    QTemporaryDir estado;
    QTemporaryDir bancos;
    QVERIFY(estado.isValid() && bancos.isValid());
    ::chmod(QFile::encodeName(bancos.path()).constData(), 0777); // the server's own user creates the file
    const quint16 porta = portaLivre();
    QVERIFY(porta != 0);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.remove(QStringLiteral("ROTULIM_TEST_FB_PASSWORD"));
    ambiente.insert(QStringLiteral("ROTULIM_FB_STATE_DIR"), estado.path());
    ambiente.insert(QStringLiteral("ROTULIM_FB_PORT"), QString::number(porta));
    auto script = [&](const QString& acao) {
        return ExecucaoPrograma::rodar(QStringLiteral(ROTULIM_SCRIPT_FIREBIRD), {acao}, 60000, ambiente);
    };
    struct Parada
    {
        std::function<void()> parar;
        ~Parada() { parar(); }
    } parada{[&] { script(QStringLiteral("stop")); }};

    const ExecucaoPrograma inicio = script(QStringLiteral("start"));
    QVERIFY2(inicio.codigo == 0, qPrintable(inicio.saida + inicio.erros));
    QCOMPARE(script(QStringLiteral("status")).codigo, 0);
    const QString arquivoSenha = estado.filePath(QStringLiteral("sysdba.password"));
    QCOMPARE(QFileInfo(arquivoSenha).permissions() & 0x0077, QFileDevice::Permissions());
    QFile f(arquivoSenha);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString senha = QString::fromUtf8(f.readLine()).trimmed();
    QVERIFY(!senha.isEmpty());
    QVERIFY2(!(inicio.saida + inicio.erros).contains(senha), qPrintable(inicio.saida));

    // A database made through it as the tests make theirs, with the password of its file. (No refused
    // login here: the server then takes its time to stop.)
    const QString banco = bancos.filePath(QStringLiteral("teste.fdb"));
    FbConnection::createDatabase(sysdba(porta, banco, senha));
    {
        FbConnection fb;
        fb.open(sysdba(porta, banco, senha));
        FbResultSet rs = fb.query(QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE"));
        QVERIFY(rs.next());
        QCOMPARE(rs.value(0).toString().trimmed(), QStringLiteral("SYSDBA"));
    }
    // Reached from this machine only.
    for (const QHostAddress& endereco : QNetworkInterface::allAddresses())
        if (!endereco.isLoopback() && endereco.protocol() == QAbstractSocket::IPv4Protocol)
            QVERIFY2(!escutando(endereco, porta), qPrintable(endereco.toString()));

    const ExecucaoPrograma fim = script(QStringLiteral("stop"));
    QVERIFY2(fim.codigo == 0, qPrintable(fim.saida + fim.erros));
    QVERIFY(!portaEmUso(porta));
    QCOMPARE(script(QStringLiteral("status")).codigo, 3);

    // The machine's own, as it was.
    QMap<QString, QByteArray> sistemaDepois = arquivosDoSistema();
    if (servidorDoSistema) {
        qInfo("a server of the machine's own runs: its security database is not compared");
        sistemaDepois[kSegurancaSistema] = sistemaAntes.value(kSegurancaSistema);
    }
    QCOMPARE(sistemaDepois, sistemaAntes);
    const QStringList rodandoDepois = servidoresRodando();
    for (const QString& pid : rodandoAntes)
        QVERIFY2(rodandoDepois.contains(pid), qPrintable(QStringLiteral("server %1 was stopped").arg(pid)));
    // The test run's server still makes databases with its SYSDBA.
    if (ServidorTeste::configurado())
        QVERIFY(BancoTeste::noServidor() != nullptr);
}

QTEST_GUILESS_MAIN(TstServidorFirebirdTestes)
#include "tst_servidorfirebirdtestes.moc"
