// The calibration file of the printers: offsets kept per printer name, the PDF resolution, refusals, and
// a file that a failed write leaves as it was.

#include "data/CalibracaoImpressoras.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <csignal>
#include <functional>
#include <limits>
#include <stdexcept>
#include <sys/resource.h>

namespace {

QByteArray ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString kErroGravacao =
    QStringLiteral("Não foi possível gravar a calibração da impressora em %1. Verifique "
                   "se a pasta existe e se há permissão de escrita.");

// While alive, no file of this process may grow past limite bytes: a write beyond it fails (EFBIG), as
// on a full disk, whoever runs the test.
class LimiteArquivo
{
public:
    explicit LimiteArquivo(rlim_t limite)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_anterior);
        rlimit novo = m_anterior;
        novo.rlim_cur = limite;
        setrlimit(RLIMIT_FSIZE, &novo);
    }
    ~LimiteArquivo() { setrlimit(RLIMIT_FSIZE, &m_anterior); }
    LimiteArquivo(const LimiteArquivo&) = delete;
    LimiteArquivo& operator=(const LimiteArquivo&) = delete;

private:
    rlimit m_anterior{};
};

} // namespace

class TstCalibracaoImpressoras : public QObject
{
    Q_OBJECT

    QTemporaryDir m_pasta;
    QString arquivo() const { return m_pasta.path() + QStringLiteral("/rotulim/impressoras.ini"); }

private Q_SLOTS:
    void init()
    {
        QDir(m_pasta.path()).removeRecursively();
        QDir().mkpath(m_pasta.path());
    }

    void caminhoPadraoSegueXdg()
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_pasta.path()));
        QCOMPARE(CalibracaoImpressoras::caminhoPadrao(), arquivo());
        qunsetenv("XDG_CONFIG_HOME");
    }

    // Each printer keeps its own offsets, read back by a new reader of the file (the folder is made on
    // the first write); a printer never calibrated reads (0, 0).
    void idaEVolta_data()
    {
        QTest::addColumn<QString>("impressora");
        QTest::addColumn<QString>("outra");
        QTest::addColumn<QPointF>("mm");
        QTest::newRow("nome simples") << "Termica"
                                      << "Escritorio" << QPointF(0.3, -1.5);
        QTest::newRow("fila/instância e o mesmo nome codificado")
            << "fila/instância"
            << "fila%2Finst%C3%A2ncia" << QPointF(-0.1, 0.1);
        QTest::newRow("espaços e %") << "Sala 2 - 100% algodão"
                                     << "Sala 2 - 100%" << QPointF(5.0, -5.0);
        QTest::newRow("caracteres do INI") << "[fila]=a;b#c\\d"
                                           << "fila" << QPointF(-4.9, 0);
    }
    void idaEVolta()
    {
        QFETCH(QString, impressora);
        QFETCH(QString, outra);
        QFETCH(QPointF, mm);
        CalibracaoImpressoras(arquivo()).definirDeslocamentoMm(impressora, mm);
        CalibracaoImpressoras(arquivo()).definirDeslocamentoMm(outra, {0.7, -0.7});

        const CalibracaoImpressoras lida(arquivo());
        QCOMPARE(lida.deslocamentoMm(impressora), mm);
        QCOMPARE(lida.deslocamentoMm(outra), QPointF(0.7, -0.7));
        QCOMPARE(lida.deslocamentoMm(QStringLiteral("Nunca calibrada")), QPointF(0, 0));
        QCOMPARE(lida.dpiPdf(), 0);
    }

    void dpiPdf()
    {
        CalibracaoImpressoras calibracao(arquivo());
        calibracao.definirDeslocamentoMm(QStringLiteral("Termica"), {0.2, 0.4});
        calibracao.definirDpiPdf(300);
        QCOMPARE(CalibracaoImpressoras(arquivo()).dpiPdf(), 300);
        calibracao.definirDpiPdf(0);
        QCOMPARE(CalibracaoImpressoras(arquivo()).dpiPdf(), 0);
        QVERIFY(!ler(arquivo()).contains("dpi"));
        QCOMPARE(CalibracaoImpressoras(arquivo()).deslocamentoMm(QStringLiteral("Termica")),
                 QPointF(0.2, 0.4));
    }

    // Outside ±5 mm nothing is written.
    void foraDosLimites_data()
    {
        QTest::addColumn<QPointF>("mm");
        QTest::newRow("horizontal 5,1") << QPointF(5.1, 0);
        QTest::newRow("vertical -5,01") << QPointF(0, -5.01);
        QTest::newRow("não é número") << QPointF(std::numeric_limits<double>::quiet_NaN(), 0);
        QTest::newRow("infinito") << QPointF(0, std::numeric_limits<double>::infinity());
    }
    void foraDosLimites()
    {
        QFETCH(QPointF, mm);
        CalibracaoImpressoras calibracao(arquivo());
        calibracao.definirDeslocamentoMm(QStringLiteral("Termica"), {1, 1});
        const QByteArray antes = ler(arquivo());
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 calibracao.definirDeslocamentoMm(QStringLiteral("Termica"), mm));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 calibracao.definirDeslocamentoMm(QStringLiteral("Outra"), mm));
        QCOMPARE(ler(arquivo()), antes);
    }

    // A folder that cannot be made (a file stands where it should be) gives the message naming the file.
    void pastaSemEscrita()
    {
        QFile ocupante(m_pasta.path() + QStringLiteral("/rotulim"));
        QVERIFY(ocupante.open(QIODevice::WriteOnly));
        ocupante.close();
        CalibracaoImpressoras calibracao(arquivo());
        for (const auto& gravar : std::initializer_list<std::function<void()>>{
                 [&] {
                     calibracao.definirDeslocamentoMm(QStringLiteral("Termica"), {0.1, 0.1});
                 },
                 [&] { calibracao.definirDpiPdf(203); }}) {
            try {
                gravar();
                QFAIL("nothing thrown");
            } catch (const std::runtime_error& e) {
                QCOMPARE(QString::fromStdString(e.what()), kErroGravacao.arg(arquivo()));
            }
        }
    }

    // A write that fails half-way (the disk full) leaves the file as it was and nothing beside it.
    void falhaNaGravacaoPreservaOArquivo()
    {
        CalibracaoImpressoras calibracao(arquivo());
        calibracao.definirDeslocamentoMm(QStringLiteral("Termica"), {0.3, -1.5});
        const QByteArray antes = ler(arquivo());
        QVERIFY(antes.size() < 1024);
        const QString longa = QString(4096, QLatin1Char('x')); // the new file would be larger than the limit
        {
            LimiteArquivo limite(2048);
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, calibracao.definirDeslocamentoMm(longa, {1, 1}));
        }
        QCOMPARE(ler(arquivo()), antes);
        QCOMPARE(QDir(m_pasta.path() + QStringLiteral("/rotulim")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("impressoras.ini")});
        QCOMPARE(CalibracaoImpressoras(arquivo()).deslocamentoMm(QStringLiteral("Termica")),
                 QPointF(0.3, -1.5));
    }
};

QTEST_MAIN(TstCalibracaoImpressoras)
#include "tst_calibracaoimpressoras.moc"
