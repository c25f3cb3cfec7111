#include "data/AtualizadorBanco.h"
#include "data/Configuracao.h"
#include "data/Credenciais.h"
#include "data/FbConnection.h"
#include "data/FbError.h"
#include "data/Tdm.h"
#include "fixtures/BancoTeste.h"
#include "fixtures/ExecucaoPrograma.h"
#include "fixtures/ServidorTeste.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Resultado = ExecucaoPrograma;

// rotulim-db with its own home: settings in <raiz>/config, data in <raiz>/dados.
Resultado rodar(const QTemporaryDir& raiz, const QStringList& argumentos)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("HOME"), raiz.path());
    ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), raiz.path() + QStringLiteral("/config"));
    ambiente.insert(QStringLiteral("XDG_DATA_HOME"), raiz.path() + QStringLiteral("/dados"));
    return ExecucaoPrograma::rodar(QStringLiteral(ROTULIM_DB), argumentos, 60000, ambiente, raiz.path());
}

QByteArray conteudo(const QString& caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

bool gravar(const QString& caminho, const QByteArray& texto)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::WriteOnly) && arquivo.write(texto) == texto.size();
}

// The value of the last "CHAVE=valor" line of a text.
QString valorDe(const QString& texto, const QString& chave)
{
    QString valor;
    for (const QString& linha : texto.split(QLatin1Char('\n')))
        if (linha.startsWith(chave + QLatin1Char('=')))
            valor = linha.mid(chave.size() + 1).trimmed();
    return valor;
}

// The last line of the conf that sets the key, comments left out.
QString linhaAtiva(const QString& conf, const QString& chave)
{
    QString achada;
    for (const QString& linha : conf.split(QLatin1Char('\n')))
        if (linha.trimmed().startsWith(chave, Qt::CaseInsensitive) && linha.contains(QLatin1Char('=')))
            achada = linha.simplified();
    return achada;
}

// A connection as SYSDBA to a database of the test server.
FbConnectionSettings comoSysdba(const QString& arquivo)
{
    FbConnectionSettings s;
    s.libraryFile = bibliotecaFirebird();
    s.database = ServidorTeste::endereco() + QLatin1Char(':') + arquivo;
    s.password = ServidorTeste::senha();
    return s;
}

// Users are global to the server: the test's own is dropped whatever happens.
struct UsuarioDoTeste
{
    QString nome = QStringLiteral("ROTULIM_T%1").arg(QCoreApplication::applicationPid());
    QString banco;
    ~UsuarioDoTeste()
    {
        if (banco.isEmpty())
            return;
        try {
            FbConnection fb;
            fb.open(comoSysdba(banco));
            fb.execute(QStringLiteral("DROP USER %1 USING PLUGIN Srp").arg(nome));
        } catch (const FbError&) {
        }
    }
};

