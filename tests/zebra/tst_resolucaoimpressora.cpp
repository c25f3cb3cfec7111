// The resolution pages are drawn for, as the spooler reports each printer's default, and the calibration
// that goes with the printer's name.

#include "app/DestinoDaImpressora.h"
#include "fixtures/ServidorCups.h"
#include "layouts/engine/DefinicaoLayout.h"
#include "printing/ResolucaoImpressora.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

// Checks two things against a private CUPS spooler: the dots per inch that
// ResolucaoImpressora::dpi reads as a queue's default, and how DestinoDaImpressora::para picks a
// resolution and an offset for a QPrinter. The queues are created once for the whole class and the
// spooler is dropped only at the end, so every test and row sees the same three queues.
class TstResolucaoImpressora : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServidorCups> m_cups;

private Q_SLOTS:
    void initTestCase()
    {
        INICIAR_CUPS(m_cups);
        // Two queues report a default resolution and one raw queue reports none; that raw queue is
        // the first zero case below.
        QVERIFY(m_cups->criarFilaComResolucao(QStringLiteral("Termica203"), 203));
        QVERIFY(m_cups->criarFilaComResolucao(QStringLiteral("Laser300"), 300));
        QVERIFY(m_cups->criarFilaRaw(QStringLiteral("Crua")));
    }
    void cleanupTestCase() { m_cups.reset(); }

    void padraoDaImpressora_data()
    {
        QTest::addColumn<QString>("impressora");
        QTest::addColumn<int>("dpi");
        QTest::newRow("térmica de 203 dpi") << "Termica203" << 203;
        QTest::newRow("laser de 300 dpi") << "Laser300" << 300;
        // Zero stands for "unknown" in three cases: a queue without a resolution, a name the
        // spooler lacks, and an empty name.
        QTest::newRow("fila crua: não diz") << "Crua" << 0;
        QTest::newRow("não instalada") << "NaoExiste" << 0;
        QTest::newRow("sem nome") << "" << 0;
    }
    void padraoDaImpressora()
    {
        QFETCH(QString, impressora);
        QFETCH(int, dpi);
        QCOMPARE(ResolucaoImpressora::dpi(impressora), dpi);
    }

    // A printer's pages: its own resolution and its calibration; a PDF file: the chosen resolution or
    // the layout's default, never a printer's offset.
    void destinoDasPaginas()
    {
        QTemporaryDir pasta;
        // The calibration is kept in a file inside the temporary folder, so each run starts with
        // no saved offsets and no PDF resolution.
        CalibracaoImpressoras calibracao(pasta.filePath(QStringLiteral("impressoras.ini")));
        calibracao.definirDeslocamentoMm(QStringLiteral("Termica203"), QPointF(0.5, -1.2));
        DefinicaoLayout rolo;
        rolo.paginaMm = {60, 40};
        DefinicaoLayout folha;
        folha.cartaUS = true;

        QPrinter termica;
        termica.setPrinterName(QStringLiteral("Termica203"));
        // Confirms that the QPrinter kept the name, so the assertions that follow test the spooler
        // lookup rather than an empty name.
        QCOMPARE(termica.printerName(), QStringLiteral("Termica203"));
        DestinoImpressao d = DestinoDaImpressora::para(termica, rolo, calibracao);
        QCOMPARE(d.dpi, 203);
        QCOMPARE(d.deslocamentoMm, QPointF(0.5, -1.2));

        QPrinter pdf;
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(pasta.filePath(QStringLiteral("x.pdf")));
        // While no PDF resolution is set, the 60 × 40 mm roll gets 203 and the US letter sheet
        // gets 300. After definirDpiPdf(600), the roll gets 600.
        QCOMPARE(DestinoDaImpressora::para(pdf, rolo, calibracao).dpi, 203);
        QCOMPARE(DestinoDaImpressora::para(pdf, folha, calibracao).dpi, 300);
        QCOMPARE(DestinoDaImpressora::para(pdf, rolo, calibracao).deslocamentoMm, QPointF());
        calibracao.definirDpiPdf(600);
        QCOMPARE(DestinoDaImpressora::para(pdf, rolo, calibracao).dpi, 600);
    }
};

QTEST_MAIN(TstResolucaoImpressora)
#include "tst_resolucaoimpressora.moc"
