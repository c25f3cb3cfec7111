// "rotulim-db servidor restaurar|importar", run as the shop's administrator runs them on the server
// computer, against the test server: what they leave in the server's database, and that a failure
// leaves it as it was.

#include "data/FbConnection.h"
#include "data/FbError.h"
#include "data/FbServicos.h"
#include "fixtures/BancoTeste.h"
#include "fixtures/ConteudoBanco.h"
#include "fixtures/ExecucaoPrograma.h"
#include "fixtures/ServidorTeste.h"
#include "fixtures/UsuarioLoja.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <memory>
#include <unistd.h>

namespace {

using Resultado = ExecucaoPrograma;

// Every command in this file runs through here, so each one gets the same program and the same
// 120000 argument; the returned value's codigo, saida and erros are the exit code and the two
// output streams the tests read.
Resultado rodar(const QStringList& argumentos)
{
    return ExecucaoPrograma::rodar(QStringLiteral(ROTULIM_DB), argumentos, 120000);
}

// SYSDBA's password as Debian's package keeps it in /etc/firebird/3.0/SYSDBA.password.
QString arquivoDeSenha(const QString& pasta)
{
    // The file gets Debian's name inside the test database's own folder, and its path reaches the
    // command only through --senha-sysdba.
    const QString caminho = pasta + QStringLiteral("/SYSDBA.password");
    QFile f(caminho);
    // If the file can't be opened, an empty path comes back and the caller passes it on unchanged.
    if (!f.open(QIODevice::WriteOnly))
        return {};
    // The real password goes quoted on an ISC_PASSWORD line under a comment header. This is one of
    // the layouts the arquivoDeSenhaDoSysdba rows accept, so tests that only need a working
    // password all share it.
    f.write("# Password for firebird SYSDBA user\n#\n\nISC_USER=sysdba\nISC_PASSWORD=\"" +
            ServidorTeste::senha().toUtf8() + "\"\n");
    return caminho;
}

// The options that point the command at a test database, with the password file in senhas.
QStringList opcoesServidor(const BancoTeste& b, const QString& senhas, const QString& usuario = QString())
{
    // These are the three options every servidor command here takes: the server's address, the
    // database file as the server sees it, and the password file. --usuario is added only for the
    // restores, which name the shop's user.
    QStringList o{QStringLiteral("--servidor"),     ServidorTeste::endereco(),
                  QStringLiteral("--banco"),        b.arquivo(),
                  QStringLiteral("--senha-sysdba"), senhas};
    if (!usuario.isEmpty())
        o << QStringLiteral("--usuario") << usuario;
    return o;
}

QStringList arquivosEm(const QString& pasta)
{
    // Hidden and system entries are listed too, so any dot file or leftover temporary file shows
    // up when two listings are compared. QDir sorts by name, so two listings with the same names
    // compare equal.
    return QDir(pasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// Opens a connection of its own, reads the first column of the first row only, and gives an
// invalid QVariant when the query returns no row.
QVariant valor(const FbConnectionSettings& s, const QString& sql)
{
    FbConnection fb;
    fb.open(s);
    FbResultSet rs = fb.query(sql);
    const QVariant v = rs.next() ? rs.value(0) : QVariant();
    // Closed explicitly while fb, declared before it, is still open.
    rs.close();
    return v;
}

// Turns each row into one string of its columns joined by '|', so whole tables compare as string
// lists in QCOMPARE. A blob column becomes the qHash of its bytes, so pictures compare by content
// and a failure never prints them. Row order is the query's ORDER BY.
QStringList linhas(const FbConnectionSettings& s, const QString& sql)
{
    FbConnection fb;
    fb.open(s);
    FbResultSet rs = fb.query(sql);
    QStringList todas;
    while (rs.next()) {
        QStringList campos;
        for (int i = 0; i < rs.columnCount(); ++i)
            campos << (rs.isBlob(i) ? QString::number(qHash(rs.value(i).toByteArray()))
                                    : rs.value(i).toString());
        todas << campos.join(QLatin1Char('|'));
    }
    return todas;
}

// Each call opens its own connection, so the statement runs apart from any FbConnection a test
// holds open, such as computador.
void executar(const FbConnectionSettings& s, const QString& sql, const QVariantList& parametros = {})
{
    FbConnection fb;
    fb.open(s);
    fb.execute(sql, parametros);
}

// The records, numbers and configuration a shop's database holds, for before/after comparisons.
const QString kRegistros =
    QStringLiteral("SELECT REF, COR, MODELO, IMAGEM, PRECO FROM ETQ ORDER BY REF, COR");
// Neither kRegistros nor kNumeros selects ID. Rows that end up under other IDs after an import
// therefore still compare equal to the rows they came from.
const QString kNumeros =
    QStringLiteral("SELECT REF, TAMANHO, COR, COD_BARRAS FROM COD_BARRAS ORDER BY COD_BARRAS");
// COD_BARRAS here is the base that importarBancoLocal expects to become the higher of the two
// databases' values.
const QString kConfiguracao = QStringLiteral("SELECT COD_BARRAS, LOGO, IMP_ZEBRA FROM TBLCONFIG");

// Inserts one issued number with COR fixed to 'Azul'. The caller picks the ID, so tests can make
// it clash on purpose with the other database, as ID 1 does on both sides in importarBancoLocal.
void emitir(const FbConnectionSettings& s, int id, const QString& ref, const QString& tamanho,
            const QString& numero)
{
    executar(s,
             QStringLiteral(
                 "INSERT INTO COD_BARRAS (ID, REF, TAMANHO, COR, COD_BARRAS) VALUES (?, ?, ?, 'Azul', ?)"),
             {id, ref, tamanho, numero});
}

} // namespace

// Every test calls EXIGIR_SERVIDOR_FIREBIRD after its QFETCHes. It then works on databases from
// BancoTeste: noServidor gives one on the test server, and embutido gives a local one for importar
// to read.
class TstServidorRotulimDb : public QObject
{
    Q_OBJECT

private slots:
    void arquivoDeSenhaDoSysdba_data();
    void arquivoDeSenhaDoSysdba();
    void senhaDoSysdbaRecusada_data();
    void senhaDoSysdbaRecusada();
    void restaurarPoeOBackupNoLugar_data();
    void restaurarPoeOBackupNoLugar();
    void restaurarQueFalhaNaoMudaOBanco_data();
    void restaurarQueFalhaNaoMudaOBanco();
    void importarBancoLocal_data();
    void importarBancoLocal();
    void importarRecusaRepetidos_data();
    void importarRecusaRepetidos();
    void importarComOutroComputadorEmitindo();
};

void TstServidorRotulimDb::arquivoDeSenhaDoSysdba_data()
{
    QTest::addColumn<QByteArray>("modelo"); // %1 stands for the password
    QTest::addColumn<bool>("aceito");
    QTest::newRow("Debian, entre aspas")
        << QByteArray("# comment\n\nISC_USER=sysdba\nISC_PASSWORD=\"%1\"\n") << true;
    QTest::newRow("Debian, sem aspas") << QByteArray("ISC_USER=sysdba\nISC_PASSWORD=%1\n") << true;
    QTest::newRow("a senha na primeira linha") << QByteArray("%1\n") << true;
    // The two refused rows differ: one has an ISC_PASSWORD line with nothing after '=', and the
    // other has no such line. Both must bring the same "não tem uma senha" error.
    QTest::newRow("Debian, sem a senha") << QByteArray("ISC_USER=sysdba\nISC_PASSWORD=\n") << false;
    QTest::newRow("Debian, sem a linha da senha") << QByteArray("ISC_USER=sysdba\n") << false;
}

// The SYSDBA password as Debian's package writes it (quoted once changed, unquoted when first added) or
// alone on the first line; a file without it is refused, and the password is never printed.
void TstServidorRotulimDb::arquivoDeSenhaDoSysdba()
{
    QFETCH(QByteArray, modelo);
    QFETCH(bool, aceito);
    EXIGIR_SERVIDOR_FIREBIRD();
    const auto b = BancoTeste::noServidor();
    // The file is named "senha", not SYSDBA.password, so only the --senha-sysdba path leads the
    // command to it.
    const QString senhas = b->pasta() + QStringLiteral("/senha");
    QFile f(senhas);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // QString::arg puts the server's password in place of %1. The two refused models have no %1
    // and come out unchanged.
    f.write(QString::fromUtf8(modelo).arg(ServidorTeste::senha()).toUtf8());
    f.close();
    const QString backup = b->pasta() + QStringLiteral("/loja.fbk");

    // copiar serves as the probe because its success leaves a file behind: the backup exists when
    // the password was accepted, and not otherwise.
    QStringList argumentos{QStringLiteral("servidor"), QStringLiteral("copiar"), backup};
    const Resultado r = rodar(argumentos << opcoesServidor(*b, senhas));

    // Exit code 0 means the password was accepted and 1 means it was refused.
    QCOMPARE(r.codigo, aceito ? 0 : 1);
    QCOMPARE(QFileInfo::exists(backup), aceito);
    if (!aceito)
        QVERIFY2(r.erros.contains(QStringLiteral("não tem uma senha")), qPrintable(r.erros));
    // Checked on both streams and in both outcomes, so neither an error message nor a progress
    // line may echo the password.
    QVERIFY(!(r.saida + r.erros).contains(ServidorTeste::senha()));
}

void TstServidorRotulimDb::senhaDoSysdbaRecusada_data()
{
    QTest::addColumn<QString>("comando");
    QTest::newRow("preparar") << "preparar";
    QTest::newRow("atualizar") << "atualizar";
    QTest::newRow("copiar") << "copiar";
    QTest::newRow("restaurar") << "restaurar";
    QTest::newRow("importar") << "importar";
}

// Debian's SYSDBA.password no longer holds the server's password (it was changed some other way): each
// command says, in Portuguese, which file the password came from, that the server refused it, and how to
// give SYSDBA a password again; nothing is done.
void TstServidorRotulimDb::senhaDoSysdbaRecusada()
{
    QFETCH(QString, comando);
    EXIGIR_SERVIDOR_FIREBIRD();
    const auto b = BancoTeste::noServidor();
    const QString senhas = b->pasta() + QStringLiteral("/SYSDBA.password");
    // The wrong password is built from the real one's hash, so it is unlike the real one and still
    // known to the test for the leak check at the end.
    const QByteArray errada = "senha-antiga-" + QByteArray::number(qHash(ServidorTeste::senha()));
    QFile f(senhas);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Written in the same quoted Debian layout that arquivoDeSenha uses for the right password, so
    // only the value differs.
    f.write("# Password for firebird SYSDBA user\n\nISC_USER=sysdba\nISC_PASSWORD=\"" + errada + "\"\n");
    f.close();
    const QString novo = b->pasta() + QStringLiteral("/novo.fdb");
    const QString arquivo = b->pasta() + QStringLiteral("/arquivo");
    const QString saida = b->pasta() + QStringLiteral("/rotulim-servidor.txt");
    std::unique_ptr<BancoTeste> local;

    QStringList argumentos{QStringLiteral("servidor"), comando};
    // preparar creates a database rather than using one, so it gets --banco novo plus a
    // configuration file and an output file instead of opcoesServidor.
    if (comando == QLatin1String("preparar")) {
        // A configuration of the test's own, already as the command makes it (so left as it is).
        const QString conf = b->pasta() + QStringLiteral("/firebird.conf");
        QFile c(conf);
        QVERIFY(c.open(QIODevice::WriteOnly));
        c.write("WireCrypt = Required\nAuthServer = Srp256, Srp\n");
        c.close();
        argumentos << QStringLiteral("--servidor") << ServidorTeste::endereco() << QStringLiteral("--banco")
                   << novo << QStringLiteral("--senha-sysdba") << senhas << QStringLiteral("--firebird-conf")
                   << conf << QStringLiteral("--saida") << saida;
    } else {
        // importar reads a local database, so one is made for it. atualizar takes no file, and
        // copiar and restaurar take the path arquivo.
        if (comando == QLatin1String("importar")) {
            local = BancoTeste::embutido();
            argumentos << local->arquivo();
        } else if (comando != QLatin1String("atualizar")) {
            argumentos << arquivo;
        }
        argumentos << opcoesServidor(*b, senhas);
    }
    // restaurar gets a backup file that really exists, so the refusal can't come from the file
    // being absent.
    if (comando == QLatin1String("restaurar")) {
        QFile backup(arquivo);
        QVERIFY(backup.open(QIODevice::WriteOnly));
        backup.write("um backup\n");
    }
    // The listing is taken after every file the test writes itself: the password file,
    // firebird.conf and arquivo. The final comparison therefore sees only what the command would
    // add, such as novo.fdb, the --saida file or a backup.
    const QStringList antes = arquivosEm(b->pasta());

    const Resultado r = rodar(argumentos);

    QCOMPARE(r.codigo, 1);
    // The three parts of the message are checked separately, so the wording between them may
    // change. The first part must name both the server's address and the path the password was
    // read from.
    for (const QString& parte :
         {QStringLiteral("o servidor Firebird em %1 recusou a senha do SYSDBA lida do arquivo %2")
              .arg(ServidorTeste::endereco(), senhas),
          QStringLiteral(
              "rode como root \"dpkg-reconfigure firebird3.0-server\" e digite uma senha diferente"),
          QStringLiteral("indique-o com --senha-sysdba ARQUIVO")})
        QVERIFY2(r.erros.contains(parte), qPrintable(r.erros));
    QVERIFY(!(r.saida + r.erros).contains(QString::fromUtf8(errada)));
    // The same names appear before and after, so nothing was created: not novo.fdb, not the output
    // file, not a backup.
    QCOMPARE(arquivosEm(b->pasta()), antes);
}

void TstServidorRotulimDb::restaurarPoeOBackupNoLugar_data()
{
    QTest::addColumn<bool>("conectado");
    QTest::newRow("ninguém conectado") << false;
    // This row passes --forcar so the restore goes on with a connection open.
    // restaurarQueFalhaNaoMudaOBanco has the same connection without the option, and there the
    // restore fails.
    QTest::newRow("um computador conectado, --forcar") << true;
}

// The backup (made before the shop's user existed, so without its rights) replaces the database; the
// user keeps its rights, and the database as it was stays beside, renamed, and opens.
void TstServidorRotulimDb::restaurarPoeOBackupNoLugar()
{
    QFETCH(bool, conectado);
    EXIGIR_SERVIDOR_FIREBIRD();
    const auto b = BancoTeste::noServidor();
    // arquivoDeSenha writes SYSDBA.password into the database folder, so it counts among the
    // folder's entries checked further down.
    const QString senhas = arquivoDeSenha(b->pasta());
    ConteudoBanco::preencher(b->settings());
    // Snapshot taken before the copy. The restored database must match it exactly, even though row
    // 99 is added in between.
    const QStringList copiado = linhas(b->settings(), kRegistros) + linhas(b->settings(), kConfiguracao);
    // The backup as the shop makes it on the server: root's own file, readable by root only.
    const QString backup = b->pasta() + QStringLiteral("/loja.fbk");
    QStringList copiar{QStringLiteral("servidor"), QStringLiteral("copiar"), backup};
    const Resultado c = rodar(copiar << opcoesServidor(*b, senhas));
    QVERIFY2(c.codigo == 0, qPrintable(c.erros + c.saida));
    // 0x0077 selects the group and other flags of QFileDevice::Permissions. The result is empty
    // only if neither group nor others may read, write or run the backup.
    QCOMPARE(QFileInfo(backup).permissions() & 0x0077, QFileDevice::Permissions());
    // The file belongs to the user running the test, who is the same user that ran the command.
    QCOMPARE(QFileInfo(backup).ownerId(), ::getuid());

    // Order matters here: a user created before copiar would have its rights in the backup, and
    // the test could no longer tell that restaurar gives them back.
    const UsuarioLoja usuario(b->settings());
    // Row 99 exists only after the copy. It must be absent from the restored database and present
    // in the renamed one.
    executar(b->settings(), QStringLiteral("INSERT INTO ETQ (ID, REF, COR) VALUES (99, 'DEPOIS', 'Preto')"));
    FbConnection computador;
    // computador is opened only in the connected row and stays open across the restore; the
    // restore must cut it off, which is checked below.
    if (conectado)
        computador.open(usuario.conexao(b->settings()));

    QStringList argumentos{QStringLiteral("servidor"), QStringLiteral("restaurar"), backup};
    argumentos << opcoesServidor(*b, senhas, usuario.nome());
    if (conectado)
        argumentos << QStringLiteral("--forcar");
    const Resultado r = rodar(argumentos);
    QVERIFY2(r.codigo == 0, qPrintable(r.erros + r.saida));

    QCOMPARE(linhas(b->settings(), kRegistros) + linhas(b->settings(), kConfiguracao), copiado);
    // The shop's user works on the restored database as before.
    const FbConnectionSettings comoLoja = usuario.conexao(b->settings());
    // Inserting as the shop's user, through GEN_CODBARRAS, shows that its write rights and its use
    // of the generator came back with the restore.
    executar(comoLoja, QStringLiteral("INSERT INTO COD_BARRAS (ID, REF, TAMANHO, COR, COD_BARRAS) VALUES "
                                      "(GEN_ID(GEN_CODBARRAS, 1), 'R1', '40', 'Azul', '2000000000019')"));
    // The count must leave out row 99, which was added after the copy, so ETQ holds only what the
    // backup carried.
    QCOMPARE(valor(comoLoja, QStringLiteral("SELECT COUNT(*) FROM ETQ")).toInt(), 3);
    if (conectado) {
        // A query through the connection opened before the restore must throw FbError. Reaching
        // QFAIL means that connection still reads the database that was replaced.
        try {
            FbResultSet rs = computador.query(QStringLiteral("SELECT COUNT(*) FROM ETQ"));
            rs.next();
            QFAIL("the computer still reads a database that was replaced");
        } catch (const FbError&) {
        }
    }

    // Beside it, the database as it was before the restore, still a database.
    const QStringList arquivos = arquivosEm(b->pasta());
    // The four entries are rotulim.fdb, loja.fbk, SYSDBA.password from arquivoDeSenha and the one
    // renamed copy. Any temporary file left behind would make five.
    QCOMPARE(arquivos.size(), 4);
    QVERIFY2(arquivos.contains(QStringLiteral("rotulim.fdb")) &&
                 arquivos.contains(QStringLiteral("loja.fbk")),
             qPrintable(arquivos.join(' ')));
    const QStringList anteriores = arquivos.filter(QStringLiteral("rotulim.fdb.anterior-"));
    QCOMPARE(anteriores.size(), 1);
    // The renamed file's name must be printed, so the administrator knows where the old database
    // went.
    QVERIFY2(r.saida.contains(anteriores.first()), qPrintable(r.saida));
    FbConnectionSettings anterior = b->settings();
    // Same user and password as the test's settings, with only the path changed to the renamed
    // file, written as address:path.
    anterior.database =
        ServidorTeste::endereco() + QLatin1Char(':') + b->pasta() + QLatin1Char('/') + anteriores.first();
    // Row 99 being there shows the renamed file is the database as it was right before the
    // restore, not an older copy.
    QCOMPARE(valor(anterior, QStringLiteral("SELECT REF FROM ETQ WHERE ID = 99")).toString(),
             QStringLiteral("DEPOIS"));
}

void TstServidorRotulimDb::restaurarQueFalhaNaoMudaOBanco_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensagem");
    // Each case pairs a way to fail with a piece of the error text. The two broken-file cases only
    // have to say the database was not changed, while "outro" and "conectado" must name their
    // cause.
    QTest::newRow("backup cortado ao meio") << "cortado"
                                            << "não foi alterado";
    QTest::newRow("arquivo que não é backup") << "texto"
                                              << "não foi alterado";
    QTest::newRow("backup de outro programa") << "outro"
                                              << "não é um banco do Rotulim";
    // Without --forcar, one open connection is enough to refuse. The message gives the count (1)
    // and, as checked below, the user holding it.
    QTest::newRow("computador conectado") << "conectado"
                                          << "1 conexão aberta";
}

// Whatever goes wrong, the database the shop had is where it was, as it was, with nothing left beside.
void TstServidorRotulimDb::restaurarQueFalhaNaoMudaOBanco()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensagem);
    EXIGIR_SERVIDOR_FIREBIRD();
    const auto b = BancoTeste::noServidor();
    const QString senhas = arquivoDeSenha(b->pasta());
    ConteudoBanco::preencher(b->settings());
    const QString backup = b->pasta() + QStringLiteral("/loja.fbk");
    // Services settings keep the credentials and clear the database, because FbServicos takes the
    // server address separately and is told which file to back up.
    FbConnectionSettings servicos = b->settings();
    servicos.database.clear();
    if (caso == QLatin1String("outro")) {
        // A valid backup of a database that is not a shop's.
        const auto outro = BancoTeste::noServidor();
        executar(outro->settings(), QStringLiteral("DROP TABLE TBLCONFIG"));
        FbServicos(servicos, ServidorTeste::endereco()).backup(outro->arquivo(), backup);
    } else {
        // Otherwise this is a real backup of b. For "cortado" and "texto" it is damaged next; for
        // "conectado" it stays valid, so only the connection can stop the restore.
        FbServicos(servicos, ServidorTeste::endereco()).backup(b->arquivo(), backup);
    }
    QFile arquivo(backup);
    if (caso == QLatin1String("cortado")) {
        // QFile::resize works on the closed file by name and keeps its first half; for example, a
        // 200000-byte backup keeps 100000 bytes. The start of the file is intact and the rest is
        // gone.
        QVERIFY(arquivo.resize(arquivo.size() / 2));
    } else if (caso == QLatin1String("texto")) {
        QVERIFY(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write("isto não é um backup\n");
        arquivo.close();
    }
    // Row 99 is written after the backup, so a restore that went through would lose it; the
    // snapshot below includes it.
    executar(b->settings(), QStringLiteral("INSERT INTO ETQ (ID, REF, COR) VALUES (99, 'DEPOIS', 'Preto')"));
    const QStringList antes = linhas(b->settings(), kRegistros) + linhas(b->settings(), kConfiguracao);
    // A database made anew by a restore would get a new MON$CREATION_DATE. An unchanged date shows
    // the file was never replaced, even by identical rows.
    const QDateTime criacao =
        valor(b->settings(), QStringLiteral("SELECT MON$CREATION_DATE FROM MON$DATABASE")).toDateTime();
    const QStringList arquivosAntes = arquivosEm(b->pasta());

    // The user exists in every case and --usuario is always passed, but only "conectado" opens a
    // connection as that user.
    const UsuarioLoja usuario(b->settings());
    FbConnection computador;
    if (caso == QLatin1String("conectado"))
        computador.open(usuario.conexao(b->settings()));
    QStringList argumentos{QStringLiteral("servidor"), QStringLiteral("restaurar"), backup};
    const Resultado r = rodar(argumentos << opcoesServidor(*b, senhas, usuario.nome()));

    QCOMPARE(r.codigo, 1);
    QVERIFY2(r.erros.contains(mensagem), qPrintable(r.erros));
    if (caso == QLatin1String("conectado")) {
        QVERIFY2(r.erros.contains(usuario.nome()), qPrintable(r.erros));
        // The computer goes on working.
        computador.execute(QStringLiteral("UPDATE ETQ SET MODELO = 'M' WHERE ID = 99"));
        computador.close();
        executar(b->settings(), QStringLiteral("UPDATE ETQ SET MODELO = NULL WHERE ID = 99"));
    }
    QCOMPARE(linhas(b->settings(), kRegistros) + linhas(b->settings(), kConfiguracao), antes);
    QCOMPARE(valor(b->settings(), QStringLiteral("SELECT MON$CREATION_DATE FROM MON$DATABASE")).toDateTime(),
             criacao);
    // The same names before and after, so no renamed copy and no partly restored file remain.
    QCOMPARE(arquivosEm(b->pasta()), arquivosAntes);
}

