// Backup and restore through the services manager, embedded and through the test server, and with
// Firebird's own gbak on the other side.

#include "data/AtualizadorBanco.h"
#include "data/CopiaSeguranca.h"
#include "data/FbConnection.h"
#include "data/FbError.h"
#include "fixtures/BancoTeste.h"
#include "fixtures/ConteudoBanco.h"
#include "fixtures/ServidorTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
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
};

QTEST_GUILESS_MAIN(TstCopiaSeguranca)
#include "tst_copiaseguranca.moc"
