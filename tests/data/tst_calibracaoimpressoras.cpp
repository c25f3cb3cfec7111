// The calibration file of the printers: offsets kept per printer name, the PDF resolution, refusals, and
// a file that a failed write leaves as it was.

#include "fixtures/LimiteArquivo.h"
#include "printing/CalibracaoImpressoras.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

namespace {

QByteArray ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString kErroGravacao =
    QStringLiteral("Não foi possível gravar a calibração da impressora em %1. Verifique "
                   "se a pasta existe e se há permissão de escrita.");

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

    // A value the program would never write reads as 0, with a warning naming the file, the section, the
    // key and what it holds; numbers read as before (rounded to the step, kept in the limits).
    void valoresLidos_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<double>("mm");
        QTest::addColumn<bool>("avisa");
        QTest::newRow("número") << "0.3" << 0.3 << false;
        QTest::newRow("além do limite") << "7" << 5.0 << false;
        QTest::newRow("fora do passo") << "-1.55" << -1.6 << false;
        QTest::newRow("nan") << "nan" << 0.0 << true;
        QTest::newRow("inf") << "inf" << 0.0 << true;
        QTest::newRow("-inf") << "-inf" << 0.0 << true;
        QTest::newRow("1e400") << "1e400" << 0.0 << true;
        QTest::newRow("vírgula") << "0,5" << 0.0 << true;
        QTest::newRow("texto") << "meio" << 0.0 << true;
        QTest::newRow("vazio") << "" << 0.0 << true;
    }
    void valoresLidos()
    {
        QFETCH(QString, valor);
        QFETCH(double, mm);
        QFETCH(bool, avisa);
        QDir().mkpath(m_pasta.path() + QStringLiteral("/rotulim"));
        QFile f(arquivo());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[impressora-Termica]\r\nhorizontal_mm=" + valor.toUtf8() +
                "\r\nvertical_mm=0.2\r\n[pdf]\r\ndpi=300\r\n");
        f.close();
        const CalibracaoImpressoras lida(arquivo());
        const QPointF deslocamento = lida.deslocamentoMm(QStringLiteral("Termica"));
        QVERIFY(std::isfinite(deslocamento.x()));
        QCOMPARE(deslocamento, QPointF(mm, 0.2));
        QCOMPARE(lida.dpiPdf(), 300);
        QCOMPARE(lida.avisos(),
                 avisa ? QStringList{QStringLiteral(
                                         "O valor \"%1\" de horizontal_mm na seção [impressora-Termica] "
                                         "do arquivo %2 não é um número e foi lido como 0.")
                                         .arg(valor, arquivo())}
                       : QStringList());
    }

    void dpiQueNaoENumero()
    {
        QDir().mkpath(m_pasta.path() + QStringLiteral("/rotulim"));
        QFile f(arquivo());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[pdf]\ndpi=300 dpi\n");
        f.close();
        QCOMPARE(CalibracaoImpressoras(arquivo()).dpiPdf(), 0);
        QCOMPARE(
            CalibracaoImpressoras(arquivo()).avisos(),
            QStringList{QStringLiteral("O valor \"300 dpi\" de dpi na seção [pdf] do arquivo %1 não é um "
                                       "número e foi lido como 0.")
                            .arg(arquivo())});
    }

    // A file far larger than any the program writes is not read at all (a 100 MB one took half a minute
    // and a gigabyte of memory): every printer reads as never calibrated, and the warning says why.
    void arquivoGrandeDemais()
    {
        CalibracaoImpressoras(arquivo()).definirDeslocamentoMm(QStringLiteral("Termica"), {0.3, -1.5});
        {
            QFile f(arquivo());
            QVERIFY(f.open(QIODevice::Append));
            const QByteArray linha = QByteArray(1023, 'x') + '\n';
            for (qint64 n = 0; n <= CalibracaoImpressoras::kMaiorArquivo / linha.size(); ++n)
                f.write(linha);
        }
        const CalibracaoImpressoras lida(arquivo());
        QCOMPARE(lida.deslocamentoMm(QStringLiteral("Termica")), QPointF(0, 0));
        QCOMPARE(
            lida.avisos(),
            QStringList{QStringLiteral("O arquivo de calibração %1 tem mais de 1 MB e não foi lido: todas "
                                       "as impressoras ficam sem calibração até que ele seja reduzido ou "
                                       "apagado.")
                            .arg(arquivo())});
        // Nor written over: the other printers' sections in it would be lost.
        const QByteArray antes = ler(arquivo());
        try {
            CalibracaoImpressoras(arquivo()).definirDeslocamentoMm(QStringLiteral("Outra"), {1, 1});
            QFAIL("nothing thrown");
        } catch (const std::runtime_error& e) {
            QCOMPARE(
                QString::fromStdString(e.what()),
                QStringLiteral("O arquivo de calibração %1 tem mais de 1 MB: a calibração não foi gravada, "
                               "para não perder o que ele contém. Reduza o arquivo ou apague-o e salve de "
                               "novo.")
                    .arg(arquivo()));
        }
        QVERIFY(ler(arquivo()) == antes);
    }

    // Saving one printer changes that printer's keys and nothing else: a person's comments, other
    // printers, keys the program does not know, the order and the line ends stay as the file has them.
    void gravacaoGuardaOResto_data()
    {
        QTest::addColumn<QByteArray>("antes");
        QTest::addColumn<QByteArray>("depois");
        const QByteArray comum = "; calibrado pelo técnico em 03/2026\n"
                                 "[impressora-Termica]\n"
                                 "# não mexer\n"
                                 "horizontal_mm = 0.3\n"
                                 "vertical_mm=-1.5\n"
                                 "observacao=etiquetas 40x25\n"
                                 "\n"
                                 "[impressora-Laser]\n"
                                 "horizontal_mm=1.0\n";
        QTest::newRow("impressora que já estava") << comum
                                                  << QByteArray("; calibrado pelo técnico em 03/2026\n"
                                                                "[impressora-Termica]\n"
                                                                "# não mexer\n"
                                                                "horizontal_mm=0.5\n"
                                                                "vertical_mm=0.2\n"
                                                                "observacao=etiquetas 40x25\n"
                                                                "\n"
                                                                "[impressora-Laser]\n"
                                                                "horizontal_mm=1.0\n");
        QTest::newRow("seção sem as chaves, no fim, sem quebra final")
            << QByteArray("[impressora-Laser]\nhorizontal_mm=1.0\n[impressora-Termica]\nmodelo=ZD220")
            << QByteArray("[impressora-Laser]\nhorizontal_mm=1.0\n[impressora-Termica]\nmodelo=ZD220\n"
                          "horizontal_mm=0.5\nvertical_mm=0.2");
        QTest::newRow("impressora nova, linhas CRLF")
            << QByteArray("; outro\r\n[impressora-Laser]\r\nhorizontal_mm=1.0\r\n")
            << QByteArray("; outro\r\n[impressora-Laser]\r\nhorizontal_mm=1.0\r\n\r\n"
                          "[impressora-Termica]\r\nhorizontal_mm=0.5\r\nvertical_mm=0.2\r\n");
        QTest::newRow("chave repetida")
            << QByteArray("[impressora-Termica]\nhorizontal_mm=1\nhorizontal_mm=2\n")
            << QByteArray("[impressora-Termica]\nhorizontal_mm=0.5\nhorizontal_mm=0.5\n"
                          "vertical_mm=0.2\n");
    }
    void gravacaoGuardaOResto()
    {
        QFETCH(QByteArray, antes);
        QFETCH(QByteArray, depois);
        QDir().mkpath(QFileInfo(arquivo()).path());
        QFile f(arquivo());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(antes);
        f.close();
        CalibracaoImpressoras(arquivo()).definirDeslocamentoMm(QStringLiteral("Termica"), {0.5, 0.2});
        QCOMPARE(ler(arquivo()), depois);
        QCOMPARE(CalibracaoImpressoras(arquivo()).deslocamentoMm(QStringLiteral("Termica")),
                 QPointF(0.5, 0.2));
    }

    // A file the program cannot read is said so, whole: a folder in its place, and a value with a NUL
    // byte (shown as a code, so the window's message is not cut at it).
    void arquivoQueNaoSeLe()
    {
        QVERIFY(QDir().mkpath(arquivo()));
        QCOMPARE(
            CalibracaoImpressoras(arquivo()).avisos(),
            QStringList{QStringLiteral("O arquivo de calibração %1 não pôde ser lido (é uma pasta, não um "
                                       "arquivo): todas as impressoras ficam sem calibração.")
                            .arg(arquivo())});
        QVERIFY(QDir(arquivo()).removeRecursively());
        QFile f(arquivo());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("[impressora-Termica]\nhorizontal_mm=0.3\0x\n", 41));
        f.close();
        QCOMPARE(
            CalibracaoImpressoras(arquivo()).avisos(),
            QStringList{QStringLiteral("O valor \"0.3\\x00x\" de horizontal_mm na seção [impressora-Termica] "
                                       "do arquivo %1 não é um número e foi lido como 0.")
                            .arg(arquivo())});
    }

    // Offsets and PDF resolution go in one write: a disk that takes only part of it keeps neither.
    void deslocamentoEDpiNumaGravacao()
    {
        CalibracaoImpressoras calibracao(arquivo());
        calibracao.definirDeslocamentoMm(QStringLiteral("Termica"), {0.1, 0.1});
        const QByteArray antes = ler(arquivo());
        {
            // Room for the new offsets alone, not for the resolution beside them.
            LimiteArquivo limite(rlim_t(antes.size()));
            QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                     calibracao.definir(QStringLiteral("Termica"), {0.3, 0.5}, 300));
        }
        QCOMPARE(ler(arquivo()), antes);
        calibracao.definir(QStringLiteral("Termica"), {0.3, -1.5}, 300);
        QCOMPARE(CalibracaoImpressoras(arquivo()).deslocamentoMm(QStringLiteral("Termica")),
                 QPointF(0.3, -1.5));
        QCOMPARE(CalibracaoImpressoras(arquivo()).dpiPdf(), 300);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 calibracao.definir(QStringLiteral("Termica"), {9, 0}, 203));
        QCOMPARE(CalibracaoImpressoras(arquivo()).dpiPdf(), 300);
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