void TstServidorRotulimDb::importarBancoLocal_data()
{
    QTest::addColumn<bool>("servidorComRegistros");
    QTest::addColumn<QString>("baseServidor");
    QTest::addColumn<QString>("baseFinal");
    // The local base is set to 200000000123 below, and the final base is the higher value. Server
    // 200000000001 gives 200000000123, 200000000900 stays, and 200000000050 gives 200000000123.
    QTest::newRow("banco do servidor vazio") << false << "200000000001"
                                             << "200000000123";
    QTest::newRow("servidor com outros registros, base maior") << true << "200000000900"
                                                               << "200000000900";
    QTest::newRow("servidor com outros registros, base menor") << true << "200000000050"
                                                               << "200000000123";
}

// Every record (with its picture), every number and the configuration of the local database reach the
// server's; what the server had stays; the base is the higher one.
void TstServidorRotulimDb::importarBancoLocal()
{
    QFETCH(bool, servidorComRegistros);
    QFETCH(QString, baseServidor);
    QFETCH(QString, baseFinal);
    EXIGIR_SERVIDOR_FIREBIRD();
    const auto local = BancoTeste::embutido();
    ConteudoBanco::preencher(local->settings());
    // Row ID 2 gets a model and a price, so the columns beyond REF and COR are shown to travel
    // too.
    executar(local->settings(), QStringLiteral("UPDATE ETQ SET MODELO = 'Bota', PRECO = 129.9 WHERE ID = 2"));
    // Three local numbers with IDs 1 to 3. ID 1 clashes with the server's number in the rows with
    // records.
    emitir(local->settings(), 1, QStringLiteral("R1"), QStringLiteral("38"), QStringLiteral("2000000001209"));
    emitir(local->settings(), 2, QStringLiteral("R1"), QStringLiteral("39"), QStringLiteral("2000000001216"));
    emitir(local->settings(), 3, QStringLiteral("R2"), QStringLiteral("U"), QStringLiteral("2000000001223"));
    executar(local->settings(), QStringLiteral("UPDATE TBLCONFIG SET COD_BARRAS = '200000000123'"));
    const QStringList registrosLocais = linhas(local->settings(), kRegistros);
    const QStringList numerosLocais = linhas(local->settings(), kNumeros);

    const auto servidor = BancoTeste::noServidor();
    const QString senhas = arquivoDeSenha(servidor->pasta());
    executar(servidor->settings(), QStringLiteral("UPDATE TBLCONFIG SET COD_BARRAS = ?"), {baseServidor});
    if (servidorComRegistros) {
        // IDs the local records and numbers also use.
        executar(servidor->settings(),
                 QStringLiteral("INSERT INTO ETQ (ID, REF, COR) VALUES (1, 'OUTRA', 'Azul')"));
        // The server's number shares only its ID with a local one. Its REF and barcode differ from
        // the three issued locally, so the import must accept it beside them.
        emitir(servidor->settings(), 1, QStringLiteral("OUTRA"), QStringLiteral("40"),
               QStringLiteral("2000000000019"));
    }
    const QStringList registrosServidor = linhas(servidor->settings(), kRegistros);
    const QStringList numerosServidor = linhas(servidor->settings(), kNumeros);

    QStringList argumentos{QStringLiteral("servidor"), QStringLiteral("importar"), local->arquivo()};
    const Resultado r = rodar(argumentos << opcoesServidor(*servidor, senhas));
    QVERIFY2(r.codigo == 0, qPrintable(r.erros + r.saida));

    // The expected content is the union of both sides, sorted. Since IDs aren't selected, it holds
    // whatever IDs the import gave the rows.
    QStringList registros = registrosLocais + registrosServidor;
    QStringList numeros = numerosLocais + numerosServidor;
    registros.sort();
    numeros.sort();
    QCOMPARE(linhas(servidor->settings(), kRegistros), registros);
    QCOMPARE(linhas(servidor->settings(), kNumeros), numeros);
    QCOMPARE(valor(servidor->settings(), QStringLiteral("SELECT COD_BARRAS FROM TBLCONFIG")).toString(),
             baseFinal);
    // The logo and Zebra settings on the server must equal the local database's after the import.
    QCOMPARE(linhas(servidor->settings(), QStringLiteral("SELECT LOGO, IMP_ZEBRA FROM TBLCONFIG")),
             linhas(local->settings(), QStringLiteral("SELECT LOGO, IMP_ZEBRA FROM TBLCONFIG")));
    // The program's next IDs are free on the server.
    const qint64 proximoEtq =
        valor(servidor->settings(), QStringLiteral("SELECT GEN_ID(GEN_ETQ, 1) FROM RDB$DATABASE"))
            .toLongLong();
    QVERIFY(proximoEtq > valor(servidor->settings(), QStringLiteral("SELECT MAX(ID) FROM ETQ")).toLongLong());
    const qint64 proximoNumero =
        valor(servidor->settings(), QStringLiteral("SELECT GEN_ID(GEN_CODBARRAS, 1) FROM RDB$DATABASE"))
            .toLongLong();
    QVERIFY(proximoNumero >
            valor(servidor->settings(), QStringLiteral("SELECT MAX(ID) FROM COD_BARRAS")).toLongLong());
}

