/*
 * Starts the built program as a separate process, the way a user or the session starts it, and
 * checks what it does from outside: the exit code, the standard output and error, the files it
 * leaves, and the time it takes to answer. Each test builds its own settings folder, and where
 * needed a database or a local TCP listener, then points XDG_CONFIG_HOME at it. The Programa
 * helper starts the process with an offscreen display and its clock running. It then reads the
 * first "rotulim: " error line and ends the process with SIGTERM, killing it only as a last
 * resort. The data-driven start test maps each bad input to the exact Portuguese sentence and time
 * limit the program must meet.
 */
#include "ConfiguracaoTeste.h"
#include "Versao.h"
#include "TesteGui.h"
#include "data/ArquivoSeguro.h"
#include "data/FbConnection.h"
#include "fixtures/BancoTeste.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <unistd.h>

namespace {

// The program started as the user starts it, on a settings folder of the test's own.
struct Programa
{
    // Every Programa method goes through this process; it is started by iniciar and must be ended
    // by terminar.
    QProcess processo;
    // Started just before the process starts, so primeiroErro's limit and the times the tests
    // report count from launch, not from when the call was made.
    QElapsedTimer relogio;

    // antes is an optional command prefix (for example setpriv and its options); the executable is
    // appended as its last argument. configuracao becomes XDG_CONFIG_HOME.
    void iniciar(const QString& configuracao, const QStringList& antes = {},
                 const QMap<QString, QString>& extra = {}) // a null value removes the variable
    {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the windowed program run without a display server.
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), configuracao);
        for (auto i = extra.begin(); i != extra.end(); ++i) {
            // A null value removes the variable, so a test can hide FIREBIRD or FIREBIRD_LOCK
            // inherited from the test's own environment.
            if (i.value().isNull())
                ambiente.remove(i.key());
            else
                ambiente.insert(i.key(), i.value());
        }
        processo.setProcessEnvironment(ambiente);
        // The clock starts before start() so that the program's own startup time counts against
        // the limits.
        relogio.start();
        if (antes.isEmpty())
            processo.start(QStringLiteral(ROTULIM_EXECUTAVEL), {});
        else
            processo.start(antes.first(), antes.mid(1) << QStringLiteral(ROTULIM_EXECUTAVEL));
        // The result is not checked; a failed start leaves the process NotRunning, which
        // primeiroErro and the tests' state checks then see.
        processo.waitForStarted();
    }
    // The first error the program showed (it also writes each to its standard error output), waiting at
    // most limiteMs; empty when none came.
    QString primeiroErro(int limiteMs)
    {
        // All standard error seen so far; the whole buffer is split again on each pass, so a line
        // that arrives in two reads is still found once complete.
        QByteArray saida;
        while (relogio.elapsed() < limiteMs) {
            // Waits at most 100 ms for output, so the elapsed limit is checked about ten times a
            // second.
            processo.waitForReadyRead(100);
            saida += processo.readAllStandardError();
            for (const QByteArray& linha : saida.split('\n'))
                if (linha.startsWith("rotulim: "))
                    return QString::fromUtf8(linha.mid(9));
            // An ended program will write nothing more; stop waiting instead of spending the rest
            // of the limit.
            if (processo.state() == QProcess::NotRunning)
                break;
        }
        return {};
    }
    // SIGTERM, as the session ending sends it; true when the program ended within limiteMs.
    bool terminar(int limiteMs)
    {
        // terminate() sends SIGTERM on this platform, which the program is expected to handle and
        // exit cleanly.
        processo.terminate();
        const bool terminou = processo.waitForFinished(limiteMs);
        if (!terminou) {
            // The kill only keeps a hung program from outliving the test; the return value still
            // reports the failure.
            processo.kill();
            processo.waitForFinished();
        }
        return terminou;
    }
};

// Encodes a string one byte per character for the CRLF case's rotulim.ini: each character below
// U+0100 becomes its own byte (ã, U+00E3, becomes 0xE3) and any other becomes '?'.
QByteArray win1252(const QString& texto)
{
    QByteArray bytes;
    for (const QChar c : texto)
        bytes += char(c.unicode() < 256 ? c.unicode() : '?');
    return bytes;
}

} // namespace

// The program itself, started as the user starts it.
class TesteExecutavel : public QObject
{
    Q_OBJECT

private slots:
    // Started with no display at all; expects exit code 1 and a hint about xvfb-run.
    void semTelaExplicaComoRodar();
    // Rows pair each help and version switch, long and short, with the start its standard output
    // must have.
    void ajudaEVersaoSemTela_data();
    void ajudaEVersaoSemTela();
    void abreESegueAberto_data();
    void abreESegueAberto();
    void inicioComEntradaRuim_data();
    void inicioComEntradaRuim();
    // The program must still be running after two seconds of waiting on a listener that never
    // answers, and must end within three seconds of SIGTERM with exit code 0.
    void sigtermDuranteEsperaDoServidor();
    // Needs the LD_PRELOAD library named by ROTULIM_PILOTO_IMPRESSAO to print while the test
    // watches the destination folder.
    void sigtermDuranteImpressaoEmPdf();
    // The command executable runs against the same embedded database the window holds open.
    void janelaEComandoNoMesmoBanco();
};

