// Backup and restore through the services manager, embedded and through the test server, and with
// Firebird's own gbak on the other side.

#include "data/AtualizadorBanco.h"
#include "data/CopiaSeguranca.h"
#include "data/FbConnection.h"
#include "data/FbError.h"
#include "data/FbLibrary.h"
#include "fixtures/BancoTeste.h"
#include "fixtures/ConteudoBanco.h"
#include "fixtures/ServidorTeste.h"
#include "fixtures/UsuarioLoja.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>
#include <cstdio>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FbConnectionSettings servicosDe(const FbConnectionSettings& s)
{
    FbConnectionSettings servicos = s;
    servicos.database.clear();
    return servicos;
}

int gbak(const QStringList& argumentos, QString* saida = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("gbak"), argumentos);
    p.waitForFinished(60000);
    if (saida)
        *saida = QString::fromLocal8Bit(p.readAll());
    return p.exitCode();
}

// The folder as a server install has it: the server's user owns it and nobody else may enter. Only
// root can hand it over.
bool entregarAoServidor(const QString& pasta)
{
    const passwd* firebird = ::getpwnam("firebird");
    const QByteArray caminho = QFile::encodeName(pasta);
    return firebird && ::chown(caminho.constData(), firebird->pw_uid, firebird->pw_gid) == 0 &&
           ::chmod(caminho.constData(), 0770) == 0;
}

// A restore run by this test program again, in another process: "embutido" or "servidor", the
// database, the backup file.
constexpr const char* kFilho = "ROTULIM_TESTE_RESTAURAR";

struct Restauracao
{
    int codigo = -1;
    QString erro;
};

// semRoot: as the unprivileged user nobody, the way a shop runs the program. raizFirebird: the
// engine's configuration folder (FIREBIRD) for the child.
Restauracao restaurarEmOutroProcesso(const QString& modo, const QString& banco, const QString& arquivo,
                                     const QString& pastaDeTrabalho, bool semRoot,
                                     const QString& raizFirebird = QString())
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QString::fromLatin1(kFilho), QStringList{modo, banco, arquivo}.join(QLatin1Char('\n')));
    if (!raizFirebird.isEmpty())
        ambiente.insert(QStringLiteral("FIREBIRD"), raizFirebird);
    QString programa = QCoreApplication::applicationFilePath();
    QStringList argumentos;
    if (semRoot && ::geteuid() == 0) {
        // Another user: the engine folders this process made for root are not that user's.
        if (raizFirebird.isEmpty())
            ambiente.remove(QStringLiteral("FIREBIRD"));
        ambiente.remove(QStringLiteral("FIREBIRD_LOCK"));
        argumentos = {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                      QStringLiteral("--clear-groups"), programa};
        programa = QStringLiteral("setpriv");
    }
    QProcess filho;
    filho.setProcessEnvironment(ambiente);
    filho.setWorkingDirectory(pastaDeTrabalho);
    filho.start(programa, argumentos);
    filho.waitForFinished(120000);
    Restauracao r;
    r.codigo = filho.exitStatus() == QProcess::NormalExit ? filho.exitCode() : -1;
    r.erro = QString::fromUtf8(filho.readAllStandardError());
    if (filho.error() != QProcess::UnknownError)
        r.erro += filho.errorString();
    return r;
}

