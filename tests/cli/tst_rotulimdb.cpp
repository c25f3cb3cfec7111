#include "data/Configuracao.h"
#include "data/Credenciais.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {

struct Resultado
{
    int codigo = -1;
    QString saida;
    QString erros;
};

// rotulim-db with its own home: settings in <raiz>/config, data in <raiz>/dados.
Resultado rodar(const QTemporaryDir& raiz, const QStringList& argumentos)
{
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("HOME"), raiz.path());
    ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), raiz.path() + QStringLiteral("/config"));
    ambiente.insert(QStringLiteral("XDG_DATA_HOME"), raiz.path() + QStringLiteral("/dados"));
    processo.setProcessEnvironment(ambiente);
    processo.setWorkingDirectory(raiz.path());
    processo.start(QStringLiteral(ROTULIM_DB), argumentos);
    if (!processo.waitForFinished(60000))
        return {};
    return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
            QString::fromUtf8(processo.readAllStandardOutput()),
            QString::fromUtf8(processo.readAllStandardError())};
}

QByteArray conteudo(const QString& caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

mode_t modo(const QString& caminho)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(caminho).constData(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

} // namespace

// "rotulim-db configurar": the first settings of an installation, as the program reads them.
class TesteRotulimDb : public QObject
{
    Q_OBJECT

private slots:
    void configurarEscreveAPrimeiraConfiguracao_data();
    void configurarEscreveAPrimeiraConfiguracao();
    void configurarNuncaSobrescreve();
    void configurarRecusaOpcoes();
};

void TesteRotulimDb::configurarEscreveAPrimeiraConfiguracao_data()
{
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<QString>("banco"); // relative to the temporary home
    QTest::newRow("banco padrão em XDG_DATA_HOME")
        << QStringList{"configurar"} << "dados/rotulim/rotulim.fdb";
    QTest::newRow("banco dado, caminho relativo") << QStringList{"configurar", "loja.fdb"} << "loja.fdb";
}

void TesteRotulimDb::configurarEscreveAPrimeiraConfiguracao()
{
    QFETCH(QStringList, argumentos);
    QFETCH(QString, banco);

    QTemporaryDir raiz;
    const Resultado r = rodar(raiz, argumentos);
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    const QString pasta = raiz.path() + QStringLiteral("/config/rotulim");
    QCOMPARE(r.saida,
             QStringLiteral("criado %1/rotulim.ini\ncriado %1/credentials.ini (modo 0600)\n").arg(pasta));

    const Configuracao configuracao = Configuracao::ler(pasta + QStringLiteral("/rotulim.ini"));
    QCOMPARE(configuracao.pathBase, raiz.path() + QLatin1Char('/') + banco);
    QVERIFY(QFileInfo(configuracao.pathBase).absoluteDir().exists()); // ready for "rotulim-db demo"
    QCOMPARE(configuracao.path, QString());
    QCOMPARE(configuracao.conexao, QStringLiteral("Local"));
    QCOMPARE(configuracao.urlBaseApi, QStringLiteral("https://127.0.0.1:8443"));

    QCOMPARE(modo(pasta + QStringLiteral("/credentials.ini")), mode_t(0600));
    const Credenciais credenciais = Credenciais::ler(pasta); // throws when others may read it
    QCOMPARE(credenciais.senhaBanco, QString());
    QVERIFY(
        QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(credenciais.chaveAplicacao).hasMatch());

    // Each installation draws its own key.
    QTemporaryDir outra;
    QCOMPARE(rodar(outra, argumentos).codigo, 0);
    QVERIFY(Credenciais::ler(outra.path() + QStringLiteral("/config/rotulim")).chaveAplicacao !=
            credenciais.chaveAplicacao);
}

// The user's own files stay as they are; only the missing one is written.
void TesteRotulimDb::configurarNuncaSobrescreve()
{
    QTemporaryDir raiz;
    const QString pasta = raiz.path() + QStringLiteral("/config/rotulim");
    QVERIFY(QDir().mkpath(pasta));
    const QByteArray ini = "[ROTULIM]\nPATH_BASE=/srv/loja.fdb\nCONEXAO=Local\n";
    {
        QFile arquivo(pasta + QStringLiteral("/rotulim.ini"));
        QVERIFY(arquivo.open(QIODevice::WriteOnly) && arquivo.write(ini) == ini.size());
    }

    Resultado r = rodar(raiz, {QStringLiteral("configurar")});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    QCOMPARE(r.saida,
             QStringLiteral("mantido %1/rotulim.ini (já existia)\ncriado %1/credentials.ini (modo 0600)\n")
                 .arg(pasta));
    QCOMPARE(conteudo(pasta + QStringLiteral("/rotulim.ini")), ini);
    const QByteArray credenciais = conteudo(pasta + QStringLiteral("/credentials.ini"));

    r = rodar(raiz, {QStringLiteral("configurar"), QStringLiteral("/outro.fdb")});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    QCOMPARE(r.saida,
             QStringLiteral("mantido %1/rotulim.ini (já existia)\nmantido %1/credentials.ini (já existia)\n")
                 .arg(pasta));
    QCOMPARE(conteudo(pasta + QStringLiteral("/rotulim.ini")), ini);
    QCOMPARE(conteudo(pasta + QStringLiteral("/credentials.ini")), credenciais);
}

void TesteRotulimDb::configurarRecusaOpcoes()
{
    QTemporaryDir raiz;
    for (const QStringList& argumentos :
         {QStringList{"configurar", "--old"}, QStringList{"configurar", "a.fdb", "b.fdb"}}) {
        const Resultado r = rodar(raiz, argumentos);
        QCOMPARE(r.codigo, 2);
        QVERIFY2(r.erros.contains(QStringLiteral("rotulim-db configurar")), qPrintable(r.erros));
    }
    QVERIFY(!QFile::exists(raiz.path() + QStringLiteral("/config/rotulim/rotulim.ini")));
}

QTEST_GUILESS_MAIN(TesteRotulimDb)
#include "tst_rotulimdb.moc"