void TesteExecutavel::semTelaExplicaComoRodar()
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // All three variables are removed so the platform plugin has no display to pick, and the
    // program must refuse to start.
    ambiente.remove(QStringLiteral("DISPLAY"));
    ambiente.remove(QStringLiteral("WAYLAND_DISPLAY"));
    ambiente.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QProcess programa;
    programa.setProcessEnvironment(ambiente);
    programa.start(QStringLiteral(ROTULIM_EXECUTAVEL), {});
    QVERIFY(programa.waitForFinished(30000));

    QCOMPARE(programa.exitStatus(), QProcess::NormalExit);
    // Exit code 1 and a normal exit mean the program reported the missing display itself rather
    // than crashing.
    QCOMPARE(programa.exitCode(), 1);
    const QString erro = QString::fromUtf8(programa.readAllStandardError());
    QVERIFY2(erro.contains(QStringLiteral("xvfb-run")), qPrintable(erro));
}

void TesteExecutavel::ajudaEVersaoSemTela_data()
{
    QTest::addColumn<QString>("argumento");
    QTest::addColumn<QString>("inicio"); // how the standard output starts
    QTest::newRow("--help") << "--help" << "Uso: rotulim [--help | --version]\n";
    QTest::newRow("-h") << "-h" << "Uso: rotulim [--help | --version]\n";
    // The adjacent literals join at compile time into "Rotulim <version>\n".
    QTest::newRow("--version") << "--version" << "Rotulim " ROTULIM_VERSAO "\n";
    QTest::newRow("-v") << "-v" << "Rotulim " ROTULIM_VERSAO "\n";
}

// Answered and ended without a display and without touching the settings.
void TesteExecutavel::ajudaEVersaoSemTela()
{
    QFETCH(QString, argumento);
    QFETCH(QString, inicio);

    ConfiguracaoTeste configuracao;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.remove(QStringLiteral("DISPLAY"));
    ambiente.remove(QStringLiteral("WAYLAND_DISPLAY"));
    ambiente.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // The settings folder exists only so the final check can prove that help and version create
    // nothing in it.
    ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), configuracao.base());
    QProcess programa;
    programa.setProcessEnvironment(ambiente);
    programa.start(QStringLiteral(ROTULIM_EXECUTAVEL), {argumento});
    QVERIFY(programa.waitForFinished(30000));

    QCOMPARE(programa.exitStatus(), QProcess::NormalExit);
    QCOMPARE(programa.exitCode(), 0);
    const QString saida = QString::fromUtf8(programa.readAllStandardOutput());
    QVERIFY2(saida.startsWith(inicio), qPrintable(saida));
    // Standard error must be completely empty for these switches, not just free of "rotulim: "
    // lines.
    QCOMPARE(QString::fromUtf8(programa.readAllStandardError()), QString());
    QVERIFY(QDir(configuracao.pasta()).isEmpty());
}

void TesteExecutavel::abreESegueAberto_data()
{
    QTest::addColumn<bool>("comBanco");
    QTest::addColumn<int>("esperaMs");
    // Without rotulim.ini the program waits on "Erro Nivel 1". With a database it shows the splash and,
    // after five seconds, hands over to the main window: closing the splash must not end the program.
    QTest::newRow("sem configuração: espera na mensagem") << false << 2000;
    // Seven seconds covers the five-second splash plus a margin, so the window that replaces the
    // splash must be up for the program to still be running.
    QTest::newRow("banco válido: passa da abertura à janela") << true << 7000;
}