mode_t modo(const QString& caminho)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(caminho).constData(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// The file's "immutable" flag: not even root may replace it (false when the file system or the process
// may not set it).
bool imutavel(const QString& caminho, bool ligado)
{
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    int atributos = 0;
    bool feito = ::ioctl(fd, FS_IOC_GETFLAGS, &atributos) == 0;
    atributos = ligado ? (atributos | FS_IMMUTABLE_FL) : (atributos & ~FS_IMMUTABLE_FL);
    feito = feito && ::ioctl(fd, FS_IOC_SETFLAGS, &atributos) == 0;
    ::close(fd);
    return feito;
}

// The shop's user logs in with the password and reads a table.
bool entraComo(const QString& usuario, const QString& senha, const QString& banco)
{
    FbConnectionSettings s = comoSysdba(banco);
    s.user = usuario;
    s.password = senha;
    try {
        FbConnection fb;
        fb.open(s);
        FbResultSet rs = fb.query(QStringLiteral("SELECT COUNT(*) FROM ETQ"));
        return rs.next();
    } catch (const FbError&) {
        return false;
    }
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
    void servidorPrepararConfigurarEUsar();
    void servidorPrepararSemOndeGravar_data();
    void servidorPrepararSemOndeGravar();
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

// The shop's server set up by the tool, a computer configured from what it printed, and the program's
// own connection as the shop's user: its ordinary work goes through, anything else is refused. Then a
// second run keeps the database, and a database whose structure falls behind is upgraded by
// "servidor atualizar" after the program said so.
void TesteRotulimDb::servidorPrepararConfigurarEUsar()
{
    EXIGIR_SERVIDOR_FIREBIRD();
    QTemporaryDir raiz;
    QTemporaryDir pastaBancos;
    const QString bancos = pastaBancos.path();
    ::chmod(QFile::encodeName(bancos).constData(), 0777); // the server's own user creates the file
    const QString banco = bancos + QStringLiteral("/loja.fdb");
    UsuarioDoTeste usuario;
    usuario.banco = banco;

    // Debian's SYSDBA.password format, and a server configuration that allows clear connections.
    const QString senhaSysdba = raiz.path() + QStringLiteral("/SYSDBA.password");
    QVERIFY(gravar(senhaSysdba, "# Password for firebird SYSDBA user\nISC_USER=sysdba\nISC_PASSWORD=\"" +
                                    ServidorTeste::senha().toUtf8() + "\"\n"));
    const QString conf = raiz.path() + QStringLiteral("/firebird.conf");
    const QByteArray confAntes = "#WireCrypt = Enabled\nRemoteBindAddress = localhost\nWireCrypt = Disabled\n"
                                 "AuthServer = Legacy_Auth, Srp\nUdfAccess = None\n";
    QVERIFY(gravar(conf, confAntes));
    const QString saida = raiz.path() + QStringLiteral("/rotulim-servidor.txt");
    const QStringList preparar = {QStringLiteral("servidor"),        QStringLiteral("preparar"),
                                  QStringLiteral("--servidor"),      ServidorTeste::endereco(),
                                  QStringLiteral("--banco"),         banco,
                                  QStringLiteral("--usuario"),       usuario.nome.toLower(),
                                  QStringLiteral("--senha-sysdba"),  senhaSysdba,
                                  QStringLiteral("--firebird-conf"), conf,
                                  QStringLiteral("--saida"),         saida};
    Resultado r = rodar(raiz, preparar);
    QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erros));

    // The conf demands encryption and SRP, a copy of it as it was is kept, and a restart is asked for.
    const QString confDepois = QString::fromUtf8(conteudo(conf));
    QCOMPARE(linhaAtiva(confDepois, QStringLiteral("WireCrypt")), QStringLiteral("WireCrypt = Required"));
    QCOMPARE(linhaAtiva(confDepois, QStringLiteral("AuthServer")),
             QStringLiteral("AuthServer = Srp256, Srp"));
    const QStringList copias = QDir(raiz.path()).entryList({QStringLiteral("firebird.conf.antes-rotulim-*")});
    QCOMPARE(copias.size(), 1);
    QCOMPARE(conteudo(raiz.filePath(copias.first())), confAntes);
    QVERIFY2(r.saida.contains(QLatin1String("REINICIE")), qPrintable(r.saida));

    // The shop user's password is only in the root's file; SYSDBA's is nowhere.
    QCOMPARE(modo(saida), mode_t(0600));
    const QString arquivoSaida = QString::fromUtf8(conteudo(saida));
    const QString senhaLoja = valorDe(arquivoSaida, QStringLiteral("SENHA_BANCO"));
    QVERIFY2(senhaLoja.size() >= 32, qPrintable(arquivoSaida));
    QCOMPARE(valorDe(arquivoSaida, QStringLiteral("USUARIO_BANCO")), usuario.nome);
    QCOMPARE(valorDe(arquivoSaida, QStringLiteral("PATH_BASE")),
             ServidorTeste::endereco() + QLatin1Char(':') + banco);
    QCOMPARE(valorDe(arquivoSaida, QStringLiteral("CONEXAO")), QStringLiteral("Servidor"));
    for (const QString& texto : {r.saida, r.erros, arquivoSaida})
        QVERIFY(!texto.contains(ServidorTeste::senha()));
    QVERIFY(!r.saida.contains(senhaLoja) && !r.erros.contains(senhaLoja));
    QVERIFY2(r.saida.contains(QStringLiteral("rotulim-db configurar --servidor %1 --banco %2")
                                  .arg(ServidorTeste::endereco(), banco)),
             qPrintable(r.saida));

    // A computer of the shop that used a local database, configured with the file as the printed command
    // says: the database and the user change, the rest of its settings stays.
    QTemporaryDir computador;
    QCOMPARE(rodar(computador, {QStringLiteral("configurar")}).codigo, 0);
    const QString pasta = computador.path() + QStringLiteral("/config/rotulim");
    const QString chaveAntes = Credenciais::ler(pasta).chaveAplicacao;
    r = rodar(computador,
              {QStringLiteral("configurar"), QStringLiteral("--servidor"), ServidorTeste::endereco(),
               QStringLiteral("--banco"), banco, QStringLiteral("--senha-arquivo"), saida});
    QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erros));
    QVERIFY(!r.saida.contains(senhaLoja));
    const Configuracao configuracao = Configuracao::ler(pasta + QStringLiteral("/rotulim.ini"));
    QCOMPARE(configuracao.pathBase, ServidorTeste::endereco() + QLatin1Char(':') + banco);
    QVERIFY(!configuracao.conexaoLocal());
    QCOMPARE(modo(pasta + QStringLiteral("/credentials.ini")), mode_t(0600));
    const Credenciais credenciais = Credenciais::ler(pasta);
    QCOMPARE(credenciais.usuario(), usuario.nome);
    QCOMPARE(credenciais.senhaBanco, senhaLoja);
    QCOMPARE(credenciais.chaveAplicacao, chaveAntes);
    QCOMPARE(configuracao.urlBaseApi, QStringLiteral("https://127.0.0.1:8443"));

    // The program's own connection, as at start: the ordinary work goes through.
    Tdm dm;
    dm.abrirConexao(configuracao, credenciais);
    QVERIFY(AtualizadorBanco::AtualizarBancoIfNeeded(dm.FB).isEmpty());
    FbConnection& fb = dm.FB;
    const qint64 id = fb.nextGeneratorValue(QStringLiteral("GEN_ETQ"));
    fb.execute(QStringLiteral("INSERT INTO ETQ (ID, REF, COR) VALUES (?, 'R-PRIV', 'AZUL')"), {id});
    fb.execute(QStringLiteral("UPDATE ETQ SET QTD_ETQ = 3 WHERE ID = ?"), {id});
    fb.startTransaction();
    FbResultSet base = fb.query(QStringLiteral("SELECT COD_BARRAS FROM TBLCONFIG WHERE ID = 1 WITH LOCK"));
    QVERIFY(base.next());
    base.close();
    fb.execute(
        QStringLiteral("INSERT INTO COD_BARRAS (ID, REF, TAMANHO, COR, COD_BARRAS) VALUES (?, 'R-PRIV', "
                       "'38', 'AZUL', '2000000000017')"),
        {fb.nextGeneratorValue(QStringLiteral("GEN_CODBARRAS"))});
    fb.execute(QStringLiteral("UPDATE TBLCONFIG SET COD_BARRAS = '200000000002' WHERE ID = 1"));
    fb.commit();
    const qint64 removido = fb.nextGeneratorValue(QStringLiteral("GEN_ETQ"));
    fb.execute(QStringLiteral("INSERT INTO ETQ (ID, REF) VALUES (?, 'R-APAGAR')"), {removido});
    QCOMPARE(fb.execute(QStringLiteral("DELETE FROM ETQ WHERE ID = ?"), {removido}), 1);

    // Nothing else: no change to the structure, no rights to hand on.
    for (const char* sql : {"CREATE TABLE INVASORA (A INTEGER)", "ALTER TABLE ETQ ADD INVASORA INTEGER",
                            "DROP TABLE COD_BARRAS", "CREATE SEQUENCE GEN_INVASOR",
                            "ALTER SEQUENCE GEN_ETQ RESTART WITH 0", "CREATE INDEX IDX_INVASOR ON ETQ (REF)",
                            "GRANT SELECT ON ETQ TO PUBLIC", "CREATE USER INVASOR PASSWORD 'x'"}) {
        try {
            fb.execute(QString::fromLatin1(sql));
            QFAIL(qPrintable(QStringLiteral("the shop's user could run: %1").arg(QLatin1String(sql))));
        } catch (const FbError&) {
        }
    }
    // No rights in another database of the same server, and no new databases.
    const std::unique_ptr<BancoTeste> outro = BancoTeste::noServidor();
    FbConnectionSettings noOutro = fb.settings();
    noOutro.database = outro->settings().database;
    FbConnection intruso;
    try {
        intruso.open(noOutro);
        FbResultSet rs = intruso.query(QStringLiteral("SELECT COUNT(*) FROM TBLCONFIG"));
        rs.next();
        QFAIL("the shop's user read a table of another database");
    } catch (const FbError&) {
    }
    FbConnectionSettings novo = fb.settings();
    novo.database = ServidorTeste::endereco() + QLatin1Char(':') + bancos + QStringLiteral("/novo.fdb");
    QVERIFY_THROWS_EXCEPTION(FbError, FbConnection::createDatabase(novo));
    QVERIFY(!QFile::exists(bancos + QStringLiteral("/novo.fdb")));
    {
        FbConnection sysdba;
        sysdba.open(comoSysdba(banco));
        FbResultSet rs = sysdba.query(
            QStringLiteral("SELECT SEC$ADMIN FROM SEC$USERS WHERE SEC$USER_NAME = ? AND SEC$PLUGIN = 'Srp'"),
            {usuario.nome});
        QVERIFY(rs.next());
        QCOMPARE(rs.value(0).toBool(), false);
    }
    dm.FB.close();

    // Run again: the database and its records stay; a structure that fell behind (a column of a newer
    // version missing) is reported by the program and upgraded by "servidor atualizar".
    r = rodar(raiz, preparar);
    QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erros));
    QVERIFY2(r.saida.contains(QStringLiteral("já existe")), qPrintable(r.saida));
    // The conf already demands what is needed: left alone, no second copy.
    QCOMPARE(QDir(raiz.path()).entryList({QStringLiteral("firebird.conf.antes-rotulim-*")}), copias);
    QCOMPARE(QString::fromUtf8(conteudo(conf)), confDepois);
    const QString senhaNova = valorDe(QString::fromUtf8(conteudo(saida)), QStringLiteral("SENHA_BANCO"));
    QVERIFY(senhaNova != senhaLoja);
    Credenciais novas = credenciais;
    novas.senhaBanco = senhaNova;
    {
        FbConnection sysdba;
        sysdba.open(comoSysdba(banco));
        FbResultSet rs = sysdba.query(QStringLiteral("SELECT COUNT(*) FROM ETQ WHERE REF = 'R-PRIV'"));
        QVERIFY(rs.next());
        QCOMPARE(rs.value(0).toInt(), 1);
        rs.close();
        sysdba.execute(QStringLiteral("ALTER TABLE ETQ DROP PRECO"));
    }
    dm.abrirConexao(configuracao, novas);
    try {
        AtualizadorBanco::AtualizarBancoIfNeeded(dm.FB);
        QFAIL("the shop's user changed the structure");
    } catch (const FbError& e) {
        QVERIFY2(e.explicacao().contains(QLatin1String("rotulim-db servidor atualizar")) &&
                     e.explicacao().contains(QLatin1String("ETQ.PRECO")),
                 qPrintable(e.textoParaUsuario()));
    }
    dm.FB.close();
    r = rodar(raiz, {QStringLiteral("servidor"), QStringLiteral("atualizar"), QStringLiteral("--servidor"),
                     ServidorTeste::endereco(), QStringLiteral("--banco"), banco, QStringLiteral("--usuario"),
                     usuario.nome, QStringLiteral("--senha-sysdba"), senhaSysdba});
    QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erros));
    QVERIFY2(r.saida.contains(QLatin1String("ADD PRECO")), qPrintable(r.saida));
    dm.abrirConexao(configuracao, novas);
    QVERIFY(AtualizadorBanco::AtualizarBancoIfNeeded(dm.FB).isEmpty());
    fb.execute(QStringLiteral("UPDATE ETQ SET PRECO = 12.5 WHERE REF = 'R-PRIV'"));
    dm.FB.close();
}

