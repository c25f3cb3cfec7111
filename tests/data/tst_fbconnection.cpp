// The Firebird wrapper against real databases: embedded, and through the test server.

#include "data/ContatoServidor.h"
#include "data/FbConnection.h"
#include "data/FbError.h"
#include "data/FbNumeric.h"
#include "fixtures/BancoTeste.h"
#include "fixtures/ReleRede.h"
#include "fixtures/ServidorTeste.h"

#include <QRandomGenerator>
#include <QFile>
#include <QTest>
#include <csignal>

// Each slot builds its own throwaway database through the BancoTeste fixtures, so no slot depends
// on rows left by another. Slots whose data function calls BancoTeste::linhasDeModo run once for
// each row that fixture adds, and ABRIR_BANCO picks that row's database.
class TstFbConnection : public QObject
{
    Q_OBJECT

private:
// Expands to three statements in the calling slot's own scope: it declares b through BANCO_DO_MODO
// and an FbConnection fb opened with b's settings. It can therefore appear only once per slot, and
// the names b and fb are then taken.
#define ABRIR_BANCO()                                                                                        \
    BANCO_DO_MODO(b);                                                                                        \
    FbConnection fb;                                                                                         \
    fb.open(b->settings());

private Q_SLOTS:
    // The engine takes SIGTERM and SIGINT for itself when it starts, also in an attachment it refuses: the
    // program's handlers are put back then too, or the session's SIGTERM would reach the engine's handler,
    // which unloads the engine under the program's feet (a crash at the end, about one start in ten). The
    // first function of this program: the engine must start in it.
    void sinaisDoProgramaAposFalha()
    {
        // Zero-initialised with {} so the flags and masks start empty; antes holds the handlers
        // that were in place before, so the test can put them back at the end.
        struct sigaction nossa{}, antes[2]{}, depois{};
        // A lambda that captures nothing converts to a plain function pointer, which sa_handler
        // needs; its address is what the check after the failed open compares against.
        nossa.sa_handler = [](int) {};
        sigemptyset(&nossa.sa_mask);
        const int sinais[2] = {SIGTERM, SIGINT};
        // Installs the program's own handler for both signals and saves the earlier one for each
        // in antes[i].
        for (int i = 0; i < 2; ++i)
            ::sigaction(sinais[i], &nossa, &antes[i]);
        QTemporaryDir pasta;
        FbConnectionSettings s;
        s.libraryFile = bibliotecaFirebird();
        // A file of 64 KiB of 'x' is not a database: the engine starts and then refuses the
        // attachment, which is exactly the case under test.
        s.database = pasta.filePath(QStringLiteral("ruim.fdb"));
        s.embedded = true;
        QFile f(s.database);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(65536, 'x'));
        f.close();
        FbConnection fb;
        // The open must throw, and it throws after the engine has already taken the signals for
        // itself.
        QVERIFY_THROWS_EXCEPTION(FbError, fb.open(s));
        for (int i = 0; i < 2; ++i) {
            ::sigaction(sinais[i], &antes[i], &depois);
            QVERIFY2(depois.sa_handler == nossa.sa_handler,
                     qPrintable(QStringLiteral("sinal %1").arg(sinais[i])));
        }
    }

    void valoresIdaEVolta_data() { BancoTeste::linhasDeModo(); }
    void valoresIdaEVolta()
    {
        ABRIR_BANCO();
        // 200 KiB of random bytes covers every byte value, NUL included. Leaving the buffer
        // uninitialised is harmless because the loop overwrites every byte.
        QByteArray imagem(200 * 1024, Qt::Uninitialized); // several blob segments
        for (char& c : imagem)
            c = char(QRandomGenerator::global()->bounded(256));

        // Named parameters come from a QVariantMap. ref holds a quote, a semicolon and a comment
        // marker, so the row only reads back intact if values travel as parameters and not as SQL
        // text. An invalid QVariant is written as NULL, and FbNumeric{1999, -1} stands for 199.9.
        fb.execute(QStringLiteral("INSERT INTO ETQ (ID, REF, COR, MODELO, Q38, PRECO, IMAGEM, LOGO) "
                                  "VALUES (:id, :ref, :cor, :modelo, :q38, :preco, :imagem, :logo)"),
                   QVariantMap{{QStringLiteral("id"), 7},
                               {QStringLiteral("ref"), QStringLiteral("REF'1 ; --")},
                               {QStringLiteral("cor"), QStringLiteral("Azul-Marinho Ção")},
                               {QStringLiteral("modelo"), QVariant()},
                               {QStringLiteral("q38"), 3},
                               {QStringLiteral("preco"), QVariant::fromValue(FbNumeric{1999, -1})},
                               {QStringLiteral("imagem"), imagem},
                               {QStringLiteral("logo"), QStringLiteral("S")}});

        // Positional ? parameters are bound in list order: ref must match exactly, and cor only
        // has to start with "Azul".
        FbResultSet rs = fb.query(QStringLiteral("select * from ETQ where ref = ? and cor starting with ?"),
                                  {QStringLiteral("REF'1 ; --"), QStringLiteral("Azul")});
        QVERIFY(rs.next());
        // "id" in lower case and "COR" in upper case both find their columns, so column lookup by
        // name ignores case.
        QCOMPARE(rs.value(QStringLiteral("id")).toInt(), 7);
        QCOMPARE(rs.value(QStringLiteral("COR")).toString(), QStringLiteral("Azul-Marinho Ção"));
        // A NULL column reads both as isNull and as an invalid QVariant, never as an empty string.
        QVERIFY(rs.isNull(QStringLiteral("MODELO")));
        QVERIFY(!rs.value(QStringLiteral("MODELO")).isValid());
        QCOMPARE(rs.value(QStringLiteral("Q38")).toInt(), 3);
        QCOMPARE(rs.value(QStringLiteral("PRECO")).value<FbNumeric>().value, 1999);
        QCOMPARE(rs.value(QStringLiteral("PRECO")).value<FbNumeric>().scale, -1);
        QCOMPARE(rs.value(QStringLiteral("LOGO")).toString(), QStringLiteral("S")); // CHAR(1) without padding
        QCOMPARE(rs.value(QStringLiteral("IMAGEM")).toByteArray(), imagem);
        // After the last row, next() returns false and the result set closes itself.
        QVERIFY(!rs.next());
        QVERIFY(!rs.isOpen());
    }

    // NUMERIC(15,1) keeps one decimal; the server rounds half away from zero.
    void precoComUmaCasa_data()
    {
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<int>("escala");
        QTest::addColumn<qint64>("guardado");
        // The column keeps scale -1. For example, 1255 at scale -2 is 12.55 and is stored as 126,
        // that is 12.6, while 100 at scale 0 is stored as 1000, that is 100.0.
        QTest::newRow("12.55 sobe") << qint64(1255) << -2 << qint64(126);
        QTest::newRow("12.54 desce") << qint64(1254) << -2 << qint64(125);
        QTest::newRow("-0.05 longe do zero") << qint64(-5) << -2 << qint64(-1);
        QTest::newRow("inteiro") << qint64(100) << 0 << qint64(1000);
    }
    void precoComUmaCasa()
    {
        QFETCH(qint64, valor);
        QFETCH(int, escala);
        QFETCH(qint64, guardado);
        auto b = BancoTeste::embutido();
        FbConnection fb;
        fb.open(b->settings());
        // The value is sent with its own scale, and the server rescales it to the column's scale
        // on the way in.
        fb.execute(QStringLiteral("INSERT INTO ETQ (ID, PRECO) VALUES (1, ?)"), {QVariant::fromValue(FbNumeric{valor, escala})});
        FbResultSet rs = fb.query(QStringLiteral("SELECT PRECO FROM ETQ"));
        QVERIFY(rs.next());
        // It reads back at the column's scale, so value is a count of tenths.
        QCOMPARE(rs.value(0).value<FbNumeric>().value, guardado);
    }

    void fbNumericArredonda_data()
    {
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<int>("de");
        QTest::addColumn<int>("para");
        QTest::addColumn<qint64>("esperado");
        QTest::addColumn<QString>("texto");
        // Traced: 1255 going from -2 to -1 rounds half away from zero to 126, and -1255 gives
        // -126. The value 5 at -1 (0.5) widened to -3 becomes 5*100 = 500. The value -4 is
        // unchanged, and its text keeps the "-0." of a value under one.
        QTest::newRow("meio sobe") << qint64(1255) << -2 << -1 << qint64(126) << QStringLiteral("12.6");
        QTest::newRow("negativo") << qint64(-1255) << -2 << -1 << qint64(-126) << QStringLiteral("-12.6");
        QTest::newRow("mais casas") << qint64(5) << -1 << -3 << qint64(500) << QStringLiteral("0.500");
        QTest::newRow("menos de um") << qint64(-4) << -1 << -1 << qint64(-4) << QStringLiteral("-0.4");
    }
    void fbNumericArredonda()
    {
        QFETCH(qint64, valor);
        QFETCH(int, de);
        QFETCH(int, para);
        QFETCH(qint64, esperado);
        QFETCH(QString, texto);
        // rescaled returns a new FbNumeric, and toString prints exactly as many decimals as the
        // target scale.
        const FbNumeric n = FbNumeric{valor, de}.rescaled(para);
        QCOMPARE(n.value, esperado);
        QCOMPARE(n.toString(), texto);
    }

    // Outside an explicit transaction each statement is committed on its own.
    void autoCommit_data() { BancoTeste::linhasDeModo(); }
    void autoCommit()
    {
        ABRIR_BANCO();
        // A freshly opened connection has no explicit transaction.
        QVERIFY(!fb.inTransaction());
        fb.execute(QStringLiteral("INSERT INTO ETQ (ID, REF) VALUES (1, 'primeiro')"));
        // ID 1 again is refused. The first row has to survive that failure, which shows it was
        // committed on its own.
        QVERIFY_THROWS_EXCEPTION(FbError, fb.execute(QStringLiteral("INSERT INTO ETQ (ID, REF) VALUES (1, 'repetido')")));

        FbConnection outra; // a second attachment sees what was committed
        outra.open(b->settings());
        // Only 'primeiro' is there: the refused insert left nothing behind.
        FbResultSet rs = outra.query(QStringLiteral("SELECT REF FROM ETQ"));
        QVERIFY(rs.next());
        QCOMPARE(rs.value(0).toString(), QStringLiteral("primeiro"));
        QVERIFY(!rs.next());
    }

    void transacaoExplicita()
    {
        auto b = BancoTeste::embutido();
        FbConnection fb;
        fb.open(b->settings());
        // Only one explicit transaction per connection: a second start while one is open throws.
        fb.startTransaction();
        QVERIFY(fb.inTransaction());
        QVERIFY_THROWS_EXCEPTION(FbError, fb.startTransaction());
        fb.execute(QStringLiteral("INSERT INTO ETQ (ID) VALUES (1)"));
        // Rollback ends the transaction and discards row 1.
        fb.rollback();
        QVERIFY(!fb.inTransaction());
        fb.startTransaction();
        fb.execute(QStringLiteral("INSERT INTO ETQ (ID) VALUES (2)"));
        FbResultSet aberto = fb.query(QStringLiteral("SELECT ID FROM ETQ"));
        QVERIFY(aberto.next());
        fb.commit(); // closes the cursor that lived in it
        QVERIFY(!aberto.isOpen());
        // LIST(ID) joins every ID into one text. "2" alone shows that row 1 was rolled back and
        // row 2 committed.
        FbResultSet rs = fb.query(QStringLiteral("SELECT LIST(ID) FROM ETQ"));
        QVERIFY(rs.next());
        QCOMPARE(rs.value(0).toString(), QStringLiteral("2"));
        // Commit with no transaction open throws instead of doing nothing.
        QVERIFY_THROWS_EXCEPTION(FbError, fb.commit());
    }

    // A statement in a transaction of its own is committed at once, whatever becomes of the explicit one;
    // a row the explicit one holds is a lock conflict at once, never a wait.
    void transacaoPropria()
    {
        auto b = BancoTeste::embutido();
        FbConnection fb;
        fb.open(b->settings());
        // Both own-transaction writes target the same TBLCONFIG row, ID 1.
        const QString gravar = QStringLiteral("UPDATE TBLCONFIG SET IMP_ZEBRA = :NOME WHERE ID = 1");
        fb.startTransaction();
        fb.execute(QStringLiteral("INSERT INTO ETQ (ID) VALUES (1)"));
        // The call returns the number of rows it changed. Its commit happens at once, so the
        // rollback further down cannot undo the "Z".
        QCOMPARE(fb.executeInOwnTransaction(gravar, {{QStringLiteral("NOME"), QStringLiteral("Z")}}), 1);
        // Now the explicit transaction holds an uncommitted update on that same row.
        fb.execute(QStringLiteral("UPDATE TBLCONFIG SET LOGO = NULL WHERE ID = 1"));
        // The second own-transaction write meets the explicit transaction's pending update and
        // must throw right away; a lock wait would hang the test here.
        QVERIFY_THROWS_EXCEPTION(
            FbError, fb.executeInOwnTransaction(gravar, {{QStringLiteral("NOME"), QStringLiteral("Y")}}));
        // A failure in the separate transaction leaves the explicit one open and usable.
        QVERIFY(fb.inTransaction());
        fb.rollback();
        // After the rollback, the ETQ count is 0 because the insert was undone, and IMP_ZEBRA is Z
        // because "Y" was never written, giving "0|Z".
        FbResultSet rs =
            fb.query(QStringLiteral("SELECT (SELECT COUNT(*) FROM ETQ) || '|' || IMP_ZEBRA FROM TBLCONFIG"));
        QVERIFY(rs.next());
        QCOMPARE(rs.value(0).toString(), QStringLiteral("0|Z"));
    }

    void geradores()
    {
        auto b = BancoTeste::embutido();
        FbConnection fb;
        fb.open(b->settings());
        // On a new database each call advances the generator by one, and each generator counts on
        // its own.
        QCOMPARE(fb.nextGeneratorValue(QStringLiteral("GEN_ETQ")), 1);
        QCOMPARE(fb.nextGeneratorValue(QStringLiteral("GEN_ETQ")), 2);
        QCOMPARE(fb.nextGeneratorValue(QStringLiteral("GEN_CODBARRAS")), 1);
        // A name carrying extra SQL is refused with FbError, not spliced into a statement.
        QVERIFY_THROWS_EXCEPTION(FbError, fb.nextGeneratorValue(QStringLiteral("GEN_ETQ, 1) FROM X --")));
    }

    // Text written by Windows programs: a WIN1252 database is transliterated by the server, a database
    // without character set holds Windows-1252 bytes that we decode ourselves.
    void conjuntosDeCaracteres_data()
    {
        QTest::addColumn<QString>("charset");
        QTest::addColumn<QByteArray>("bytesGuardados");
        // In both single-byte databases the stored bytes are Windows-1252; the UTF8 database
        // stores the two-byte UTF-8 forms of the same two letters.
        QTest::newRow("WIN1252") << QStringLiteral("WIN1252") << QByteArray("\xDAnico Pre\xE7o");
        QTest::newRow("NONE") << QStringLiteral("NONE") << QByteArray("\xDAnico Pre\xE7o");
        QTest::newRow("UTF8") << QStringLiteral("UTF8") << QByteArray("\xC3\x9Anico Pre\xC3\xA7o");
    }
    void conjuntosDeCaracteres()
    {
        QFETCH(QString, charset);
        QFETCH(QByteArray, bytesGuardados);
        // Creates the database with the row's character set.
        auto b = BancoTeste::embutido(CriadorBanco::Esquema::Atual, charset);
        FbConnection fb;
        fb.open(b->settings());
        fb.execute(QStringLiteral("INSERT INTO ETQ (ID, COR) VALUES (1, ?)"), {QStringLiteral("Único Preço")});
        // The cast to OCTETS returns the stored bytes with no transliteration, so BRUTO shows what
        // is on disk while COR shows the decoded text.
        FbResultSet rs = fb.query(
            QStringLiteral("SELECT COR, CAST(COR AS VARCHAR(120) CHARACTER SET OCTETS) AS BRUTO FROM ETQ"));
        QVERIFY(rs.next());
        QCOMPARE(rs.value(QStringLiteral("COR")).toString(), QStringLiteral("Único Preço"));
        QCOMPARE(rs.value(QStringLiteral("BRUTO")).toByteArray(), bytesGuardados);
    }

    // A picture kept in a column declared as text (BLOB SUB_TYPE TEXT, as older databases have them):
    // its bytes are stored as given and read back unchanged as binary; the same column holding text is
    // still read as text.
    void blobDeTextoGuardaBytes_data()
    {
        QTest::addColumn<QString>("charset");
        QTest::newRow("NONE") << QStringLiteral("NONE");
        QTest::newRow("WIN1252") << QStringLiteral("WIN1252");
    }
    void blobDeTextoGuardaBytes()
    {
        QFETCH(QString, charset);
        // The start of a PNG: 0x89, NULs, bytes that are not UTF-8 (0xFF, 0xC3 0x28) and bytes that
        // Windows-1252 leaves undefined.
        const QByteArray bytes("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\xFF\xFE\xC3\x28\x81\x8D\x90\x9D", 24);
        auto b = BancoTeste::embutido();
        FbConnection fb;
        fb.open(b->settings());
        // The column's character set follows the row, so the same bytes are tried under NONE and
        // under WIN1252.
        fb.execute(QStringLiteral("CREATE TABLE T (ID INTEGER, B BLOB SUB_TYPE TEXT CHARACTER SET %1)")
                       .arg(charset));
        // Casting the parameter to BINARY keeps character-set conversion away from the bytes on
        // the way in.
        fb.execute(QStringLiteral("INSERT INTO T VALUES (1, CAST(? AS BLOB SUB_TYPE BINARY))"), {bytes});
        fb.execute(QStringLiteral("INSERT INTO T VALUES (2, ?)"), {QStringLiteral("Único Preço")});
        FbResultSet rs =
            fb.query(QStringLiteral("SELECT CAST(B AS BLOB SUB_TYPE BINARY), B FROM T ORDER BY ID"));
        QVERIFY(rs.next());
        // Comparing in hex gives a readable failure message when a byte differs.
        QCOMPARE(rs.value(0).toByteArray().toHex(' '), bytes.toHex(' '));
        QVERIFY(rs.next());
        QCOMPARE(rs.value(1).toString(), QStringLiteral("Único Preço"));
    }

    void falhasTemMensagemClara()
    {
        // A library path that does not exist: the error message has to name that path.
        FbConnectionSettings semBiblioteca;
        semBiblioteca.libraryFile = QStringLiteral("/nao/existe/libfbclient.so.2");
        semBiblioteca.database = QStringLiteral("/tmp/x.fdb");
        semBiblioteca.embedded = true;
        FbConnection fb;
        try {
            fb.open(semBiblioteca);
            QFAIL("opened without a library");
        } catch (const FbError& e) {
            QVERIFY2(e.message().contains(QLatin1String("/nao/existe/libfbclient.so.2")), qPrintable(e.message()));
        }
        // A failed open leaves the connection closed.
        QVERIFY(!fb.isOpen());

        QTemporaryDir pasta;
        FbConnectionSettings semBanco;
        semBanco.libraryFile = bibliotecaFirebird();
        semBanco.database = pasta.filePath(QStringLiteral("nao-existe.fdb"));
        semBanco.embedded = true;
        // The same FbConnection is opened again after the first failure; the path of the missing
        // database must appear in the message.
        try {
            fb.open(semBanco);
            QFAIL("opened a missing database");
        } catch (const FbError& e) {
            QVERIFY2(e.message().contains(QLatin1String("nao-existe.fdb")), qPrintable(e.message()));
        }
        // A query on a connection that never opened throws FbError.
        QVERIFY_THROWS_EXCEPTION(FbError, fb.query(QStringLiteral("SELECT 1 FROM RDB$DATABASE")));
    }

    void senhaErradaNoServidor()
    {
        EXIGIR_SERVIDOR_FIREBIRD();
        auto b = BancoTeste::noServidor();
        FbConnectionSettings errada = b->settings();
        // The right user with a wrong password: the server's refusal must come through, and the
        // message must not echo the password.
        errada.password = QStringLiteral("nao-e-esta");
        FbConnection fb;
        try {
            fb.open(errada);
            QFAIL("the server took a wrong password");
        } catch (const FbError& e) {
            QVERIFY2(e.message().contains(QLatin1String("user name and password are not defined")),
                     qPrintable(e.message()));
            QVERIFY(!e.message().contains(QLatin1String("nao-e-esta")));
        }
    }

    // The server and port the first contact goes to, from each way a connection string names them; a
    // local file (also a Windows drive letter) has none.
    void enderecoDoServidor_data()
    {
        QTest::addColumn<QString>("banco");
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<int>("porta");
        // With no port in the string, port 3050 is expected.
        QTest::newRow("servidor:caminho") << "loja:/var/lib/rotulim.fdb"
                                          << "loja" << 3050;
        QTest::newRow("servidor/porta:caminho") << "127.0.0.1/3051:/tmp/x.fdb"
                                                << "127.0.0.1" << 3051;
        // The service name gds_db is expected to resolve to port 3050.
        QTest::newRow("porta por nome de serviço") << "loja/gds_db:/x.fdb"
                                                   << "loja" << 3050;
        // A Windows path after the server name still leaves "loja" as the server.
        QTest::newRow("caminho do Windows") << "loja:C:\\Dados\\x.fdb"
                                            << "loja" << 3050;
        // The brackets around an IPv6 address are dropped from the server name, and the port
        // follows the slash.
        QTest::newRow("IPv6 com porta") << "[::1]/3052:/x.fdb"
                                        << "::1" << 3052;
        QTest::newRow("inet://") << "inet://loja:3053//x.fdb"
                                 << "loja" << 3053;
        QTest::newRow("inet4:// sem porta") << "INET4://loja/x.fdb"
                                            << "loja" << 3050;
        // A plain local path, like a bare drive letter, gives no server and port 0.
        QTest::newRow("arquivo local") << "/home/loja/rotulim.fdb"
                                       << "" << 0;
        QTest::newRow("letra de unidade") << "C:\\Dados\\x.fdb"
                                          << "" << 0;
        // 99999 is outside the port range: the server is kept and the port comes back as 0.
        QTest::newRow("porta inválida") << "loja/99999:/x.fdb"
                                        << "loja" << 0;
    }
    void enderecoDoServidor()
    {
        QFETCH(QString, banco);
        QFETCH(QString, servidor);
        QFETCH(int, porta);
        const ContatoServidor::Endereco e = ContatoServidor::enderecoDe(banco);
        QCOMPARE(e.servidor, servidor);
        QCOMPARE(int(e.porta), porta);
    }

    // A statement is prepared once per connection: the same text again costs no new preparation on
    // the server (round trips counted by a relay). A statement lent to an open cursor is never lent to
    // another cursor of the same text nor freed under it, not even when the connection closes first.
    void instrucaoPreparadaUmaVez()
    {
        EXIGIR_SERVIDOR_FIREBIRD();
        const std::unique_ptr<BancoTeste> b = BancoTeste::noServidor();
        const QString endereco = ServidorTeste::endereco();
        // The relay listens on a port of its own and forwards to the test server. The host and
        // port are the two parts of endereco on either side of '/'.
        ReleRede rele(endereco.section(QLatin1Char('/'), 0, 0).toStdString(),
                      endereco.section(QLatin1Char('/'), 1).toInt());
        FbConnectionSettings pelaRede = b->settings();
        // The connection goes through the relay, so every round trip is counted.
        pelaRede.database = QStringLiteral("127.0.0.1/%1:%2").arg(rele.porta()).arg(b->arquivo());
        FbConnection fb;
        fb.open(pelaRede);
        for (int id = 1; id <= 3; ++id)
            fb.execute(QStringLiteral("INSERT INTO ETQ (ID, REF) VALUES (?, ?)"), {id, QStringLiteral("R%1").arg(id)});
        const QString sql = QStringLiteral("SELECT REF FROM ETQ WHERE ID >= ? ORDER BY ID");
        // An explicit transaction keeps the cursors open across queries until the commit.
        fb.startTransaction();
        QStringList primeiras;
        // Runs the query once, keeps its first row and returns how many round trips it cost. The
        // second call reuses the prepared statement, so it must cost fewer.
        const auto idasEVoltas = [&] {
            const std::uint64_t antes = rele.totais().idasEVoltas;
            FbResultSet rs = fb.query(sql, {2});
            primeiras << (rs.next() ? rs.value(0).toString() : QString());
            return rele.totais().idasEVoltas - antes;
        };
        const std::uint64_t primeira = idasEVoltas();
        const std::uint64_t segunda = idasEVoltas();
        QCOMPARE(primeiras, (QStringList{"R2", "R2"}));
        QVERIFY2(segunda < primeira, qPrintable(QStringLiteral("%1 e %2").arg(primeira).arg(segunda)));

        // a and c are open at the same time with the same text, so c must not take a's statement.
        // Traced: a gives R1 and c gives R2, then a gives R2 and c gives R3, then a gives R3 and c
        // is done: R1, R2, R2, R3, R3.
        FbResultSet a = fb.query(sql, {1});
        FbResultSet c = fb.query(sql, {2});
        QStringList lidas;
        while (a.next()) {
            lidas << a.value(0).toString();
            if (c.next())
                lidas << c.value(0).toString();
        }
        QCOMPARE(lidas, (QStringList{"R1", "R2", "R2", "R3", "R3"}));
        FbResultSet aberto = fb.query(sql, {1});
        QVERIFY(aberto.next());
        // The commit closes the cursor that lived in that transaction.
        fb.commit();
        QVERIFY(!aberto.isOpen());
        // depois runs without an explicit transaction. Closing the connection must close it before
        // the statement is freed, so next() then returns false.
        FbResultSet depois = fb.query(sql, {3});
        fb.close();
        QVERIFY(!depois.isOpen());
        QVERIFY(!depois.next());
    }

    // A change of the structure made on the connection is seen by the statements that run after it.
    void estruturaMudadaNaConexao()
    {
        auto b = BancoTeste::embutido();
        FbConnection fb;
        fb.open(b->settings());
        const QString sql = QStringLiteral("SELECT * FROM TBLCONFIG");
        // Only the column count is kept; the result set is dropped at once.
        const int antes = fb.query(sql).columnCount();
        // After the ALTER, a statement cached from before would have the old shape. The next query
        // must see one more column, with EXTRA as the last.
        fb.execute(QStringLiteral("ALTER TABLE TBLCONFIG ADD EXTRA INTEGER"));
        FbResultSet rs = fb.query(sql);
        QCOMPARE(rs.columnCount(), antes + 1);
        QCOMPARE(rs.columnName(antes), QStringLiteral("EXTRA"));
        // The cursor is closed so that no open result remains on the table when the column is
        // dropped.
        rs.close();
        fb.execute(QStringLiteral("ALTER TABLE TBLCONFIG DROP EXTRA"));
        QCOMPARE(fb.query(sql).columnCount(), antes);
    }

    void parametrosNomeados()
    {
        auto b = BancoTeste::embutido();
        FbConnection fb;
        fb.open(b->settings());
        // ':ref' inside quotes is a literal and ':nada' after -- is a comment, so only :cor is a
        // parameter. The map key "COR" binds it, so names match regardless of case.
        fb.execute(QStringLiteral("INSERT INTO ETQ (ID, REF, COR) VALUES (1, ':ref', :cor) -- :nada"),
                   QVariantMap{{QStringLiteral("COR"), QStringLiteral("x")}});
        // ":Cor" binds to the key "cor", and the :outro inside the block comment is ignored.
        FbResultSet rs = fb.query(QStringLiteral("select ref from ETQ where cor = :Cor /* :outro */"),
                                  QVariantMap{{QStringLiteral("cor"), QStringLiteral("x")}});
        QVERIFY(rs.next());
        QCOMPARE(rs.value(0).toString(), QStringLiteral(":ref"));
        // A named parameter missing from the map throws, and so does a ? with no value.
        QVERIFY_THROWS_EXCEPTION(FbError, fb.query(QStringLiteral("select * from ETQ where ref = :ref"), QVariantMap{}));
        QVERIFY_THROWS_EXCEPTION(FbError, fb.query(QStringLiteral("select * from ETQ where ref = ?"), QVariantList{}));
    }
};

// QTest runs the slots in declaration order, which is why sinaisDoProgramaAposFalha, declared
// first, is the one that starts the engine.
QTEST_GUILESS_MAIN(TstFbConnection)
#include "tst_fbconnection.moc"
