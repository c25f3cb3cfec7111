// Which output a label type takes, and what its layout shows.

#include "labels/TiposEtiqueta.h"
#include "layouts/DespachoEtiquetas.h"
#include "layouts/engine/LayoutEtiqueta.h"

#include <QTest>

// Checks which action DespachoEtiquetas::preparar picks for a type name, and which barcode
// elements the layouts it hands back show.
class TstDespacho : public QObject
{
    Q_OBJECT

    ImagensJanela m_imagens;

    // Each call builds a fresh dispatcher whose image callback hands back m_imagens, so no test
    // sees layouts kept by another.
    DespachoEtiquetas despacho()
    {
        return DespachoEtiquetas([this] { return m_imagens; });
    }

private Q_SLOTS:
    void catalogo()
    {
        // The program's own list: 29 types, 13 of them with a barcode.
        const auto& tipos = TiposEtiqueta::todos();
        QCOMPARE(tipos.size(), 29);
        QCOMPARE(tipos.first().nome, QStringLiteral("23 x 33"));
        QCOMPARE(tipos.at(6).nome, QStringLiteral("50 x 30 - 1 Coluna - Sem Código Barras ")); // keeps its blank
        QCOMPARE(tipos.last().nome, QStringLiteral("100 x 150"));
        QCOMPARE(std::count_if(tipos.begin(), tipos.end(), [](auto& t) { return t.codigoBarras; }), 13);
        // The lookup without the trailing blank still finds the type whose name keeps it.
        QVERIFY(TiposEtiqueta::procurar(QStringLiteral("50 x 30 - 1 Coluna - Sem Código Barras")));
        // Case counts: an upper-case X finds nothing, and an empty name finds nothing either.
        QVERIFY(!TiposEtiqueta::procurar(QStringLiteral("23 X 33")));
        QVERIFY(!TiposEtiqueta::procurar(QString()));
    }

    // Each row gives a type name, the barcode element of its layout and whether preparar leaves
    // that element visible.
    void acaoDoCodigo_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("elemento");
        QTest::addColumn<bool>("visivel");
        QTest::newRow("1 coluna com") << "50 x 30 - 1 Coluna - Com Código Barras" << "codbarras50_30_1" << true;
        // The row's label mentions the blank, but the name passed has none; it is found as in
        // catalogo.
        QTest::newRow("1 coluna sem (branco no fim)") << "50 x 30 - 1 Coluna - Sem Código Barras" << "codbarras50_30_1"
                                                       << false;
        QTest::newRow("2 colunas sem") << "50 x 30 - 2 Colunas - Sem Código Barras" << "codbarras50_30_2" << false;
        QTest::newRow("60x30 com") << "60 x 30 - Com Código Barras" << "codbarras60_30" << true;
    }
    void acaoDoCodigo()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, elemento);
        QFETCH(bool, visivel);
        DespachoEtiquetas d = despacho();
        // A non-Zebra type in the list gives Preview and a layout; the barcode element is visible
        // only for the "Com" types.
        const auto r = d.preparar(tipo);
        QCOMPARE(r.acao, DespachoEtiquetas::Resultado::Acao::Preview);
        QVERIFY(r.layout);
        QCOMPARE(r.layout->elemento(elemento)->visivel, visivel);
    }

    // Objects are made once and kept; the next dispatch of the same class sets its elements again.
    void layoutGuardadoEReconfigurado()
    {
        DespachoEtiquetas d = despacho();
        const auto com = d.preparar(QStringLiteral("60 x 30 - Com Código Barras"));
        const auto sem = d.preparar(QStringLiteral("60 x 30 - Sem Código Barras"));
        // Both 60 x 30 types share one kept layout, and the "Sem" dispatch hides the barcode on
        // it.
        QCOMPARE(com.layout, sem.layout);
        QVERIFY(!sem.layout->elemento(QStringLiteral("codbarras60_30"))->visivel);
        const TiposEtiqueta::Tipo tipo60x30 =
            *TiposEtiqueta::procurar(QStringLiteral("60 x 30 - Com Código Barras"));
        // After descartar nothing is kept for the type, so the next preparar builds the layout
        // again with the barcode shown.
        d.descartar(tipo60x30);
        QVERIFY(!d.existente(tipo60x30));
        QVERIFY(d.preparar(QStringLiteral("60 x 30 - Com Código Barras"))
                    .layout->elemento(QStringLiteral("codbarras60_30"))
                    ->visivel);
    }

    void zebraENada_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("acao");
        QTest::addColumn<bool>("comCodigo");
        using A = DespachoEtiquetas::Resultado::Acao;
        // Zebra types report their barcode flag but no layout; an empty name or one missing from
        // the list gives Nada.
        QTest::newRow("zebra com") << "60 x 30 - Com Código Barras - ZEBRA" << int(A::Zebra) << true;
        QTest::newRow("zebra sem") << "60 x 30 - Sem Código Barras - ZEBRA" << int(A::Zebra) << false;
        QTest::newRow("vazio") << "" << int(A::Nada) << false;
        QTest::newRow("fora da lista") << "60 x 30" << int(A::Nada) << false;
    }
    void zebraENada()
    {
        QFETCH(QString, tipo);
        QFETCH(int, acao);
        QFETCH(bool, comCodigo);
        DespachoEtiquetas d = despacho();
        const auto r = d.preparar(tipo);
        QCOMPARE(int(r.acao), acao);
        QCOMPARE(r.comCodigoBarras, comCodigo);
        // None of these actions comes with a layout.
        QVERIFY(!r.layout);
    }
};

QTEST_MAIN(TstDespacho)
#include "tst_despacho.moc"