QStringList arquivosEm(const QString& pasta)
{
    return QDir(pasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// What a restore into a test database leaves in its folder when all went well.
const QStringList kBancoECopia{QStringLiteral("copia.fbk"), QStringLiteral("rotulim.fdb")};

// The database filled, backed up into copia.fbk and then emptied of its records, so that a restore that
// worked shows. Gives the backup's file and what it holds.
std::pair<QString, QStringList> copiarEApagar(const BancoTeste& b)
{
    ConteudoBanco::preencher(b.settings());
    const QStringList conteudo = ConteudoBanco::ler(b.settings());
    const QString arquivo = b.pasta() + QStringLiteral("/copia.fbk");
    CopiaSeguranca::fazerBackup(servicosDe(b.settings()), b.settings().database, arquivo);
    ConteudoBanco::apagar(b.settings());
    return {arquivo, conteudo};
}

} // namespace

class TstCopiaSeguranca : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste> banco(const QString& modo, CriadorBanco::Esquema esquema = CriadorBanco::Esquema::Atual)
    {
        return modo == QLatin1String("servidor") ? BancoTeste::noServidor(esquema) : BancoTeste::embutido(esquema);
    }
    void modos()
    {
        QTest::addColumn<QString>("modo");
        QTest::newRow("embutido") << QStringLiteral("embutido");
        QTest::newRow("servidor") << QStringLiteral("servidor");
    }

private Q_SLOTS:
    void nomeSugerido()
    {
        QCOMPARE(CopiaSeguranca::nomeSugerido(QDateTime(QDate(2024, 11, 5), QTime(17, 30, 12))),
                 QStringLiteral("backup_20241105_173012"));
        QCOMPARE(CopiaSeguranca::nomeSugerido(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))),
                 QStringLiteral("backup_20260102_030405"));
    }

    void arquivoLocal_data()
    {
        QTest::addColumn<QString>("banco");
        QTest::addColumn<QString>("local");
        QTest::newRow("caminho") << "/dados/r.fdb" << "/dados/r.fdb";
        QTest::newRow("localhost") << "localhost:/dados/r.fdb" << "/dados/r.fdb";
        QTest::newRow("127.0.0.1 com porta") << "127.0.0.1/3050:/dados/r.fdb" << "/dados/r.fdb";
        QTest::newRow("outro servidor") << "servidor:/dados/r.fdb" << "";
    }
    void arquivoLocal()
    {
        QFETCH(QString, banco);
        QFETCH(QString, local);
        QCOMPARE(CopiaSeguranca::arquivoLocal(banco), local);
    }

    void backupERestauracao_data() { modos(); }
    void backupERestauracao()
    {
        QFETCH(QString, modo);
        if (modo == QLatin1String("servidor"))
            EXIGIR_SERVIDOR_FIREBIRD();
        auto b = banco(modo);
        ConteudoBanco::preencher(b->settings());
        const QStringList antes = ConteudoBanco::ler(b->settings());
        const QString arquivo = b->pasta() + QStringLiteral("/copia.fbk");
        CopiaSeguranca::fazerBackup(servicosDe(b->settings()), b->settings().database, arquivo);
        QVERIFY(QFileInfo(arquivo).size() > 200000);

        {
            FbConnection fb;
            fb.open(b->settings());
            fb.execute(QStringLiteral("DELETE FROM ETQ"));
        }
        CopiaSeguranca::restaurar(servicosDe(b->settings()), b->settings().database, arquivo);
        QCOMPARE(ConteudoBanco::ler(b->settings()), antes);
    }

    // A restore killed part-way left its copy beside the database: the next restore removes the copies of
    // processes that no longer run, never one whose program still runs.
    void sobrasDeRestauracoesInterrompidas()
    {
        auto b = BancoTeste::embutido();
        const QString arquivo = b->pasta() + QStringLiteral("/copia.fbk");
        CopiaSeguranca::fazerBackup(servicosDe(b->settings()), b->arquivo(), arquivo);
        QProcess terminado;
        terminado.start(QStringLiteral("true"));
        QVERIFY(terminado.waitForStarted());
        const qint64 pidTerminado = terminado.processId();
        QVERIFY(terminado.waitForFinished());
        QProcess rodando;
        rodando.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(rodando.waitForStarted());
        const QString morta = b->arquivo() + QStringLiteral(".restaurando-%1").arg(pidTerminado);
        const QString viva = b->arquivo() + QStringLiteral(".restaurando-%1").arg(rodando.processId());
        for (const QString& copia : {morta, viva}) {
            QFile f(copia);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        }
        CopiaSeguranca::restaurar(servicosDe(b->settings()), b->arquivo(), arquivo);
        QVERIFY(!QFile::exists(morta));
        QVERIFY(QFile::exists(viva));
        rodando.kill();
        rodando.waitForFinished();
    }

    // A file that is not a backup, or one cut short: the server's message, and the database as it was.
    void restauracaoQueFalha_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<bool>("truncado");
        QTest::newRow("embutido, não é backup") << "embutido" << false;
        QTest::newRow("embutido, truncado") << "embutido" << true;
        QTest::newRow("servidor, truncado") << "servidor" << true;
    }
    void restauracaoQueFalha()
    {
        QFETCH(QString, modo);
        QFETCH(bool, truncado);
        if (modo == QLatin1String("servidor"))
            EXIGIR_SERVIDOR_FIREBIRD();
        auto b = banco(modo);
        ConteudoBanco::preencher(b->settings());
        const QStringList antes = ConteudoBanco::ler(b->settings());
        const QString arquivo = b->pasta() + QStringLiteral("/ruim.fbk");
        if (truncado) {
            CopiaSeguranca::fazerBackup(servicosDe(b->settings()), b->settings().database, arquivo);
            QFile f(arquivo);
            QVERIFY(f.resize(f.size() / 2));
        } else {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("isto não é um backup do Firebird\n");
        }
        // Standard input held open by a pipe nobody writes to: the engine must not sit waiting on it.
        int cano[2];
        QVERIFY(::pipe(cano) == 0);
        ::dup2(cano[0], STDIN_FILENO);
        try {
            CopiaSeguranca::restaurar(servicosDe(b->settings()), b->settings().database, arquivo);
            ::close(cano[1]);
            QFAIL("a damaged backup was restored");
        } catch (const FbError& e) {
            QVERIFY(!e.message().isEmpty());
            if (truncado) {
                // The Portuguese sentence first, naming the file and where the engine stopped; its own
                // last line as the detail.
                QVERIFY2(e.explicacao().startsWith(
                             QStringLiteral("A restauração não terminou: o arquivo de backup %1 está incompleto "
                                            "ou danificado")
                                 .arg(arquivo)),
                         qPrintable(e.explicacao()));
                const QRegularExpression tabela(QStringLiteral("restoring data for table (\\S+)"));
                if (const auto m = tabela.match(e.message()); m.hasMatch())
                    QVERIFY2(e.explicacao().contains(
                                 QStringLiteral("(parou ao restaurar os dados da tabela %1)").arg(m.captured(1))),
                             qPrintable(e.explicacao()));
                QVERIFY(e.textoParaUsuario().endsWith(QStringLiteral("Detalhe técnico: ") + e.message()));
            }
        }
        ::close(cano[1]);
        ::close(cano[0]);
        QCOMPARE(ConteudoBanco::ler(b->settings()), antes);
        QCOMPARE(QDir(b->pasta()).entryList({QStringLiteral("*.restaurando-*")}), QStringList());
    }

    void backupAntigoSobeDeVersao()
    {
        auto antigo = BancoTeste::embutido(CriadorBanco::Esquema::Antigo);
        const QString arquivo = antigo->pasta() + QStringLiteral("/antigo.fbk");
        CopiaSeguranca::fazerBackup(servicosDe(antigo->settings()), antigo->settings().database, arquivo);
        auto atual = BancoTeste::embutido();
        CopiaSeguranca::restaurar(servicosDe(atual->settings()), atual->settings().database, arquivo);
        FbConnection fb;
        fb.open(atual->settings());
        AtualizadorBanco::AtualizarBancoIfNeeded(fb);
        FbResultSet rs = fb.query(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'ETQ'"));
        rs.next();
        QCOMPARE(rs.value(0).toInt(), 70);
    }

    // Our backups restore with gbak, and gbak's backups restore here.
    void compativelComGbak()
    {
        auto b = BancoTeste::embutido();
        ConteudoBanco::preencher(b->settings());
        const QStringList antes = ConteudoBanco::ler(b->settings());
        const QString nosso = b->pasta() + QStringLiteral("/nosso.fbk");
        CopiaSeguranca::fazerBackup(servicosDe(b->settings()), b->settings().database, nosso);
        const QString pelaGbak = b->pasta() + QStringLiteral("/pela-gbak.fdb");
        QString saida;
        QCOMPARE(gbak({QStringLiteral("-c"), nosso, pelaGbak}, &saida), 0);
        FbConnectionSettings restaurado = b->settings();
        restaurado.database = pelaGbak;
        QCOMPARE(ConteudoBanco::ler(restaurado), antes);

        const QString daGbak = b->pasta() + QStringLiteral("/da-gbak.fbk");
        QCOMPARE(gbak({QStringLiteral("-b"), pelaGbak, daGbak}, &saida), 0);
        auto outro = BancoTeste::embutido();
        CopiaSeguranca::restaurar(servicosDe(outro->settings()), outro->settings().database, daGbak);
        QCOMPARE(ConteudoBanco::ler(outro->settings()), antes);
    }

    // A server install: the database's folder belongs to the server's user (0770), and the program runs
    // as another user, who cannot even look into it. The restore goes through the server from end to end
    // and leaves nothing behind.
    void restauracaoPeloServidorNaPastaDoServidor()
    {
        EXIGIR_SERVIDOR_FIREBIRD();
        if (::geteuid() != 0)
            QSKIP("handing the folder to the server's user needs root");
        auto b = BancoTeste::noServidor();
        QVERIFY(entregarAoServidor(b->pasta()));
        const auto [arquivo, antes] = copiarEApagar(*b);

        const Restauracao r = restaurarEmOutroProcesso(QStringLiteral("servidor"), b->settings().database,
                                                       arquivo, QDir::tempPath(), true);

        QVERIFY2(r.codigo == 0, qPrintable(r.erro));
        QCOMPARE(ConteudoBanco::ler(b->settings()), antes);
        QCOMPARE(arquivosEm(b->pasta()), kBancoECopia);
    }

    // Another client has the database open: the server refuses to replace it, and the database and its
    // folder stay exactly as they were.
    void restauracaoComOutroClienteRecusada()
    {
        EXIGIR_SERVIDOR_FIREBIRD();
        auto b = BancoTeste::noServidor();
        if (::geteuid() == 0)
            QVERIFY(entregarAoServidor(b->pasta()));
        const QString arquivo = copiarEApagar(*b).first;
        const QStringList antes = ConteudoBanco::ler(b->settings());

        FbConnection outroCliente;
        outroCliente.open(b->settings());
        try {
            CopiaSeguranca::restaurar(servicosDe(b->settings()), b->settings().database, arquivo);
            QFAIL("a database other clients have open was replaced");
        } catch (const FbError& e) {
            QVERIFY2(e.message().contains(QLatin1String("database might be in use")),
                     qPrintable(e.message()));
        }
        outroCliente.close();

        QCOMPARE(ConteudoBanco::ler(b->settings()), antes);
        QCOMPARE(arquivosEm(b->pasta()), kBancoECopia);
    }

    // A computer of the shop connects as the shop's user, which the server lets neither back up nor
    // restore: the program says where both are done, before it touches anything.
    void usuarioDaLojaEncaminhadoAoServidor()
    {
        EXIGIR_SERVIDOR_FIREBIRD();
        auto b = BancoTeste::noServidor();
        const QString arquivo = copiarEApagar(*b).first;
        const UsuarioLoja usuario(b->settings());
        const FbConnectionSettings comoLoja = usuario.conexao(b->settings());
        const QStringList antes = ConteudoBanco::ler(b->settings());
        QDateTime criacaoAntes;
        {
            FbConnection fb;
            fb.open(comoLoja);
            criacaoAntes = CopiaSeguranca::criacao(fb);
        }

        try {
            CopiaSeguranca::fazerBackup(servicosDe(comoLoja), comoLoja.database, b->pasta() + "/outra.fbk");
            QFAIL("the shop's user made a backup through the server");
        } catch (const FbError& e) {
            QVERIFY2(e.explicacao().contains(QLatin1String("rotulim-db servidor copiar")),
                     qPrintable(e.textoParaUsuario()));
        }
        try {
            CopiaSeguranca::restaurar(servicosDe(comoLoja), comoLoja.database, arquivo);
            QFAIL("the shop's user restored through the server");
        } catch (const FbError& e) {
            QVERIFY2(e.explicacao().contains(QLatin1String("rotulim-db servidor restaurar")),
                     qPrintable(e.textoParaUsuario()));
        }

        QCOMPARE(ConteudoBanco::ler(b->settings()), antes);
        FbConnection fb;
        fb.open(comoLoja);
        QCOMPARE(CopiaSeguranca::criacao(fb), criacaoAntes);
        fb.close();
        QCOMPARE(arquivosEm(b->pasta()), kBancoECopia);
    }

    // An alias of the engine's databases.conf: the restore lands in the file the alias names, not in a
    // file of that name in the program's current folder.
    void restauracaoPorAlias()
    {
        auto b = BancoTeste::embutido();
        const auto [arquivo, antes] = copiarEApagar(*b);

        // The engine's own configuration, with databases.conf naming the test database.
        QTemporaryDir raiz;
        const QString raizDoMotor = FbLibrary::load(bibliotecaFirebird()).pastaRaiz();
        for (const QString& nome : arquivosEm(raizDoMotor))
            if (nome != QLatin1String("databases.conf"))
                QVERIFY(QFile::link(raizDoMotor + QLatin1Char('/') + nome, raiz.filePath(nome)));
        QFile aliases(raiz.filePath(QStringLiteral("databases.conf")));
        QVERIFY(aliases.open(QIODevice::WriteOnly));
        aliases.write("rotulim_teste = " + QFile::encodeName(b->arquivo()) + "\n");
        aliases.close();
        QTemporaryDir pastaDoPrograma;

        const Restauracao r =
            restaurarEmOutroProcesso(QStringLiteral("embutido"), QStringLiteral("rotulim_teste"), arquivo,
                                     pastaDoPrograma.path(), false, raiz.path());

        QVERIFY2(r.codigo == 0, qPrintable(r.erro));
        QCOMPARE(ConteudoBanco::ler(b->settings()), antes);
        QCOMPARE(arquivosEm(pastaDoPrograma.path()), QStringList());
        QCOMPARE(arquivosEm(b->pasta()), kBancoECopia);
    }

    // A name that is neither a path nor an alias the engine or the server knows: nothing says where the
    // database is, so nothing is restored anywhere.
    void aliasDesconhecidoRecusado_data() { modos(); }
    void aliasDesconhecidoRecusado()
    {
        QFETCH(QString, modo);
        if (modo == QLatin1String("servidor"))
            EXIGIR_SERVIDOR_FIREBIRD();
        auto b = banco(modo);
        const QString arquivo = b->pasta() + QStringLiteral("/copia.fbk");
        CopiaSeguranca::fazerBackup(servicosDe(b->settings()), b->settings().database, arquivo);
        const QString alias = QStringLiteral("rotulim_sem_alias_%1").arg(::getpid());
        const QString nome =
            modo == QLatin1String("servidor") ? ServidorTeste::endereco() + QLatin1Char(':') + alias : alias;
        QTemporaryDir pastaDoPrograma;
        const QString anterior = QDir::currentPath();
        QVERIFY(QDir::setCurrent(pastaDoPrograma.path()));
        try {
            CopiaSeguranca::restaurar(servicosDe(b->settings()), nome, arquivo);
            QDir::setCurrent(anterior);
            QFAIL("restored into a database nobody could find");
        } catch (const FbError& e) {
            QDir::setCurrent(anterior);
            const QString recusa =
                QStringLiteral("Não foi possível abrir o banco de dados %1 para saber em que "
                               "arquivo ele está. Nada foi restaurado.\n")
                    .arg(nome);
            QVERIFY2(e.message().startsWith(recusa), qPrintable(e.message()));
        }
        QCOMPARE(arquivosEm(pastaDoPrograma.path()), QStringList());
    }
};

// The child of restaurarEmOutroProcesso.
static int restaurarNoFilho(const QString& pedido)
{
    const QStringList partes = pedido.split(QLatin1Char('\n'));
    FbConnectionSettings servicos;
    servicos.libraryFile = bibliotecaFirebird();
    servicos.embedded = partes.value(0) == QLatin1String("embutido");
    if (!servicos.embedded)
        servicos.password = ServidorTeste::senha();
    try {
        CopiaSeguranca::restaurar(servicos, partes.value(1), partes.value(2));
    } catch (const FbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kFilho))
        return restaurarNoFilho(qEnvironmentVariable(kFilho));
    TstCopiaSeguranca teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}
#include "tst_copiaseguranca.moc"
