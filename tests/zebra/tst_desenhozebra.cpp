// The Zebra label drawn on screen against the same label's ZPL drawn by an independent renderer: the two
// come from the same fields, so logo and bars agree dot for dot and the texts but for the glyphs' own
// shapes (the screen has no copy of the printer's font, only a narrow bold face of its proportions).

#include "fixtures/RenderizadorZpl.h"
#include "fixtures/ServidorTeste.h"
#include "zebra/CamposZebra.h"
#include "zebra/DesenhoZebra.h"
#include "zebra/LogoZebra.h"
#include "zebra/ZplEtiqueta.h"

#include <QTest>

namespace {
// The rightmost column with ink in the text line's rows.
int fimDaLinha(const QImage& etiqueta)
{
    for (int x = etiqueta.width() - 1; x >= 0; --x)
        for (int y = CamposZebra::kOrigemTexto.y() - 6; y < etiqueta.height(); ++y)
            if (qGray(etiqueta.pixel(x, y)) < 128)
                return x;
    return -1;
}
} // namespace

class TstDesenhoZebra : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ROTULIM_EXIGIR_RENDERIZADOR_ZPL(); }

    void comoORenderizador_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("ref");
        QTest::addColumn<QString>("cor");
        QTest::addColumn<QString>("tam");
        QTest::addColumn<double>("minimo");
        const auto linha = [](const char* nome, const char* numero, const char* ref, const char* cor,
                              const char* tam, double minimo) {
            QTest::newRow(nome) << QString::fromUtf8(numero) << QString::fromUtf8(ref)
                                << QString::fromUtf8(cor) << QString::fromUtf8(tam) << minimo;
        };
        linha("EAN da loja", "2000000000015", "A1020", "Azul", "38", 0.98);
        linha("EAN de fábrica, acentos", "7891234567895", "BT77", "Café", "43/44", 0.98);
        linha("sem código", "", "T100", "Preto", "GG", 0.98);
        // A line that fills the label holds three times the glyphs, and so their differences.
        linha("linha longa", "7891234567895", "BOTA-77", "Café com Leite", "43/44", 0.97);
        linha("linha estreitada", "2000000000022", "CALÇA-SKINNY-2024", "Azul Índigo Estonado", "U", 0.97);
    }
    void comoORenderizador()
    {
        QFETCH(QString, numero);
        QFETCH(QString, ref);
        QFETCH(QString, cor);
        QFETCH(QString, tam);
        QFETCH(double, minimo);
        const QImage logo = RenderizadorZpl::logoDeTeste();
        const QImage impresso = RenderizadorZpl::renderizar(
            MontarZPLEtiqueta(numero, ref, cor, tam, ConverterLogoParaGFA(PrepararLogoZebra(logo))));
        const QImage desenhado = DesenhoZebra::desenhar(CamposZebra::de(numero, ref, cor, tam), logo);
        QCOMPARE(desenhado.size(), QSize(CamposZebra::kLargura, CamposZebra::kAltura));
        const double iguais = RenderizadorZpl::pontosIguais(impresso, desenhado);
        QVERIFY2(iguais >= minimo, qPrintable(QString::number(iguais * 100, 'f', 2) + QStringLiteral(" %")));
        // The line ends where the printer's does, give or take a third of a character.
        QVERIFY(std::abs(fimDaLinha(impresso) - fimDaLinha(desenhado)) <= 8);
    }
};

QTEST_MAIN(TstDesenhoZebra)
#include "tst_desenhozebra.moc"