void TstServidorRotulimDb::importarRecusaRepetidos_data()
{
    QTest::addColumn<QString>("ref");
    QTest::addColumn<QString>("tamanho");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("registro"); // an ETQ row of the server, REF/COR, or empty
    QTest::addColumn<QString>("mensagem");
    // Each row plants one clash on the server. Here the record has the same REF and COR as a local
    // one, while the number differs from the local R1/39/2000000001216.
    QTest::newRow("mesmo registro (REF e COR)") << "X"
                                                << "40"
                                                << "2000000009990"
                                                << "R2/Marrom Café"
                                                << "R2/Marrom Café";
    // The barcode is the local number's own, but under another REF and size.
    QTest::newRow("mesmo código de barras") << "X"
                                            << "40"
                                            << "2000000001216"
                                            << ""
                                            << "2000000001216";
    // The REF and size are the local number's, with another barcode; the message must show them as
    // "REF R1, tamanho 39".
    QTest::newRow("mesma REF e tamanho") << "R1"
                                         << "39"
                                         << "2000000009990"
                                         << ""
                                         << "REF R1, tamanho 39";
}

// A record or a number on both sides: nothing is imported, and the message names it.
void TstServidorRotulimDb::importarRecusaRepetidos()
{
    QFETCH(QString, ref);
    QFETCH(QString, tamanho);
    QFETCH(QString, numero);
    QFETCH(QString, registro);
    QFETCH(QString, mensagem);
    EXIGIR_SERVIDOR_FIREBIRD();
    const auto local = BancoTeste::embutido();
    ConteudoBanco::preencher(local->settings());
    emitir(local->settings(), 1, QStringLiteral("R1"), QStringLiteral("39"), QStringLiteral("2000000001216"));
    executar(local->settings(), QStringLiteral("UPDATE TBLCONFIG SET COD_BARRAS = '200000000123'"));

    const auto servidor = BancoTeste::noServidor();
    const QString senhas = arquivoDeSenha(servidor->pasta());
    // The server's number always uses ID 7 with the row's REF, size and barcode. An ETQ record is
    // added only when the row names one.
    emitir(servidor->settings(), 7, ref, tamanho, numero);
    // section splits "R2/Marrom Café" at the first '/', giving REF "R2" and COR "Marrom Café".
    if (!registro.isEmpty())
        executar(servidor->settings(), QStringLiteral("INSERT INTO ETQ (ID, REF, COR) VALUES (7, ?, ?)"),
                 {registro.section('/', 0, 0), registro.section('/', 1)});
    // Records, numbers and configuration together, so a partial import of any of them shows up.
    const QStringList antes = linhas(servidor->settings(), kRegistros) +
                              linhas(servidor->settings(), kNumeros) +
                              linhas(servidor->settings(), kConfiguracao);

    QStringList argumentos{QStringLiteral("servidor"), QStringLiteral("importar"), local->arquivo()};
    const Resultado r = rodar(argumentos << opcoesServidor(*servidor, senhas));

    QCOMPARE(r.codigo, 1);
    // Both the item that clashes and "Nada foi importado" must appear in the error output.
    QVERIFY2(r.erros.contains(mensagem) && r.erros.contains(QLatin1String("Nada foi importado")),
             qPrintable(r.erros));
    QCOMPARE(linhas(servidor->settings(), kRegistros) + linhas(servidor->settings(), kNumeros) +
                 linhas(servidor->settings(), kConfiguracao),
             antes);
}

