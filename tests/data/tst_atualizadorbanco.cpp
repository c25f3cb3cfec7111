// The schema upgrade that runs at every start, against real databases.

#include "data/AtualizadorBanco.h"
#include "data/FbConnection.h"
#include "data/FbError.h"
#include "fixtures/BancoTeste.h"
#include "fixtures/ServidorTeste.h"

#include <QTest>

namespace {
// Reads a table's column names from the system catalogue in position order; the name is compared
// exactly, so it must be given as stored, and TRIM drops the padding the catalogue keeps in the
// fixed-width name field; a table that does not exist yields an empty list.
QStringList colunas(FbConnection& fb, const QString& tabela)
{
    QStringList nomes;
    FbResultSet rs = fb.query(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                                             "WHERE RDB$RELATION_NAME = ? ORDER BY RDB$FIELD_POSITION"),
                              {tabela});
    while (rs.next())
        nomes << rs.value(0).toString();
    return nomes;
}

// The three columns the upgrade appends to ETQ, in the order its statements add them; the fourth
// column the test names is IMP_ZEBRA on TBLCONFIG.
const QStringList kNovasEtq = {QStringLiteral("ESTAMPA"), QStringLiteral("SKU"), QStringLiteral("PRECO")};
} // namespace

class TstAtualizadorBanco : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row runs the same upgrade, once on an embedded database and once on one held by a
    // server.
    void bancoAntigoGanhaAsQuatroColunas_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::newRow("embutido") << QStringLiteral("embutido");
        QTest::newRow("servidor") << QStringLiteral("servidor");
    }
    void bancoAntigoGanhaAsQuatroColunas()
    {
        QFETCH(QString, modo);
        if (modo == QLatin1String("servidor"))
            EXIGIR_SERVIDOR_FIREBIRD();
        auto banco = modo == QLatin1String("servidor") ? BancoTeste::noServidor(CriadorBanco::Esquema::Antigo)
                                                      : BancoTeste::embutido(CriadorBanco::Esquema::Antigo);
        FbConnection fb;
        fb.open(banco->settings());
        // The old schema has 67 ETQ columns and no IMP_ZEBRA, so everything checked afterwards was
        // added by the upgrade.
        QCOMPARE(colunas(fb, QStringLiteral("ETQ")).size(), 67);
        QVERIFY(!colunas(fb, QStringLiteral("TBLCONFIG")).contains(QLatin1String("IMP_ZEBRA")));

        AtualizadorBanco::AtualizarBancoIfNeeded(fb);
        const QStringList etq = colunas(fb, QStringLiteral("ETQ"));
        QCOMPARE(etq.size(), 70);
        // New columns come after the old ones: positions 67 to 69 hold exactly kNovasEtq.
        QCOMPARE(etq.mid(67), kNovasEtq);
        QVERIFY(colunas(fb, QStringLiteral("TBLCONFIG")).contains(QLatin1String("IMP_ZEBRA")));
        QVERIFY(!fb.inTransaction());

        // Next start: every statement fails as "already there", silently -- although Firebird 3 says so
        // without any of the words older servers used.
        try {
            // Runs the first statement again by hand to capture the message the server really
            // gives, and checks it contains none of the usual words.
            fb.execute(AtualizadorBanco::instrucoes().at(0));
            QFAIL("the column was added twice");
        } catch (const FbError& e) {
            const QString texto = e.message().toLower();
            QVERIFY2(!texto.contains(QLatin1String("exists")) && !texto.contains(QLatin1String("duplicate")) &&
                         !texto.contains(QLatin1String("already defined")),
                     qPrintable(e.message()));
        }
        // A second run on the upgraded database must not throw, must leave the columns unchanged
        // and must leave no transaction open.
        AtualizadorBanco::AtualizarBancoIfNeeded(fb);
        QCOMPARE(colunas(fb, QStringLiteral("ETQ")), etq);
        QVERIFY(!fb.inTransaction());
    }

    void bancoParcial()
    {
        auto banco = BancoTeste::embutido(CriadorBanco::Esquema::Antigo);
        FbConnection fb;
        fb.open(banco->settings());
        // ESTAMPA is already there, so the first statement fails as "already there"; the remaining
        // statements must still run.
        fb.execute(QStringLiteral("ALTER TABLE ETQ ADD ESTAMPA VARCHAR(50)"));
        AtualizadorBanco::AtualizarBancoIfNeeded(fb);
        QCOMPARE(colunas(fb, QStringLiteral("ETQ")).mid(67), kNovasEtq);
    }

    // The third statement fails for another reason: the first two went through, the fourth never runs,
    // and the error names the statement and the server's own message.
    void outraFalhaParaTudo()
    {
        auto banco = BancoTeste::embutido(CriadorBanco::Esquema::Antigo);
        FbConnection fb;
        fb.open(banco->settings());
        // With TBLCONFIG gone, the third statement fails for a reason other than the column
        // already existing.
        fb.execute(QStringLiteral("DROP TABLE TBLCONFIG"));
        const QString terceira = AtualizadorBanco::instrucoes().at(2);
        QString mensagemDoServidor;
        try {
            // Runs the same statement once by hand so the server's own message can be compared
            // with the upgrade's error.
            fb.execute(terceira);
        } catch (const FbError& e) {
            mensagemDoServidor = e.message();
        }
        QVERIFY(!mensagemDoServidor.isEmpty());

        try {
            AtualizadorBanco::AtualizarBancoIfNeeded(fb);
            QFAIL("the upgrade ignored a missing table");
        } catch (const FbError& e) {
            // The error is the fixed prefix, CRLF, the failing statement, CRLF, then the server's
            // message unchanged.
            QCOMPARE(e.message(), QStringLiteral("Erro ao executar SQL: \r\n") + terceira + QStringLiteral("\r\n") +
                                      mensagemDoServidor);
        }
        // kNovasEtq.mid(0, 2) is ESTAMPA and SKU, from the first two statements; PRECO is absent
        // because the fourth statement never ran.
        QCOMPARE(colunas(fb, QStringLiteral("ETQ")).mid(67), kNovasEtq.mid(0, 2));
        QVERIFY(!fb.inTransaction());
    }

    // Which server messages count as "the column is already there" (the text is lower-cased first).
    void mensagensToleradas_data()
    {
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<bool>("tolerada");
        QTest::newRow("DUPLICATE maiúsculo") << QStringLiteral("DUPLICATE value") << true;
        QTest::newRow("already defined") << QStringLiteral("Column X Already Defined") << true;
        QTest::newRow("exists") << QStringLiteral("object exists") << true;
        QTest::newRow("does not exist") << QStringLiteral("Table T does not exist") << false;
        QTest::newRow("outra") << QStringLiteral("read-only database") << false;
    }
    void mensagensToleradas()
    {
        QFETCH(QString, mensagem);
        QFETCH(bool, tolerada);
        auto banco = BancoTeste::embutido();
        FbConnection fb;
        fb.open(banco->settings());
        // A user exception lets the server raise whatever text each row supplies.
        fb.execute(QStringLiteral("CREATE EXCEPTION E_TESTE 'x'"));
        // The message is placed inside a quoted SQL literal, so none of the rows may contain a
        // quote.
        const QString sql =
            QStringLiteral("EXECUTE BLOCK AS BEGIN EXCEPTION E_TESTE '%1'; END").arg(mensagem);
        try {
            // A tolerated message makes the call return normally; any other message must surface
            // as an FbError.
            AtualizadorBanco::ExecutarSQLGenerico(fb, sql);
            QVERIFY(tolerada);
        } catch (const FbError& e) {
            QVERIFY2(!tolerada, qPrintable(e.message()));
            QVERIFY(e.message().startsWith(QStringLiteral("Erro ao executar SQL: \r\n") + sql + QStringLiteral("\r\n")));
            QVERIFY(e.message().contains(mensagem));
        }
        QVERIFY(!fb.inTransaction());
    }

    // Inside a transaction the caller opened, the statement neither commits nor rolls it back.
    void respeitaTransacaoDoChamador()
    {
        auto banco = BancoTeste::embutido();
        FbConnection fb;
        fb.open(banco->settings());
        fb.startTransaction();
        AtualizadorBanco::ExecutarSQLGenerico(fb, QStringLiteral("INSERT INTO ETQ (ID) VALUES (1)"));
        QVERIFY(fb.inTransaction());
        // Rolling back the caller's transaction also undoes the insert, so a count of 0 shows the
        // statement was never committed on its own.
        fb.rollback();
        FbResultSet rs = fb.query(QStringLiteral("SELECT COUNT(*) FROM ETQ"));
        QVERIFY(rs.next());
        QCOMPARE(rs.value(0).toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TstAtualizadorBanco)
#include "tst_atualizadorbanco.moc"
