// rotulim.ini, credentials.ini, and the connection they describe.

#include "data/Configuracao.h"
#include "data/Credenciais.h"
#include "data/ErroConfiguracao.h"
#include "data/FbError.h"
#include "data/Tdm.h"
#include "fixtures/BancoTeste.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {
// Writes the bytes over any earlier content and, only when a non-empty permission set is given,
// applies it afterwards; an empty set leaves the mode the file was created with. A failing QVERIFY
// here returns from this helper alone, so the calling test records the failure and goes on.
void escrever(const QString& caminho, const QByteArray& conteudo, QFile::Permissions permissoes = {})
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
    f.close();
    if (permissoes)
        QVERIFY(f.setPermissions(permissoes));
}
} // namespace

// Each private slot runs as one test case, and a slot ending in _data supplies the rows that the
// slot of the same name reads with QFETCH.
class TstConfiguracao : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pastaSegueXdg()
    {
        // With XDG_CONFIG_HOME set, the file is expected under it in a rotulim folder. Once it is
        // unset, pasta() is expected to fall back to .config/rotulim, and later tests do not
        // inherit the variable.
        qputenv("XDG_CONFIG_HOME", "/tmp/cfg-x");
        QCOMPARE(Configuracao::arquivo(), QStringLiteral("/tmp/cfg-x/rotulim/rotulim.ini"));
        qunsetenv("XDG_CONFIG_HOME");
        QVERIFY(Configuracao::pasta().endsWith(QLatin1String("/.config/rotulim")));
    }

    void chaves_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("pathBase");
        QTest::addColumn<QString>("biblioteca");
        QTest::addColumn<bool>("local");
        // Key and section names match in any case, and spaces around a value are trimmed while
        // inner ones stay, as the row with "/a b.fdb" shows. Only the exact value Local makes the
        // connection local: local and LOCAL read as false. Without PATH the library is the bare
        // name libfbclient.so.2.
        QTest::newRow("completo") << QByteArray("[ROTULIM]\nPATH_BASE=/dados/rotulim.fdb\nPATH=/opt/fb/\nCONEXAO=Local\n"
                                                "MICRO=caixa1\nSERVIDOR=srv\n")
                                  << "/dados/rotulim.fdb" << "/opt/fb/libfbclient.so.2" << true;
        QTest::newRow("local minúsculo") << QByteArray("[ROTULIM]\nPATH=/opt/fb/\nCONEXAO=local\n") << ""
                                         << "/opt/fb/libfbclient.so.2" << false;
        QTest::newRow("LOCAL maiúsculo") << QByteArray("[ROTULIM]\nCONEXAO=LOCAL\n") << "" << "libfbclient.so.2" << false;
        QTest::newRow("só PATH_BASE") << QByteArray("[ROTULIM]\r\nPATH_BASE=srv:/dados/r.fdb\r\n") << "srv:/dados/r.fdb"
                                      << "libfbclient.so.2" << false;
        QTest::newRow("PATH sem barra final") << QByteArray("[ROTULIM]\nPATH=/opt/fb\nCONEXAO=Local\n") << ""
                                              << "/opt/fblibfbclient.so.2" << true;
        // Keys outside the ROTULIM section are ignored, so this row reads as if the file were
        // empty.
        QTest::newRow("outra seção") << QByteArray("[OUTRA]\nPATH_BASE=/x.fdb\nCONEXAO=Local\n") << "" << "libfbclient.so.2"
                                     << false;
        QTest::newRow("chaves sem caixa, brancos") << QByteArray("[rotulim]\n path_base = /a b.fdb \nConexao=Local\n")
                                                   << "/a b.fdb" << "libfbclient.so.2" << true;
        // The bytes E7 and E3 are not valid UTF-8 and are expected to read as ç and ã, as in
        // Windows-1252.
        QTest::newRow("Windows-1252") << QByteArray("[ROTULIM]\nPATH_BASE=/dados/configura\xE7\xE3o.fdb\n")
                                      << "/dados/configuração.fdb" << "libfbclient.so.2" << false;
        QTest::newRow("vazio") << QByteArray() << "" << "libfbclient.so.2" << false;
    }
    void chaves()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, pathBase);
        QFETCH(QString, biblioteca);
        QFETCH(bool, local);
        // Each row writes into its own temporary folder, so no row sees another's file.
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("rotulim.ini"));
        escrever(arquivo, ini);
        const Configuracao c = Configuracao::ler(arquivo);
        QCOMPARE(c.pathBase, pathBase);
        QCOMPARE(c.bibliotecaCliente(), biblioteca);
        QCOMPARE(c.conexaoLocal(), local);
    }

    // PATH is joined with the library name as written: the folder needs its trailing separator, MICRO
    // and SERVIDOR change nothing.
    void conexaoPeloArquivo_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("extras");
        QTest::addColumn<bool>("abre");
        QTest::newRow("caminho de busca") << QString() << QString() << true;
        // FB_LIB_DIR followed by a slash joins into a real library path. Without the slash, as in
        // the next row, the joined name points nowhere and opening must fail.
        QTest::newRow("pasta com barra") << QStringLiteral(FB_LIB_DIR "/") << QString() << true;
        QTest::newRow("pasta sem barra") << QStringLiteral(FB_LIB_DIR) << QString() << false;
        QTest::newRow("MICRO e SERVIDOR") << QString() << QStringLiteral("MICRO=outro\nSERVIDOR=nao-existe:3050\n") << true;
    }
    void conexaoPeloArquivo()
    {
        QFETCH(QString, path);
        QFETCH(QString, extras);
        QFETCH(bool, abre);
        auto banco = BancoTeste::embutido();
        const QString arquivo = banco->pasta() + QStringLiteral("/rotulim.ini");
        escrever(arquivo, QStringLiteral("[ROTULIM]\nPATH_BASE=%1\nPATH=%2\nCONEXAO=Local\n%3")
                              .arg(banco->arquivo(), path, extras)
                              .toUtf8());
        Tdm dm;
        if (abre) {
            // When the row expects success, the test ends once the connection is open, and the
            // refusal branch below is skipped.
            dm.abrirConexao(Configuracao::ler(arquivo), Credenciais());
            QVERIFY(dm.FB.isOpen());
            return;
        }
        try {
            dm.abrirConexao(Configuracao::ler(arquivo), Credenciais());
            QFAIL("opened with a library path that does not exist");
        } catch (const FbError& e) {
            // The error must name the joined path exactly as built, for example the folder
            // immediately followed by libfbclient.so.2 with no separator between them.
            QVERIFY2(e.message().contains(path + QStringLiteral("libfbclient.so.2")), qPrintable(e.message()));
        }
        // A refused open must leave the connection closed.
        QVERIFY(!dm.FB.isOpen());
    }

    void credenciais_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<bool>("aceito");
        // Only modes with no group or other bits are accepted. Any such bit, whether read (0640,
        // 0604) or write (0660), is refused.
        QTest::newRow("0600") << 0600 << true;
        QTest::newRow("0400") << 0400 << true;
        QTest::newRow("0640") << 0640 << false;
        QTest::newRow("0604") << 0604 << false;
        QTest::newRow("0660") << 0660 << false;
    }
    void credenciais()
    {
        QFETCH(int, modo);
        QFETCH(bool, aceito);
        QTemporaryDir pasta;
        const QString arquivo = Credenciais::arquivo(pasta.path());
        escrever(arquivo, "[CREDENCIAIS]\nSENHA_BANCO=s3gr3do-banco\nCHAVE_APLICACAO=abcdef0123\n");
        // chmod is applied directly rather than through escrever's permission argument, so each
        // row's exact octal mode reaches the file.
        QVERIFY(::chmod(QFile::encodeName(arquivo).constData(), mode_t(modo)) == 0);
        if (aceito) {
            const Credenciais c = Credenciais::ler(pasta.path());
            QCOMPARE(c.senhaBanco, QStringLiteral("s3gr3do-banco"));
            QCOMPARE(c.chaveAplicacao, QStringLiteral("abcdef0123"));
            return;
        }
        try {
            Credenciais::ler(pasta.path());
            QFAIL("a file others may read was used");
        } catch (const ErroConfiguracao& e) {
            const QString texto = QString::fromUtf8(e.what());
            // The error must name the file and the chmod 600 remedy. It must not contain any part
            // of the password or the key, which the check tests through the prefixes s3gr3do and
            // abcdef.
            QVERIFY2(texto.contains(arquivo) && texto.contains(QLatin1String("chmod 600")), e.what());
            QVERIFY(!texto.contains(QLatin1String("s3gr3do")) && !texto.contains(QLatin1String("abcdef")));
        }
    }

    void credenciaisAusentes()
    {
        QTemporaryDir pasta;
        // A missing file is not an error: it reads as an empty password and key, with the user
        // SYSDBA.
        const Credenciais semArquivo = Credenciais::ler(pasta.path());
        QVERIFY(semArquivo.senhaBanco.isEmpty() && semArquivo.chaveAplicacao.isEmpty());
        QCOMPARE(semArquivo.usuario(), QStringLiteral("SYSDBA"));
        // Owner read and write give mode 0600, so this file passes the permission check. It has no
        // SENHA_BANCO key, so the password reads empty while the key is kept.
        escrever(Credenciais::arquivo(pasta.path()), "[CREDENCIAIS]\nCHAVE_APLICACAO=k\n",
                 QFile::ReadOwner | QFile::WriteOwner);
        const Credenciais semSenha = Credenciais::ler(pasta.path());
        QVERIFY(semSenha.senhaBanco.isEmpty());
        QCOMPARE(semSenha.chaveAplicacao, QStringLiteral("k"));
        // A file of before USUARIO_BANCO existed keeps meaning SYSDBA.
        QCOMPARE(semSenha.usuario(), QStringLiteral("SYSDBA"));
    }
};

// The test main builds no graphical application, since none of these cases needs a window.
QTEST_GUILESS_MAIN(TstConfiguracao)
#include "tst_configuracao.moc"