void TesteExecutavel::abreESegueAberto()
{
    QFETCH(bool, comBanco);
    QFETCH(int, esperaMs);

    ConfiguracaoTeste configuracao;
    std::unique_ptr<BancoTeste> banco;
    if (comBanco) {
        banco = BancoTeste::embutido();
        // The database is created only for the row that needs it; in the other row the unique_ptr
        // stays empty and nothing is created.
        configuracao.escreverIni(banco->arquivo());
    }
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), configuracao.base());
    QProcess programa;
    programa.setProcessEnvironment(ambiente);
    programa.start(QStringLiteral(ROTULIM_EXECUTAVEL), {});
    QVERIFY(programa.waitForStarted());

    // Neither a crash nor an exit: it sits on its window, as a user would see it.
    const bool terminou = programa.waitForFinished(esperaMs);
    const QString erro = QString::fromUtf8(programa.readAllStandardError());
    // On failure the exit code and the captured standard error show why the program stopped.
    QVERIFY2(!terminou, qPrintable(QStringLiteral("code %1: %2").arg(programa.exitCode()).arg(erro)));

    // The session ending (SIGTERM) closes it in order, also with the database engine loaded.
    programa.terminate();
    const bool encerrou = programa.waitForFinished(10000);
    if (!encerrou) {
        programa.kill();
        programa.waitForFinished();
    }
    // Checked after the kill, so a hung program is cleaned up before the test fails.
    QVERIFY2(encerrou, "SIGTERM did not end the program");
    QCOMPARE(programa.exitStatus(), QProcess::NormalExit);
    QCOMPARE(programa.exitCode(), 0);
}

// What a shop sees when the start finds a bad settings file, a bad database or a server that does not
// answer: the Portuguese sentence first (the engine's text after it as detail), and the window answers
// in bounded time — within 12 s even for a server that accepts and never replies.
void TesteExecutavel::inicioComEntradaRuim_data()
{
    // caso selects the setup branch in inicioComEntradaRuim; an empty mensagem means the program
    // must open without any error and keep running.
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensagem"); // the start of the line; %1 the database, %2 the settings file
    QTest::addColumn<QString>("detalhe");  // in the engine's text after it
    // The maximum time from launch to the message; the server rows get 12000 because a connect
    // attempt has to time out first.
    QTest::addColumn<int>("limiteMs");
    // %2 in this sentence is replaced by the full path of rotulim.ini inside the test's settings
    // folder.
    const QString semBanco = QStringLiteral("Rotulim: O arquivo %2 não indica o banco de dados: a chave PATH_BASE "
                                            "da seção [ROTULIM] está ausente ou vazia.");
    // This case writes no rotulim.ini and also removes credentials.ini, and the program then shows
    // its generic first-level error.
    QTest::newRow("sem rotulim.ini") << "sem arquivo" << "Erro!: Erro Nivel 1" << "" << 5000;
    QTest::newRow("rotulim.ini vazio") << "vazio" << semBanco << "" << 5000;
    QTest::newRow("rotulim.ini com lixo") << "lixo" << semBanco << "" << 5000;
    QTest::newRow("sem PATH_BASE") << "sem PATH_BASE" << semBanco << "" << 5000;
    // A database whose name has accents, in a settings file with CR LF line ends and single-byte
    // text, must still open.
    QTest::newRow("CRLF e Windows-1252, banco com acento: abre") << "crlf" << "" << "" << 4000;
    QTest::newRow("banco inexistente")
        << "inexistente"
        << "Rotulim: O banco de dados %1 não foi encontrado. Confira a chave PATH_BASE do arquivo rotulim.ini "
           "ou restaure uma cópia de segurança."
        << "No such file or directory" << 5000;
    QTest::newRow("banco é uma pasta")
        << "pasta"
        << "Rotulim: %1 é uma pasta, não um arquivo de banco de dados. Confira a chave PATH_BASE do arquivo "
           "rotulim.ini."
        << "Is a directory" << 5000;
    QTest::newRow("não é um banco")
        << "lixo no banco"
        << "Rotulim: O arquivo %1 não é um banco de dados do Firebird: é outro tipo de arquivo ou está "
           "danificado."
        << "is not a valid database" << 5000;
    QTest::newRow("banco truncado")
        << "truncado"
        << "Rotulim: O banco de dados %1 está danificado ou incompleto (o arquivo é menor do que deveria ou "
           "não pôde ser lido). Restaure a última cópia de segurança."
        << "File size is less than expected" << 5000;
    QTest::newRow("banco ilegível")
        << "ilegível"
        << "Rotulim: Sem permissão para abrir o banco de dados %1. Dê ao usuário do sistema permissão de "
           "leitura e escrita no arquivo e na sua pasta."
        << "Permission denied" << 5000;
    QTest::newRow("banco aberto por um programa que não o compartilha")
        << "aberto"
        << "Rotulim: O banco de dados %1 está aberto por um programa que não permite usá-lo ao mesmo "
           "tempo: um servidor Firebird, uma versão anterior do Rotulim ou o Rotulim de outro usuário do "
           "sistema. Feche esse programa; se um servidor Firebird usa este banco, configure o Rotulim para "
           "usá-lo pelo servidor (CONEXAO=Servidor no arquivo rotulim.ini)."
        << "already opened" << 5000;
    // An ordinary user, without FIREBIRD_LOCK, where Firebird's own lock folder is the server's (closed to
    // the user when the server package is installed): the program finds a folder of the user's.
    QTest::newRow("usuário comum, sem FIREBIRD_LOCK: abre") << "sem travas" << "" << "" << 5000;
    QTest::newRow("pasta de travas sem permissão")
        << "travas fechadas"
        << "Rotulim: O Firebird não pôde usar a sua pasta de travas %4. Dê ao usuário do sistema "
           "permissão de escrita nessa pasta ou indique outra pasta na variável de ambiente FIREBIRD_LOCK."
        << "Permission denied" << 5000;
    QTest::newRow("banco sem as tabelas do sistema")
        << "sem tabelas"
        << "Rotulim: O banco de dados %1 não tem as tabelas do Rotulim: não é um banco deste sistema ou está "
           "incompleto."
        << "Table ETQ does not exist" << 5000;
    const QString servidor = QStringLiteral(
        "Rotulim: Não foi possível conectar ao servidor do banco de dados 127.0.0.1/%3: ele não respondeu ou "
        "recusou a conexão. Confira se o servidor Firebird está ligado e acessível pela rede, e o endereço na "
        "chave PATH_BASE do arquivo rotulim.ini.");
    QTest::newRow("servidor: porta fechada") << "porta fechada" << servidor << "network request" << 12000;
    QTest::newRow("servidor aceita e não responde") << "silencioso" << servidor << "rejected" << 12000;
    QTest::newRow("servidor descarta a conexão")
        << "descarta" << servidor << "não aceitou a conexão" << 12000;
    // Here %3 stands for the credentials file path rather than a port.
    QTest::newRow("credenciais legíveis por outros")
        << "credenciais" << "Rotulim: O arquivo de credenciais %3 pode ser lido por outros usuários" << "" << 5000;
}

