// Two system users on one local database file. Each user's processes keep the embedded engine's locks in
// a folder of that user, so two users on one file would each write it without seeing the other: while one
// user's program has the file, the other's is refused, cleanly, and nothing is lost or issued twice.
// Needs the superuser, to run the command as other users (CI runs as root).
#include "data/FbConnection.h"
#include "data/FbError.h"
#include "fixtures/BancoTeste.h"
#include "fixtures/ExecucaoPrograma.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kTipo = QStringLiteral("60 x 30 - Com Código Barras");
const QString kRecusa = QStringLiteral("está em uso pelo Rotulim de outro usuário do sistema");

bool mudarDono(const QString& caminho, uid_t uid)
{
    if (::chown(QFile::encodeName(caminho).constData(), uid, uid) != 0)
        return false;
    QDir pasta(caminho);
    if (!QFileInfo(caminho).isDir())
        return true;
    for (const QFileInfo& f : pasta.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (!mudarDono(f.absoluteFilePath(), uid))
            return false;
    return true;
}

// An ordinary system user with settings of their own that name the shared database: the command run as
// that user, with no Firebird folders from this process, so it finds the user's own.
class OutroUsuario
{
public:
    OutroUsuario(uid_t uid, const QString& banco) : m_uid(uid)
    {
        QDir().mkpath(m_base.filePath(QStringLiteral("config/rotulim")));
        QDir().mkpath(m_base.filePath(QStringLiteral("dados")));
        QDir().mkpath(m_base.filePath(QStringLiteral("saida")));
        escrever(QStringLiteral("config/rotulim/rotulim.ini"),
                 QStringLiteral("[ROTULIM]\nPATH_BASE=%1\nPATH=\nCONEXAO=Local\n").arg(banco).toUtf8());
        escrever(QStringLiteral("config/rotulim/credentials.ini"),
                 "[CREDENCIAIS]\nSENHA_BANCO=\nCHAVE_APLICACAO=\n");
        ::chmod(QFile::encodeName(m_base.path()).constData(), 0755);
        m_pronto = mudarDono(m_base.path(), uid);
    }
    bool pronto() const { return m_pronto; }
    QString travas; // a lock folder of the runs' own, when not the user's

    QStringList comando(const QStringList& argumentos) const
    {
        return QStringList{QStringLiteral("--reuid=%1").arg(m_uid), QStringLiteral("--regid=%1").arg(m_uid),
                           QStringLiteral("--clear-groups"), QStringLiteral("--"),
                           QStringLiteral(ROTULIM_ETIQUETAS)} +
               argumentos;
    }
    QProcessEnvironment ambiente() const
    {
        QProcessEnvironment a = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"FIREBIRD", "FIREBIRD_LOCK", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            a.remove(QLatin1String(v));
        a.insert(QStringLiteral("HOME"), m_base.path());
        a.insert(QStringLiteral("XDG_CONFIG_HOME"), m_base.filePath(QStringLiteral("config")));
        a.insert(QStringLiteral("XDG_DATA_HOME"), m_base.filePath(QStringLiteral("dados")));
        if (!travas.isEmpty())
            a.insert(QStringLiteral("FIREBIRD_LOCK"), travas);
        return a;
    }
    ExecucaoPrograma rodar(const QStringList& argumentos) const
    {
        return ExecucaoPrograma::rodar(QStringLiteral("setpriv"), comando(argumentos), 60000, ambiente());
    }
    QString saida(const QString& nome) const { return m_base.filePath(QStringLiteral("saida/") + nome); }

private:
    void escrever(const QString& nome, const QByteArray& bytes)
    {
        QFile f(m_base.filePath(nome));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        f.close();
        ::chmod(QFile::encodeName(f.fileName()).constData(), 0600);
    }

    uid_t m_uid;
    QTemporaryDir m_base;
    bool m_pronto = false;
};

} // namespace