void TesteRotulimDb::servidorPrepararSemOndeGravar_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensagem"); // %1: the temporary folder of the run
    QTest::addColumn<bool>("senhaTrocada");
    QTest::newRow("pasta que não existe") << "faltando"
                                          << "não foi possível gravar %1/nao/existe/rotulim-servidor.txt: a "
                                             "pasta %1/nao/existe não existe. Nada "
                                             "foi mudado no servidor."
                                          << false;
    QTest::newRow("uma pasta") << "pasta"
                               << "--saida %1/pasta é uma pasta: dê o caminho de um arquivo (por exemplo "
                                  "%1/pasta/rotulim-servidor.txt). Nada foi mudado no servidor."
                               << false;
    // The file can be written beside but not put in place: the password has already changed then.
    QTest::newRow("arquivo que não pode ser substituído")
        << "imutavel"
        << "não foi possível gravar %1/rotulim-servidor.txt: Operation not permitted" << true;
}

// "servidor preparar" run again where its file cannot go: either nothing changes (the computers keep
// the password they have) or, when the file fails only after the password changed, the new password is
// shown once with what to do. Nobody is locked out without being told.
void TesteRotulimDb::servidorPrepararSemOndeGravar()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensagem);
    QFETCH(bool, senhaTrocada);
    EXIGIR_SERVIDOR_FIREBIRD();
    QTemporaryDir raiz;
    QTemporaryDir pastaBancos;
    ::chmod(QFile::encodeName(pastaBancos.path()).constData(),
            0777); // the server's own user creates the file
    const QString banco = pastaBancos.path() + QStringLiteral("/loja.fdb");
    UsuarioDoTeste usuario;
    usuario.banco = banco;
    const QString senhaSysdba = raiz.path() + QStringLiteral("/SYSDBA.password");
    QVERIFY(
        gravar(senhaSysdba, "ISC_USER=sysdba\nISC_PASSWORD=\"" + ServidorTeste::senha().toUtf8() + "\"\n"));
    const QString conf = raiz.path() + QStringLiteral("/firebird.conf");
    QVERIFY(gravar(conf, "WireCrypt = Required\nAuthServer = Srp256, Srp\n"));
    auto preparar = [&](const QString& saida) {
        return rodar(raiz, {QStringLiteral("servidor"), QStringLiteral("preparar"),
                            QStringLiteral("--servidor"), ServidorTeste::endereco(),
                            QStringLiteral("--banco"), banco, QStringLiteral("--usuario"), usuario.nome,
                            QStringLiteral("--senha-sysdba"), senhaSysdba, QStringLiteral("--firebird-conf"),
                            conf, QStringLiteral("--saida"), saida});
    };
    // The shop as it runs: prepared once, its computers configured with the password of the file.
    const QString saida = raiz.path() + QStringLiteral("/rotulim-servidor.txt");
    Resultado r = preparar(saida);
    QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erros));
    const QByteArray arquivoAntes = conteudo(saida);
    const QString senhaDosComputadores =
        valorDe(QString::fromUtf8(arquivoAntes), QStringLiteral("SENHA_BANCO"));
    QVERIFY(entraComo(usuario.nome, senhaDosComputadores, banco));

    QString outraSaida = saida;
    if (caso == QLatin1String("faltando")) {
        outraSaida = raiz.path() + QStringLiteral("/nao/existe/rotulim-servidor.txt");
    } else if (caso == QLatin1String("pasta")) {
        outraSaida = raiz.path() + QStringLiteral("/pasta");
        QVERIFY(QDir().mkpath(outraSaida));
    } else if (!imutavel(saida, true)) {
        QSKIP("this file system (or process) cannot make a file immutable");
    }
    const QStringList arquivos =
        QDir(raiz.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    r = preparar(outraSaida);
    if (caso == QLatin1String("imutavel"))
        QVERIFY(imutavel(saida, false));

    QCOMPARE(r.codigo, 1);
    // Nothing left beside: no temporary file with a password in it.
    QCOMPARE(QDir(raiz.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), arquivos);
    QCOMPARE(conteudo(saida), arquivoAntes);
    const QString senhaMostrada = valorDe(r.saida, QStringLiteral("SENHA_BANCO"));
    if (!senhaTrocada) {
        // The computers go on with the password they have.
        QVERIFY(entraComo(usuario.nome, senhaDosComputadores, banco));
        QVERIFY2(!r.saida.contains(QLatin1String("senha nova")) && senhaMostrada.isEmpty(),
                 qPrintable(r.saida));
    } else {
        // Shown once, with what to do; it is the one the server now takes.
        QVERIFY2(senhaMostrada.size() >= 32 && r.saida.count(senhaMostrada) == 1, qPrintable(r.saida));
        QVERIFY(entraComo(usuario.nome, senhaMostrada, banco));
        QVERIFY(!entraComo(usuario.nome, senhaDosComputadores, banco));
        QVERIFY2(
            r.saida.contains(QStringLiteral("ATENÇÃO: o usuário %1 já recebeu uma senha nova no servidor, "
                                            "mas ela não foi gravada em %2")
                                 .arg(usuario.nome, saida)) &&
                r.saida.contains(QLatin1String("com um --saida que possa ser gravado")),
            qPrintable(r.saida));
    }
    QVERIFY2(r.erros.contains(mensagem.arg(raiz.path())), qPrintable(r.erros));
}

QTEST_GUILESS_MAIN(TesteRotulimDb)
#include "tst_rotulimdb.moc"
