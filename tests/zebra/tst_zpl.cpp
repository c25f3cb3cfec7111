// The ZPL label program and the logo as a graphic field, byte for byte.

#include "labels/LinhaImpressao.h"
#include "zebra/ImprimirEtiquetasZebra.h"
#include "zebra/LogoZebra.h"
#include "zebra/ZplEtiqueta.h"

#include <QPainter>
#include <QTest>

namespace {
// Pins the exact text that MontarZPLEtiqueta, MontarTrabalhoZebra and ConverterLogoParaGFA
// produce: the label header, the logo field, an optional barcode, one text line, and the hex
// graphic field a logo becomes after PrepararLogoZebra. The expected strings are built by hand
// from small helpers: solid images, and hex rows repeated into a 105-row field. Escaping, blanks,
// font narrowing and the ink threshold each get table rows, and the job test checks that labels
// are joined with no separator.
QImage liso(const QColor& cor, int w = 1, int h = 1)
{
    QImage imagem(w, h, QImage::Format_RGB32);
    imagem.fill(cor);
    return imagem;
}

// A prepared logo is 105 × 105 dots. That takes 14 bytes (112 bits) per row and 14 × 105 = 1470
// bytes in all, so each row is 28 hex digits.
QString gfaDeLinhas(const QString& linha)
{
    return QStringLiteral("^GFA,1470,1470,14,") + linha.repeated(105);
}

const QString kBranco = QStringLiteral("0").repeated(28);
// Thirteen bytes of FF cover 104 dots and 80 sets the 105th; the last 7 bits of the row stay
// blank.
const QString kPreto = QStringLiteral("F").repeated(26) + QStringLiteral("80");
// A logo field with no ink, so the label tests compare the text around it without depending on a
// drawing.
const QString kLogo = QStringLiteral("^GFA,1470,1470,14,") + QStringLiteral("0").repeated(2940);
} // namespace

