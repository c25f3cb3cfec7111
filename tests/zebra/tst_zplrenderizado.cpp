// A generated Zebra label drawn by an independent ZPL renderer (npm zpl-renderer-js, installed by
// scripts/test into the folder ROTULIM_ZPL_RENDERER): its barcode must decode and fit the label, and its
// text line must end inside it.

#include "fixtures/Decodificador.h"
#include "fixtures/RenderizadorZpl.h"
#include "fixtures/ServidorTeste.h"
#include "zebra/FonteZero.h"
#include "zebra/LogoZebra.h"
#include "zebra/ZplEtiqueta.h"

#include <QImage>
#include <QTest>

namespace {
// The label drawn on a canvas wider than the label, its print width widened to match: the renderer clips
// at the print width, so this shows where ink would end on a longer label.
const int kLarguraSemCorte = 800;
QString semCorte(QString zpl)
{
    return zpl.replace(QLatin1String("^PW480"), QStringLiteral("^PW%1").arg(kLarguraSemCorte));
}

// The rightmost column with ink in rows y0 to y1 (exclusive); -1 without ink.
int fimDaTinta(const QImage& imagem, int y0, int y1)
{
    for (int x = imagem.width() - 1; x >= 0; --x)
        for (int y = y0; y < y1; ++y)
            if (qGray(imagem.pixel(x, y)) < 128)
                return x;
    return -1;
}
} // namespace

class TstZplRenderizado : public QObject
{
    Q_OBJECT

    static QImage renderizar(const QString& zpl, int larguraPontos = 480)
    {
        return RenderizadorZpl::renderizar(zpl, larguraPontos);
    }

private Q_SLOTS:
    void initTestCase() { ROTULIM_EXIGIR_RENDERIZADOR_ZPL(); }

    void codigoCabeNaEtiqueta_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::newRow("EAN da loja") << "2000000000015";
        QTest::newRow("EAN com zero") << "0123456789012";
    }
    void codigoCabeNaEtiqueta()
    {
        QFETCH(QString, numero);
        QImage preto(40, 40, QImage::Format_RGB32);
        preto.fill(Qt::black);
        const QString zpl =
            MontarZPLEtiqueta(numero, QStringLiteral("A1020"), QStringLiteral("Açaí"), QStringLiteral("38"),
                              ConverterLogoParaGFA(PrepararLogoZebra(preto)));
        const QImage etiqueta = renderizar(zpl);
        QCOMPARE(etiqueta.size(), QSize(480, 240));
        const QVector<CodigoLido> lidos = lerCodigos(etiqueta);
        QCOMPARE(lidos.size(), 1);
        QCOMPARE(lidos[0].texto, numero);
        QVERIFY2(lidos[0].posicao.right() < 470, qPrintable(QString::number(lidos[0].posicao.right())));
        // The logo prints at its place: 105 × 105 dots from 10,20.
        QCOMPARE(qGray(etiqueta.pixel(60, 70)), 0);
    }

    // The same label with the barcode command as first written (no mode): the printer starts in
    // subset B, the symbol runs past the 480-dot width and nothing can read it.
    void semModoAutomaticoNaoCabe()
    {
        QString zpl = MontarZPLEtiqueta(
            QStringLiteral("2000000000015"), QStringLiteral("A1"), QStringLiteral("B"), QStringLiteral("38"),
            ConverterLogoParaGFA(PrepararLogoZebra(QImage(1, 1, QImage::Format_RGB32))));
        zpl.replace(QStringLiteral("^BCN,60,Y,N,N,A"), QStringLiteral("^BCN,60,Y,N,N"));
        QVERIFY(lerCodigos(renderizar(zpl)).isEmpty());
    }

    // A reference and colour too long for 22-dot characters: the line, the size at its end, ends inside
    // the 480-dot label. Drawn again without the size, the line ends earlier: the size's ink is there.
    void linhaLongaCabeInteira()
    {
        const QString zpl = MontarZPLEtiqueta(
            QString(), QStringLiteral("CALÇA-SKINNY-2024"), QStringLiteral("Azul Índigo Estonado"),
            QStringLiteral("U"), ConverterLogoParaGFA(PrepararLogoZebra(QImage(1, 1, QImage::Format_RGB32))));
        QString semTamanho = zpl;
        semTamanho.replace(QStringLiteral("   Nº U^FS"), QStringLiteral("   Nº^FS"));
        QVERIFY(semTamanho != zpl);

        const int fim = fimDaTinta(renderizar(semCorte(zpl), kLarguraSemCorte), 150, 240);
        const int fimSemTamanho = fimDaTinta(renderizar(semCorte(semTamanho), kLarguraSemCorte), 150, 240);
        QVERIFY2(fim < 480, qPrintable(QString::number(fim)));
        QVERIFY2(fim > fimSemTamanho, qPrintable(QStringLiteral("%1 <= %2").arg(fim).arg(fimSemTamanho)));
    }

    // The width the label builder estimates for a line is never less than what the renderer draws, for
    // capitals, small letters, digits, accents and the marks drawn widest.
    void estimativaCobreODesenho()
    {
        const QStringList textos = {
            QStringLiteral("Ref: CALÇA-SKINNY-2024   Cor: Azul Índigo Estonado   Nº U"),
            QStringLiteral("MWMWMWMWMW mwmwmwmwmw @%&@%&"),
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789"),
            QStringLiteral("abcdefghijklmnopqrstuvwxyz ÁÃÇÉÍÓÚ áãçéíóú ºª"),
            QStringLiteral("----****,,,,....````''''\"\"\"\"::::;;;;"),
            QStringLiteral("iiiillllIIII||||!!!!ffffttttrrrr(((())))"),
        };
        QString zpl = QStringLiteral("^XA\r\n^CI28\r\n^PW%1\r\n^LL240\r\n^LH0,0\r\n").arg(kLarguraSemCorte);
        for (int i = 0; i < textos.size(); ++i)
            zpl += QStringLiteral("^FO10,%1^A0N,22,22^FD%2^FS\r\n").arg(10 + 36 * i).arg(textos[i]);
        zpl += QStringLiteral("^XZ");
        const QImage desenho = renderizar(zpl, kLarguraSemCorte);
        for (int i = 0; i < textos.size(); ++i) {
            const int fim = fimDaTinta(desenho, 10 + 36 * i, 10 + 36 * i + 30);
            const double estimativa = FonteZero::larguraEstimada(textos[i], 22);
            QVERIFY2(fim > 10 && fim - 10 <= estimativa,
                     qPrintable(QStringLiteral("%1: %2 > %3").arg(textos[i]).arg(fim - 10).arg(estimativa)));
        }
    }
};

QTEST_MAIN(TstZplRenderizado)
#include "tst_zplrenderizado.moc"