class TstDoisUsuarios : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;

    // The file open to every user, with records R<n>/PRETO of ten sizes each.
    void prepararBanco(int registros)
    {
        m_banco = BancoTeste::embutido();
        ::chmod(QFile::encodeName(m_banco->pasta()).constData(), 0777);
        ::chmod(QFile::encodeName(m_banco->arquivo()).constData(), 0666);
        FbConnection fb;
        fb.open(m_banco->settings());
        for (int i = 1; i <= registros; ++i)
            fb.execute(
                QStringLiteral("INSERT INTO ETQ (ID, REF, COR, MODELO, TIPO_ETQ, LOGO, Q34, Q35, Q36, Q37, "
                               "Q38, Q39, Q40, Q41, Q42, Q43) VALUES (?, ?, 'PRETO', 'Tênis', ?, 'N', 1, 1, "
                               "1, 1, 1, 1, 1, 1, 1, 1)"),
                {i, QStringLiteral("R%1").arg(i), kTipo});
    }

    struct Estado
    {
        int linhas = 0;
        qint64 base = 0;
        int numerosRepetidos = 0;
        int tamanhosRepetidos = 0;
    };
    Estado estado()
    {
        FbConnection fb;
        fb.open(m_banco->settings());
        FbResultSet rs = fb.query(QStringLiteral("SELECT (SELECT COUNT(*) FROM COD_BARRAS), (SELECT "
                                                 "CAST(COD_BARRAS AS BIGINT) FROM TBLCONFIG WHERE ID = 1), "
                                                 "(SELECT COUNT(*) FROM (SELECT COD_BARRAS FROM COD_BARRAS "
                                                 "GROUP BY COD_BARRAS HAVING COUNT(*) > 1)), "
                                                 "(SELECT COUNT(*) FROM (SELECT REF, TAMANHO FROM COD_BARRAS "
                                                 "GROUP BY REF, TAMANHO HAVING COUNT(*) > 1)) "
                                                 "FROM RDB$DATABASE"));
        rs.next();
        return {rs.value(0).toInt(), rs.value(1).toLongLong(), rs.value(2).toInt(), rs.value(3).toInt()};
    }
    // What the engine's full check finds wrong in the file (empty when nothing).
    QString verificacao()
    {
        QProcessEnvironment a = QProcessEnvironment::systemEnvironment();
        const ExecucaoPrograma v =
            ExecucaoPrograma::rodar(QStringLiteral("gfix"),
                                    {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"),
                                     QStringLiteral("SYSDBA"), m_banco->arquivo()},
                                    120000, a);
        if (v.codigo != 0 || !v.saida.trimmed().isEmpty() || !v.erros.trimmed().isEmpty())
            return QStringLiteral("gfix %1: %2 %3").arg(v.codigo).arg(v.saida, v.erros);
        return {};
    }