class TstZpl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void exemploComCodigo()
    {
        const QString esperado = QStringLiteral(
            "^XA\r\n^CI28\r\n^PW480\r\n^LL240\r\n^LH0,0\r\n^FO10,20\r\n") + kLogo + QStringLiteral(
            "\r\n^FS\r\n^FO190,20\r\n^BY2,2,60\r\n^BCN,60,Y,N,N,A\r\n^FD7891234567895^FS\r\n"
            "^FO10,170^A0N,22,22^FDRef: 123   Cor: AZUL   Nº 38^FS\r\n^XZ");
        QCOMPARE(MontarZPLEtiqueta(QStringLiteral("7891234567895"), QStringLiteral("123"), QStringLiteral("AZUL"),
                                   QStringLiteral("38"), kLogo),
                 esperado);
    }

    void linhaDeTexto_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("ref");
        QTest::addColumn<QString>("cor");
        QTest::addColumn<QString>("tam");
        QTest::addColumn<QString>("fim");
        QTest::newRow("sem código: sem bloco") << "" << "123" << "AZUL" << "38"
                                               << "^FS\r\n^FO10,170^A0N,22,22^FDRef: 123   Cor: AZUL   Nº 38^FS\r\n^XZ";
        QTest::newRow("código só brancos") << "  \t" << "1" << "A" << "P"
                                           << "^FS\r\n^FO10,170^A0N,22,22^FDRef: 1   Cor: A   Nº P^FS\r\n^XZ";
        QTest::newRow("tamanho vazio") << "" << "1" << "A" << ""
                                       << "^FO10,170^A0N,22,22^FDRef: 1   Cor: A   Nº^FS\r\n^XZ";
        QTest::newRow("ref e cor vazias") << "" << "" << "" << "38"
                                          << "^FO10,170^A0N,22,22^FDRef:    Cor:    Nº 38^FS\r\n^XZ";
        QTest::newRow("acentos") << "" << "Ção" << "Café" << "U"
                                 << "^FO10,170^A0N,22,22^FDRef: Ção   Cor: Café   Nº U^FS\r\n^XZ";
        // Command characters print literally; "_" is then escaped too.
        QTest::newRow("circunflexo") << "" << "A^B_1" << "X~Y" << "38"
                                     << "^FO10,170^A0N,22,22^FH^FDRef: A_5EB_5F1   Cor: X_7EY   Nº 38^FS\r\n^XZ";
        // With no ^ or ~ in the field, no ^FH is emitted, so a lone underscore stays literal.
        QTest::newRow("sublinhado sozinho") << "" << "A_1" << "B" << "38"
                                            << "^FO10,170^A0N,22,22^FDRef: A_1   Cor: B   Nº 38^FS\r\n^XZ";
        // In the barcode data the caret is also hex-escaped under its own ^FH, while the text
        // line, which has no caret, goes without one.
        QTest::newRow("circunflexo no código") << "12^3" << "1" << "A" << "38"
                                               << "^BCN,60,Y,N,N,A\r\n^FH^FD12_5E3^FS\r\n^FO10,170^A0N,22,22^FDRef: 1   Cor: A   Nº 38^FS\r\n^XZ";
        // Too long for the label at 22 dots: narrower characters, the whole line kept.
        QTest::newRow("linha longa estreitada")
            << QString() << "CALÇA-SKINNY-2024"
            << "Azul Índigo Estonado"
            << "U"
            << "^FO10,170^A0N,22,15^FDRef: CALÇA-SKINNY-2024   Cor: Azul Índigo Estonado   Nº U^FS\r\n^XZ";
        // The widest reference and colour the record holds: even at the narrowest font 0 draws (10 dots)
        // they do not fit; the line goes at that width.
        const QString largas = QStringLiteral("Ref: %1   Cor: %2   Nº G6")
                                   .arg(QString(50, QLatin1Char('W')), QString(30, QLatin1Char('M')));
        QTest::newRow("no mínimo da fonte")
            << "" << QString(50, QLatin1Char('W')) << QString(30, QLatin1Char('M')) << "G6"
            << QStringLiteral("^FO10,170^A0N,22,10^FD") + largas + QStringLiteral("^FS\r\n^XZ");
    }
    void linhaDeTexto()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, ref);
        QFETCH(QString, cor);
        QFETCH(QString, tam);
        QFETCH(QString, fim);
        const QString zpl = MontarZPLEtiqueta(codigo, ref, cor, tam, kLogo);
        QVERIFY2(zpl.endsWith(fim), qPrintable(zpl.right(fim.size() + 20)));
        // A code made only of blanks counts as absent, so no ^BC command appears at all, as the
        // "código só brancos" row shows.
        QCOMPARE(zpl.contains(QLatin1String("^BC")), !codigo.trimmed().isEmpty());
    }

    void trabalhoDeTresLinhas()
    {
        LinhaImpressao l;
        // The spaces and the tab around REF and COR are trimmed, since the expected label uses
        // plain "123" and "AZUL".
        l.REF = QStringLiteral(" 123 ");
        l.COR = QStringLiteral("AZUL\t");
        l.TAM = QStringLiteral("38");
        l.COD_BARRAS = QStringLiteral("7891234567895");
        const QString trabalho = QString::fromUtf8(MontarTrabalhoZebra({l, l, l}, kLogo, true));
        // The job is exactly its labels, one after another.
        QCOMPARE(trabalho, MontarZPLEtiqueta(QStringLiteral("7891234567895"), QStringLiteral("123"), QStringLiteral("AZUL"),
                                             QStringLiteral("38"), kLogo)
                               .repeated(3));
        QVERIFY(trabalho.startsWith(QLatin1String("^XA\r\n")));
        QVERIFY(trabalho.endsWith(QLatin1String("^XZ")));
        QCOMPARE(trabalho.count(QLatin1String("^XA")), 3);
        // Three labels give two joins, and at each one ^XZ is followed directly by the next ^XA
        // with no line break.
        QCOMPARE(trabalho.count(QLatin1String("^XZ^XA")), 2);
        QCOMPARE(trabalho.count(kLogo), 3);
        QCOMPARE(trabalho.count(QStringLiteral("^FDRef: 123   Cor: AZUL   Nº 38^FS")), 3);
        // Without barcode the numbers the rows carry are ignored.
        QCOMPARE(MontarTrabalhoZebra({l, l}, kLogo, false).count(QLatin1String("^BC")), 0);
    }

    void campoGrafico_data()
    {
        QTest::addColumn<QImage>("logo");
        QTest::addColumn<QString>("linha");
        // Every size here (40 × 30, 300 × 200 and 1 × 1) comes out as the same 105-row field, so
        // the logo is always rescaled to 105 × 105 dots.
        QTest::newRow("branco") << liso(Qt::white, 40, 30) << kBranco;
        QTest::newRow("preto") << liso(Qt::black, 300, 200) << kPreto;
        // These rows pin the ink cut. Under Qt's qGray weights, green gives 127 and prints, while
        // yellow gives 215 and does not. Red and blue fall well below 128.
        QTest::newRow("cinza 127 imprime") << liso(QColor(127, 127, 127)) << kPreto;
        QTest::newRow("cinza 128 não") << liso(QColor(128, 128, 128)) << kBranco;
        QTest::newRow("vermelho") << liso(QColor(255, 0, 0)) << kPreto;
        QTest::newRow("verde") << liso(QColor(0, 255, 0)) << kPreto;
        QTest::newRow("azul") << liso(QColor(0, 0, 255)) << kPreto;
        QTest::newRow("amarelo não") << liso(QColor(255, 255, 0)) << kBranco;
        QImage transparente(10, 10, QImage::Format_ARGB32);
        transparente.fill(Qt::transparent);
        // Fully transparent pixels count as white, not as their zero colour channels.
        QTest::newRow("transparente fica branco") << transparente << kBranco;
    }
    void campoGrafico()
    {
        QFETCH(QImage, logo);
        QFETCH(QString, linha);
        const QString gfa = ConverterLogoParaGFA(PrepararLogoZebra(logo));
        QCOMPARE(gfa, gfaDeLinhas(linha));
        // Converting the same logo twice gives the same text.
        QCOMPARE(ConverterLogoParaGFA(PrepararLogoZebra(logo)), gfa); // same logo, same text
    }

    void logoLargoEspremido()
    {
        QImage logo = liso(Qt::white, 210, 105);
        QPainter(&logo).fillRect(0, 0, 105, 105, Qt::black);
        const QString gfa = ConverterLogoParaGFA(PrepararLogoZebra(logo));
        // Skips the header and takes 28 hex digits, which is the first row of the field.
        const QString primeiraLinha = gfa.mid(QStringLiteral("^GFA,1470,1470,14,").size(), 28);
        int pontos = 0;
        for (QChar c : primeiraLinha)
            pontos += qPopulationCount(quint8(QString(c).toUInt(nullptr, 16)));
        QVERIFY2(pontos >= 51 && pontos <= 53, qPrintable(primeiraLinha)); // half of 105
    }

    void semBitmap()
    {
        // A null image, or one with zero width, gives an empty string rather than a header with no
        // data.
        QCOMPARE(ConverterLogoParaGFA(QImage()), QString());
        QCOMPARE(ConverterLogoParaGFA(QImage(0, 5, QImage::Format_RGB32)), QString());
        // Without PrepararLogoZebra the image keeps its size. Nine dots need 2 bytes per row, two
        // rows make 4 bytes, and FF80 is 9 ones followed by 7 blanks.
        QCOMPARE(ConverterLogoParaGFA(liso(Qt::black, 9, 2)), QStringLiteral("^GFA,4,4,2,FF80FF80"));
    }
};

QTEST_MAIN(TstZpl)
#include "tst_zpl.moc"