// A computer holds the configuration row while it issues numbers: the import waits for it a while, then
// gives up with nothing imported, rather than read a base about to change.
void TstServidorRotulimDb::importarComOutroComputadorEmitindo()
{
    EXIGIR_SERVIDOR_FIREBIRD();
    const auto local = BancoTeste::embutido();
    ConteudoBanco::preencher(local->settings());
    const auto servidor = BancoTeste::noServidor();
    const QString senhas = arquivoDeSenha(servidor->pasta());
    const QStringList antes =
        linhas(servidor->settings(), kRegistros) + linhas(servidor->settings(), kConfiguracao);

    FbConnection computador;
    // computador locks the TBLCONFIG row with ID 1 inside an open transaction. rodar blocks until
    // the command ends, so the lock is held through the whole import and released by the rollback
    // only afterwards.
    computador.open(servidor->settings());
    computador.startTransaction();
    FbResultSet base =
        computador.query(QStringLiteral("SELECT COD_BARRAS FROM TBLCONFIG WHERE ID = 1 WITH LOCK"));
    QVERIFY(base.next());
    // Closing the cursor keeps the lock, which belongs to the transaction until the rollback.
    base.close();
    QStringList argumentos{QStringLiteral("servidor"), QStringLiteral("importar"), local->arquivo()};
    const Resultado r = rodar(argumentos << opcoesServidor(*servidor, senhas));
    // Rolling back leaves the base as it was, so the snapshot antes still applies.
    computador.rollback();

    QCOMPARE(r.codigo, 1);
    // The message must say another computer is issuing numbers, and that nothing was imported.
    QVERIFY2(r.erros.contains(QLatin1String("emitindo")) &&
                 r.erros.contains(QLatin1String("Nada foi importado")),
             qPrintable(r.erros));
    QCOMPARE(linhas(servidor->settings(), kRegistros) + linhas(servidor->settings(), kConfiguracao), antes);
}

// Creates a QCoreApplication rather than a QApplication, which is enough for the processes, files
// and connections used here.
QTEST_GUILESS_MAIN(TstServidorRotulimDb)
#include "tst_servidorrotulimdb.moc"