void TesteExecutavel::inicioComEntradaRuim()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensagem);
    QFETCH(QString, detalhe);
    QFETCH(int, limiteMs);

    QTemporaryDir base;
    ::chmod(QFile::encodeName(base.path()).constData(), 0755); // the unprivileged run reads it too
    const QString pasta = base.filePath(QStringLiteral("rotulim"));
    QDir().mkpath(pasta);
    // Every settings file is written with mode 0600 unless a case asks for another, so only the
    // "credenciais" case gets a world-readable file.
    auto escrever = [&](const QString& nome, const QByteArray& bytes, mode_t modo = 0600) {
        QFile f(pasta + QLatin1Char('/') + nome);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        ::chmod(QFile::encodeName(f.fileName()).constData(), modo);
    };
    // Writes a well-formed rotulim.ini naming the database and the connection mode, Local unless a
    // server case passes Servidor.
    auto ini = [&](const QString& banco, const QString& conexao = QStringLiteral("Local")) {
        escrever(QStringLiteral("rotulim.ini"),
                 QStringLiteral("[ROTULIM]\nPATH_BASE=%1\nPATH=\nCONEXAO=%2\n").arg(banco, conexao).toUtf8());
    };
    // Every case gets a credentials file; 0644 in the "credenciais" case is what makes the program
    // refuse it as readable by others.
    escrever(QStringLiteral("credentials.ini"), "[CREDENCIAIS]\nSENHA_BANCO=masterkey\nCHAVE_APLICACAO=x\n",
             caso == QLatin1String("credenciais") ? 0644 : 0600);

    std::unique_ptr<BancoTeste> banco;
    // These three objects are declared at function scope so they keep holding the database or the
    // port until the program under test has been ended.
    QProcess segura;     // "aberto": Firebird's own isql holds the database, in the engine's default mode
    QTcpServer ouvinte;  // "silencioso": accepts (the system does) and never answers
    QTcpSocket enchimento; // "descarta": fills the listener's queue, so the system drops later attempts
    // Not created by default, so the "inexistente" case needs only the settings file that names
    // it.
    QString nomeBanco = base.filePath(QStringLiteral("etiquetas.fdb"));
    // Declared outside the branches because %4 in the expected message is replaced by this path.
    const QString travasFechadas = base.filePath(QStringLiteral("travas-fechadas"));
    // Left empty except in the server cases; %3 is replaced by it when caso is not "credenciais".
    QString porta;
    QStringList antes;
    QMap<QString, QString> extra;
    if (caso == QLatin1String("sem arquivo")) {
        // No rotulim.ini has been written yet, so this case leaves the settings folder with no
        // files at all.
        QFile::remove(pasta + QStringLiteral("/credentials.ini"));
    } else if (caso == QLatin1String("vazio")) {
        escrever(QStringLiteral("rotulim.ini"), "");
    } else if (caso == QLatin1String("lixo")) {
        QByteArray lixo;
        for (int i = 0; i < 4096; ++i)
            lixo += char((i * 73 + 11) % 256);
        escrever(QStringLiteral("rotulim.ini"), lixo);
    } else if (caso == QLatin1String("sem PATH_BASE")) {
        escrever(QStringLiteral("rotulim.ini"), "[ROTULIM]\nPATH=\nCONEXAO=Local\n");
    } else if (caso == QLatin1String("crlf")) {
        banco = BancoTeste::embutido();
        // The copy gets a name with accented letters and spaces, which the single-byte settings
        // file must still name correctly.
        nomeBanco = base.filePath(QStringLiteral("Loja São João.fdb"));
        QVERIFY(QFile::copy(banco->arquivo(), nomeBanco));
        escrever(QStringLiteral("rotulim.ini"),
                 win1252(QStringLiteral("[ROTULIM]\r\nPATH_BASE=%1\r\nPATH=\r\nCONEXAO=Local\r\n").arg(nomeBanco)));
    } else if (caso == QLatin1String("inexistente")) {
        ini(nomeBanco);
    } else if (caso == QLatin1String("pasta")) {
        QDir().mkpath(nomeBanco);
        ini(nomeBanco);
    } else if (caso == QLatin1String("lixo no banco")) {
        QFile f(nomeBanco);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 64 KiB of the letter x: a readable file that is not a Firebird database.
        f.write(QByteArray(65536, 'x'));
        f.close();
        ini(nomeBanco);
    } else if (caso == QLatin1String("truncado")) {
        banco = BancoTeste::embutido();
        QFile original(banco->arquivo());
        QVERIFY(original.open(QIODevice::ReadOnly));
        QFile f(nomeBanco);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Only the first 8192 bytes of a valid database, so the header may look valid while the
        // file is too short.
        f.write(original.read(8192));
        f.close();
        ini(nomeBanco);
    } else if (caso == QStringLiteral("ilegível")) {
        banco = BancoTeste::embutido();
        QVERIFY(QFile::copy(banco->arquivo(), nomeBanco));
        ::chmod(QFile::encodeName(nomeBanco).constData(), 0600);
        ini(nomeBanco);
        // Root reads any file, so under root the program is run through setpriv as uid and gid
        // 65534, which owns the settings folder and files but not the root-owned database.
        if (::geteuid() == 0) {
            // The superuser reads any file: the program runs as an ordinary user, who owns its settings
            // but not the database.
            for (const QString& f : {pasta, pasta + QStringLiteral("/rotulim.ini"),
                                     pasta + QStringLiteral("/credentials.ini")})
                QVERIFY(::chown(QFile::encodeName(f).constData(), 65534, 65534) == 0);
            const QString travas = base.filePath(QStringLiteral("travas"));
            QDir().mkpath(travas);
            ::chmod(QFile::encodeName(travas).constData(), 0777);
            extra.insert(QStringLiteral("FIREBIRD_LOCK"), travas);
            // The null value removes FIREBIRD from the program's environment.
            extra.insert(QStringLiteral("FIREBIRD"), QString()); // this process's, made for root
            antes = {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                     QStringLiteral("--clear-groups"), QStringLiteral("--")};
        } else {
            ::chmod(QFile::encodeName(nomeBanco).constData(), 0);
        }
    } else if (caso == QLatin1String("aberto")) {
        banco = BancoTeste::embutido();
        nomeBanco = banco->arquivo();
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // isql-fb gets its own FIREBIRD_LOCK folder, separate from the program's, so the two
        // engines cannot share lock state and the program sees the file as already opened.
        ambiente.remove(QStringLiteral("FIREBIRD"));
        const QString travas = base.filePath(QStringLiteral("travas-isql"));
        QDir().mkpath(travas);
        ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), travas);
        segura.setProcessEnvironment(ambiente);
        segura.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), nomeBanco});
        // The query proves the connection is up; isql stays attached because its standard input is
        // left open.
        segura.write("select 'aberto' from rdb$database;\n"); // and holds it, waiting for more
        // Drains output until "aberto" appears, or until ten seconds pass with nothing new to
        // read.
        while (!segura.readAllStandardOutput().contains("aberto") && segura.waitForReadyRead(10000)) {
        }
        // The holder must still be running, or the program would find the database free and open
        // it.
        QCOMPARE(segura.state(), QProcess::Running);
        ini(nomeBanco);
    } else if (caso == QLatin1String("sem travas") || caso == QLatin1String("travas fechadas")) {
        banco = BancoTeste::embutido();
        QVERIFY(QFile::copy(banco->arquivo(), nomeBanco));
        ini(nomeBanco);
        // Both variables are removed so the program has to pick a lock folder on its own.
        extra.insert(QStringLiteral("FIREBIRD"), QString());
        extra.insert(QStringLiteral("FIREBIRD_LOCK"), QString());
        if (caso == QLatin1String("travas fechadas")) {
            QDir().mkpath(travasFechadas);
            ::chmod(QFile::encodeName(travasFechadas).constData(), ::geteuid() == 0 ? 0700 : 0500);
            extra.insert(QStringLiteral("FIREBIRD_LOCK"), travasFechadas);
        }
        if (::geteuid() == 0) {
            // As an ordinary user (nobody), who owns the settings and the database.
            for (const QString& f : {pasta, pasta + QStringLiteral("/rotulim.ini"),
                                     pasta + QStringLiteral("/credentials.ini"), nomeBanco})
                QVERIFY(::chown(QFile::encodeName(f).constData(), 65534, 65534) == 0);
            antes = {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                     QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"), QStringLiteral("--")};
        }
    } else if (caso == QLatin1String("sem tabelas")) {
        FbConnectionSettings s;
        s.libraryFile = bibliotecaFirebird();
        s.database = nomeBanco;
        s.embedded = true;
        // Creates an empty Firebird database that has none of the program's tables, so opening it
        // succeeds but the first query fails.
        FbConnection::createDatabase(s);
        ini(nomeBanco);
    } else if (caso == QLatin1String("porta fechada")) {
        // Listening on port 0 lets the system pick a free port; closing it straight away leaves
        // the port with nothing listening, so the connect is refused.
        QTcpServer livre;
        QVERIFY(livre.listen(QHostAddress::LocalHost));
        porta = QString::number(livre.serverPort());
        livre.close();
        // Host/port:path is the server form of the database name; the remote path is never
        // reached.
        nomeBanco = QStringLiteral("127.0.0.1/%1:/tmp/etiquetas.fdb").arg(porta);
        ini(nomeBanco, QStringLiteral("Servidor"));
    } else if (caso == QLatin1String("silencioso")) {
        QVERIFY(ouvinte.listen(QHostAddress::LocalHost));
        ouvinte.pauseAccepting();
        porta = QString::number(ouvinte.serverPort());
        nomeBanco = QStringLiteral("127.0.0.1/%1:/tmp/etiquetas.fdb").arg(porta);
        ini(nomeBanco, QStringLiteral("Servidor"));
    } else if (caso == QLatin1String("descarta")) {
        // No answer at all, as from a firewall that drops the attempts: a queue of one, already taken.
        ouvinte.setListenBacklogSize(0);
        QVERIFY(ouvinte.listen(QHostAddress::LocalHost));
        // Paused, the listener never takes the filler out of the queue, so the queue stays full.
        ouvinte.pauseAccepting();
        enchimento.connectToHost(QHostAddress::LocalHost, ouvinte.serverPort());
        QVERIFY(enchimento.waitForConnected(5000));
        porta = QString::number(ouvinte.serverPort());
        nomeBanco = QStringLiteral("127.0.0.1/%1:/tmp/etiquetas.fdb").arg(porta);
        ini(nomeBanco, QStringLiteral("Servidor"));
    } else if (caso == QLatin1String("credenciais")) {
        banco = BancoTeste::embutido();
        // The database is valid, so only the credentials file's mode can stop the start.
        ini(banco->arquivo());
    }

    Programa programa;
    programa.iniciar(base.path(), antes, extra);
    // When an error is expected the wait runs two seconds past the limit, so a late message is
    // still caught and fails on its timing, not as missing; with no error expected the full limit
    // passes with no message.
    const QString visto = programa.primeiroErro(mensagem.isEmpty() ? limiteMs : limiteMs + 2000);
    // Read after primeiroErro returns: the time of the message, or of the end of the wait when
    // none came.
    const qint64 ms = programa.relogio.elapsed();
    // Captured before terminar, which always ends the process.
    const bool vivo = programa.processo.state() == QProcess::Running;
    QVERIFY2(programa.terminar(5000), "SIGTERM did not end the program");
    // Logs each case's time so timing margins can be seen in the test output.
    qInfo("%s: %lld ms", qPrintable(caso), ms);

    if (mensagem.isEmpty()) {
        QVERIFY2(visto.isEmpty(), qPrintable(visto));
        // A successful start must leave the program running after the whole limit.
        QVERIFY(vivo);
        return;
    }
    // replace is used instead of arg so every placeholder is substituted by name, even in
    // sentences that use only some of them or use %4 without %3.
    const QString esperado =
        QString(mensagem)
            .replace(QStringLiteral("%1"), nomeBanco)
            .replace(QStringLiteral("%2"), pasta + QStringLiteral("/rotulim.ini"))
            .replace(QStringLiteral("%3"), caso == QLatin1String("credenciais")
                                               ? pasta + QStringLiteral("/credentials.ini")
                                               : porta)
            .replace(QStringLiteral("%4"), travasFechadas);
    QVERIFY2(visto.startsWith(esperado), qPrintable(visto));
    if (!detalhe.isEmpty())
        QVERIFY2(visto.contains(QStringLiteral("Detalhe técnico: ")) && visto.contains(detalhe), qPrintable(visto));
    // The bound applies to the time the message appeared, measured from launch.
    QVERIFY2(ms <= limiteMs, qPrintable(QStringLiteral("%1 ms").arg(ms)));
}