private slots:
    void init()
    {
        if (::geteuid() != 0)
            QSKIP("runs the command as other system users: needs the superuser");
    }

    // The superuser's program holds the numbering row in an edit: a user's command, in another lock
    // folder, is refused at once with the reason, and issues nothing behind the edit's back. So is the
    // superuser's own command with another lock folder (as when the program's folder cannot be made and
    // the engine's default one is used). Once the superuser's program lets the file go, the command runs.
    void outroUsuarioRecusadoEnquantoAberto_data()
    {
        QTest::addColumn<uint>("uid");
        QTest::addColumn<bool>("outraPasta");
        QTest::newRow("usuário comum") << 65534u << false;
        QTest::newRow("o mesmo usuário com outra pasta de travas") << 0u << true;
    }
    void outroUsuarioRecusadoEnquantoAberto()
    {
        QFETCH(uint, uid);
        QFETCH(bool, outraPasta);
        prepararBanco(1);
        OutroUsuario loja(uid, m_banco->arquivo());
        QVERIFY(loja.pronto());
        QTemporaryDir travas;
        if (outraPasta)
            loja.travas = travas.path();
        const Estado antes = estado();
        {
            FbConnection fb;
            fb.open(m_banco->settings());
            fb.startTransaction();
            fb.execute(QStringLiteral("UPDATE TBLCONFIG SET COD_BARRAS = COD_BARRAS WHERE ID = 1"));

            const ExecucaoPrograma e =
                loja.rodar({QStringLiteral("--ref"), QStringLiteral("R1"), QStringLiteral("--pdf"),
                            loja.saida(QStringLiteral("a.pdf"))});
            QVERIFY2(e.codigo != 0, qPrintable(e.saida + e.erros));
            QVERIFY2(e.erros.contains(kRecusa), qPrintable(e.erros));
            QVERIFY2(e.erros.contains(m_banco->arquivo()), qPrintable(e.erros));
            QVERIFY(!QFile::exists(loja.saida(QStringLiteral("a.pdf"))));
            fb.commit();
        }
        const Estado depois = estado();
        QCOMPARE(depois.linhas, antes.linhas);
        QCOMPARE(depois.base, antes.base);
        QCOMPARE(verificacao(), QString());

        const ExecucaoPrograma e =
            loja.rodar({QStringLiteral("--ref"), QStringLiteral("R1"), QStringLiteral("--pdf"),
                        loja.saida(QStringLiteral("b.pdf")), QStringLiteral("--json")});
        QVERIFY2(e.codigo == 0, qPrintable(e.saida + e.erros));
        QCOMPARE(QJsonDocument::fromJson(e.saida.toUtf8())
                     .object()
                     .value(QStringLiteral("numerosEmitidos"))
                     .toInt(),
                 10);
        QCOMPARE(estado().linhas, antes.linhas + 10);
    }

    // Two ordinary users issue numbers on one file at the same time, each for records of its own (five a
    // run, ten new sizes each): every run either issues its numbers or is refused with the reason; the
    // numbers stored are exactly those the runs said they issued, none twice, the base advanced by as many,
    // and the file is sound.
    void doisUsuariosAoMesmoTempo()
    {
        const int corridas = 6, porCorrida = 5; // runs of each user, records of each run
        prepararBanco(2 * corridas * porCorrida);
        const Estado antes = estado();
        OutroUsuario um(65534, m_banco->arquivo());
        OutroUsuario outro(65533, m_banco->arquivo());
        QVERIFY(um.pronto() && outro.pronto());

        QProcess processos[2];
        const OutroUsuario* usuarios[2] = {&um, &outro};
        for (int u = 0; u < 2; ++u) {
            QString roteiro;
            for (int i = 0; i < corridas; ++i) {
                QStringList referencias;
                for (int r = 1; r <= porCorrida; ++r)
                    referencias << QStringLiteral("--ref")
                                << QStringLiteral("R%1").arg((u * corridas + i) * porCorrida + r);
                const QStringList args = usuarios[u]->comando(
                    referencias + QStringList{QStringLiteral("--pdf"),
                                              usuarios[u]->saida(QStringLiteral("%1.pdf").arg(i)),
                                              QStringLiteral("--json")});
                roteiro += QStringLiteral("setpriv '%1'; echo \"codigo=$?\"\n")
                               .arg(args.join(QStringLiteral("' '")));
            }
            processos[u].setProcessEnvironment(usuarios[u]->ambiente());
            processos[u].start(QStringLiteral("sh"), {QStringLiteral("-c"), roteiro});
        }
        int emitidos = 0, recusados = 0, feitos = 0, sucessos = 0, falhas = 0;
        for (QProcess& p : processos) {
            QVERIFY(p.waitForFinished(240000));
            const QString saida = QString::fromUtf8(p.readAllStandardOutput());
            const QString erros = QString::fromUtf8(p.readAllStandardError());
            recusados += erros.count(kRecusa);
            for (const QString& linha : saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                if (linha.startsWith(QLatin1Char('{'))) {
                    emitidos += QJsonDocument::fromJson(linha.toUtf8())
                                    .object()
                                    .value(QStringLiteral("numerosEmitidos"))
                                    .toInt();
                    ++feitos;
                } else if (linha == QLatin1String("codigo=0")) {
                    ++sucessos;
                } else {
                    ++falhas;
                }
            }
        }
        qInfo("%d runs issued numbers, %d were refused", feitos, recusados);
        QCOMPARE(sucessos, feitos);
        QCOMPARE(falhas, recusados); // no failure but the refusal
        QCOMPARE(feitos + recusados, 2 * corridas);
        QCOMPARE(emitidos, 10 * porCorrida * feitos);
        const Estado depois = estado();
        QCOMPARE(depois.linhas - antes.linhas, emitidos);
        QCOMPARE(depois.base - antes.base, qint64(emitidos));
        QCOMPARE(depois.numerosRepetidos, 0);
        QCOMPARE(depois.tamanhosRepetidos, 0);
        QCOMPARE(verificacao(), QString());
    }

    void cleanup() { m_banco.reset(); }
};

QTEST_GUILESS_MAIN(TstDoisUsuarios)
#include "tst_doisusuarios.moc"