// A server that never answers: the wait keeps the program responsive, and the session ending (SIGTERM)
// ends it within a second, without a crash.
void TesteExecutavel::sigtermDuranteEsperaDoServidor()
{
    QTemporaryDir base;
    // No credentials file is written here; only rotulim.ini in the settings folder.
    QDir().mkpath(base.filePath(QStringLiteral("rotulim")));
    QTcpServer ouvinte;
    QVERIFY(ouvinte.listen(QHostAddress::LocalHost));
    // The listener accepts at the system level but never answers, so the program stays in its
    // connect wait.
    ouvinte.pauseAccepting();
    QFile ini(base.filePath(QStringLiteral("rotulim/rotulim.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[ROTULIM]\nPATH_BASE=127.0.0.1/%1:/tmp/x.fdb\nPATH=\nCONEXAO=Servidor\n")
                  .arg(ouvinte.serverPort())
                  .toUtf8());
    ini.close();

    Programa programa;
    programa.iniciar(base.path());
    // Two seconds puts the program inside the wait for the server before SIGTERM is sent.
    QTest::qWait(2000);
    QCOMPARE(programa.processo.state(), QProcess::Running);
    QElapsedTimer relogio;
    relogio.start();
    // The clock measures only the time from SIGTERM until the exit; terminar returns false past
    // three seconds.
    QVERIFY2(programa.terminar(3000), "SIGTERM did not end the program");
    qInfo("terminou %lld ms após o SIGTERM", relogio.elapsed());
    QCOMPARE(programa.processo.exitStatus(), QProcess::NormalExit);
    // Exit code 0 means the wait was cut short by an orderly shutdown, not by an error path.
    QCOMPARE(programa.processo.exitCode(), 0);
}

// The session ending (SIGTERM) in the middle of a long print to a PDF file, started from the program's
// windows (the list's labels, the preview's "Imprimir", the print dialog): the program ends in order and
// the folder keeps no part of the file (a whole one, had it finished first).
void TesteExecutavel::sigtermDuranteImpressaoEmPdf()
{
    std::unique_ptr<BancoTeste> banco = BancoTeste::embutido();
    {
        FbConnection fb;
        fb.open(banco->settings());
        // A single record with a Q38 value of 9000, which the print works through.
        fb.execute(QStringLiteral("INSERT INTO ETQ (ID, REF, COR, MODELO, TIPO_ETQ, Q38) VALUES "
                                  "(1, 'R1', 'Azul', 'Bota', '60 x 30 - Sem Código Barras', 9000)"));
    }
    ConfiguracaoTeste configuracao;
    configuracao.escreverIni(banco->arquivo());
    QTemporaryDir pasta;
    const QString destino = pasta.filePath(QStringLiteral("etiquetas.pdf"));
    // Counts every file in the folder, hidden ones included, so a temporary file written under
    // another name counts as well.
    const auto bytesNaPasta = [&pasta] {
        qint64 total = 0;
        for (const QFileInfo& f :
             QDir(pasta.path()).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
            total += f.size();
        return total;
    };

    Programa programa;
    // The preloaded library takes the program from the list to the print dialog, and
    // ROTULIM_PILOTO_PDF points it at destino.
    programa.iniciar(configuracao.base(), {},
                     {{QStringLiteral("LD_PRELOAD"), QStringLiteral(ROTULIM_PILOTO_IMPRESSAO)},
                      // In a build with AddressSanitizer its runtime then no longer comes first.
                      {QStringLiteral("ASAN_OPTIONS"),
                       qEnvironmentVariable("ASAN_OPTIONS") + QStringLiteral(":verify_asan_link_order=0")},
                      {QStringLiteral("ROTULIM_PILOTO_PDF"), destino}});
    // Well into the pages, with the progress window up.
    constexpr qint64 kMeioDoPdf = 1024 * 1024;
    QElapsedTimer espera;
    espera.start();
    // Polls every 20 ms and stops early if the program ends, capped at two minutes.
    while (bytesNaPasta() < kMeioDoPdf && programa.processo.state() == QProcess::Running &&
           espera.elapsed() < 120000)
        programa.processo.waitForFinished(20);
    const QString saida = QString::fromUtf8(programa.processo.readAllStandardError());
    // SIGTERM has to arrive while the print is still running and past the 1 MiB mark, or the test
    // would not cover an interrupted print.
    QVERIFY2(programa.processo.state() == QProcess::Running && bytesNaPasta() >= kMeioDoPdf,
             qPrintable(saida));
    const qint64 escritos = bytesNaPasta();
    QVERIFY2(programa.terminar(30000), "SIGTERM did not end the program");
    QCOMPARE(programa.processo.exitStatus(), QProcess::NormalExit);
    const QStringList restos =
        QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    qInfo("%lld bytes escritos antes do SIGTERM; ficaram: %s", escritos,
          qPrintable(restos.join(QLatin1Char(' '))));
    // Either the print finished before SIGTERM and left exactly one complete PDF, or nothing at
    // all may be left, neither a partial etiquetas.pdf nor a temporary file.
    if (restos == QStringList{QStringLiteral("etiquetas.pdf")})
        QVERIFY(ArquivoSeguro::pdfCompleto(destino));
    else
        QVERIFY2(restos.isEmpty(), qPrintable(restos.join(QLatin1Char(' '))));
}

// A shop's other system calls the command while the window has the local database open: the command
// issues a record's numbers and writes its labels, and the window keeps its database.
void TesteExecutavel::janelaEComandoNoMesmoBanco()
{
    ConfiguracaoTeste configuracao;
    // const unique_ptr: the database lives until the end of the test, after both processes have
    // been ended.
    const std::unique_ptr<BancoTeste> banco = BancoTeste::embutido();
    configuracao.escreverIni(banco->arquivo());
    configuracao.escreverCredenciais(QString(), QString());
    {
        FbConnection fb;
        fb.open(banco->settings());
        // The record with REF A1 that the command is asked for below.
        fb.execute(QStringLiteral("INSERT INTO ETQ (ID, REF, COR, MODELO, TIPO_ETQ, LOGO, Q38) VALUES "
                                  "(1, 'A1', 'Preto', 'Sandália', '60 x 30 - Com Código Barras', 'N', 2)"));
    }

    Programa janela;
    janela.iniciar(configuracao.base());
    // Until the window has the database file open.
    const QString arquivo = QFileInfo(banco->arquivo()).canonicalFilePath();
    auto abertoNaJanela = [&] {
        // Each entry of /proc/<pid>/fd is a symlink to a file the window's process has open.
        const QString fds = QStringLiteral("/proc/%1/fd").arg(janela.processo.processId());
        for (const QFileInfo& fd :
             QDir(fds).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            if (fd.symLinkTarget() == arquivo)
                return true;
        return false;
    };
    // Waits up to 60 s from the window's launch, and stops early if the window exits.
    while (!abertoNaJanela() && janela.processo.state() == QProcess::Running &&
           janela.relogio.elapsed() < 60000)
        QTest::qWait(100);
    // On failure the window's standard error shows why it never opened the database.
    QVERIFY2(abertoNaJanela(), janela.processo.readAllStandardError().constData());

    QTemporaryDir saida;
    const QString pdf = saida.filePath(QStringLiteral("a1.pdf"));
    QProcess comando;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // No offscreen platform is set here; the command needs only the same settings folder as the
    // window.
    ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), configuracao.base());
    comando.setProcessEnvironment(ambiente);
    comando.start(QStringLiteral(ROTULIM_ETIQUETAS), {"--ref", "A1", "--pdf", pdf, "--json"});
    QVERIFY(comando.waitForFinished(60000));
    QVERIFY2(comando.exitStatus() == QProcess::NormalExit && comando.exitCode() == 0,
             comando.readAllStandardError().constData());
    // The JSON output must report one issued number for the record.
    QVERIFY2(comando.readAllStandardOutput().contains("\"numerosEmitidos\":1"), "no number issued");
    QVERIFY(QFileInfo(pdf).size() > 0);

    QCOMPARE(janela.processo.state(), QProcess::Running);
    // The window must still have the file open after the command has finished with it.
    QVERIFY(abertoNaJanela());
    FbConnection fb;
    fb.open(banco->settings());
    // With the embedded engine the attachment runs inside the window's own process, so a count
    // above zero for its pid means the window is still attached.
    FbResultSet rs = fb.query(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SERVER_PID = ?"),
                              {qint64(janela.processo.processId())});
    QVERIFY(rs.next());
    QVERIFY2(rs.value(0).toInt() > 0, "the window's attachment is gone");
    rs.close();
    fb.close();
    QVERIFY2(janela.primeiroErro(0).isEmpty(), "the window reported an error");
    // Also ends the window, which would otherwise outlive the test.
    QVERIFY2(janela.terminar(10000), "SIGTERM did not end the program");
}

ROTULIM_TESTE_GUI(TesteExecutavel)
#include "TesteExecutavel.moc"
