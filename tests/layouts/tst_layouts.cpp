// Every label type through the dispatch and the renderer: page filling, what each layout shows, and
// barcodes that decode with the symbology of their layout.

#include "fixtures/Decodificador.h"
#include "fixtures/Pagina.h"
#include "labels/TiposEtiqueta.h"
#include "layouts/DespachoEtiquetas.h"
#include "layouts/FabricaLayouts.h"
#include "layouts/engine/LayoutEtiqueta.h"
#include "layouts/engine/Renderizador.h"
#include "layouts/modelos/ModeloLayout.h"

#include <QPainter>
#include <QTest>
#include <climits>

namespace {

// Resolution of most renders here; layout boxes are in 96-per-inch units, so a position is scaled
// by kDpi / 96 (about 2.11) before it is compared with a rendered image.
constexpr int kDpi = 203;

// An 80 × 60 picture of one colour, so pixelsDaCor can tell from the page whether it was printed.
QImage figura(const QColor& cor)
{
    QImage imagem(80, 60, QImage::Format_RGB32);
    imagem.fill(cor);
    return imagem;
}

// Rows differ by n in REF, MOD and DESCRICAO; a test may give its own barcode number, an empty one
// included.
LinhaImpressao linha(int n, const QString& codigo = QStringLiteral("2000000000015"))
{
    LinhaImpressao l;
    l.REF = QStringLiteral("R%1").arg(n);
    l.MOD = QStringLiteral("Modelo %1").arg(n);
    l.COR = QStringLiteral("Preto");
    l.TAM = QStringLiteral("38");
    l.DESCRICAO = QStringLiteral("Modelo %1 Preto").arg(n);
    l.COD_BARRAS = codigo;
    return l;
}

QVector<LinhaImpressao> linhas(int n)
{
    QVector<LinhaImpressao> v;
    for (int i = 1; i <= n; ++i)
        v << linha(i);
    return v;
}

// Pixels of a colour (within a tolerance) in the whole page.
int pixelsDaCor(const QImage& imagem, const QColor& cor)
{
    int n = 0;
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x) {
            const QColor c = imagem.pixelColor(x, y);
            // A pixel counts only when all three channels are within 29 of the target, so the
            // green picture and the red logo never count for each other.
            if (std::abs(c.red() - cor.red()) < 30 && std::abs(c.green() - cor.green()) < 30 &&
                std::abs(c.blue() - cor.blue()) < 30)
                ++n;
        }
    return n;
}

// Box of a named element in page units: page-level elements keep their own box, others move by the
// band's top-left and, in a grid, by whole cells; with larguraCelula 60 and intervalo 5, cell 2
// moves 130 right. The shift is horizontal only, so only first-row cells are reached.
QRect naPagina(const LayoutEtiqueta& layout, const QString& elemento, int celula = 0)
{
    const DefinicaoLayout& d = layout.definicao();
    const Elemento* e = layout.elemento(elemento);
    if (e->naPagina)
        return e->caixa;
    QPoint origem = d.banda.topLeft();
    if (d.grade)
        origem += QPoint(celula * (d.grade->larguraCelula + d.grade->intervalo), 0);
    return e->caixa.translated(origem);
}

} // namespace

// Qt Test runs each private slot as a test, runs init before each, and feeds a slot the rows of
// its _data slot through QFETCH.
class TstLayouts : public QObject
{
    Q_OBJECT

    ImagensJanela m_imagens;
    // The lambda returns m_imagens as it is at each call, so what a test changes before preparar
    // is what the dispatch gets.
    DespachoEtiquetas m_despacho{[this] { return m_imagens; }};

    // An unknown type name aborts the whole run with qFatal, since no check can go on without a
    // layout.
    LayoutEtiqueta& preparar(const QString& tipo)
    {
        const auto r = m_despacho.preparar(tipo);
        if (!r.layout)
            qFatal("no layout for %s", qPrintable(tipo));
        return *r.layout;
    }

private Q_SLOTS:
    // Puts back the green picture, the image option on and the red logo before every test, because
    // imagemDoProduto and logo clear or change them for single rows.
    void init() { m_imagens = {figura(QColor(0, 160, 0)), true, figura(QColor(200, 0, 0))}; }

    void preenchimentoDasPaginas_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<int>("paginas");
        // Each row gives a type, the rows to print and the pages expected; 4 tags at 3 per page
        // need 2 pages.
        QTest::newRow("23 x 33: 3 por página") << "23 x 33" << 4 << 2;
        QTest::newRow("laser: 27 por folha") << "25,4 x 66,7 (laser)" << 30 << 2;
        QTest::newRow("laser: folha cheia") << "25,4 x 66,7 (laser)" << 27 << 1;
        QTest::newRow("29 x 90: uma por linha") << "29 x 90 - Com Código Barras" << 3 << 3;
        QTest::newRow("100 x 150: uma por linha") << "100 x 150" << 3 << 3;
        QTest::newRow("80 x 40") << "80 x 40 - Com Código Barras" << 2 << 2;
        // 2147483647 / 3 rounded up is 715827883; the count must be that ceiling even where adding
        // 2 before dividing would overflow int.
        QTest::newRow("23 x 33: o maior int") << "23 x 33" << INT_MAX << 715827883;
    }
    void preenchimentoDasPaginas()
    {
        QFETCH(QString, tipo);
        QFETCH(int, linhas);
        QFETCH(int, paginas);
        QCOMPARE(Renderizador::paginas(preparar(tipo).definicao(), linhas), paginas);
    }

    // 4 price tags: the second page holds one tag, in its left cell.
    void precoUltimaPagina()
    {
        LayoutEtiqueta& l = preparar(QStringLiteral("23 x 33"));
        // Page index 1 is the second page, which holds only the fourth row.
        const QImage segunda = renderizarPagina(l, linhas(4), 1, kDpi);
        const QVector<CodigoLido> lidos = lerCodigos(segunda);
        QCOMPARE(lidos.size(), 1);
        const int larguraCelula = l.definicao().grade->larguraCelula;
        // The decoded symbol must end left of the first cell's right edge; the edge is scaled to
        // the 203 dpi image, so 100 units become 211 pixels.
        QVERIFY(lidos[0].posicao.right() < (l.definicao().banda.left() + larguraCelula) * kDpi / 96);
        // From one unit past the first cell, a 500 × 100 strip from the top, where the empty
        // second and third cells lie, must hold no dark pixel.
        QCOMPARE(pixelsEscuros(segunda, QRect(l.definicao().banda.left() + larguraCelula + 1, 0, 500, 100), kDpi), 0);
    }

    // 30 laser labels: the second sheet has three, in its first row.
    void laserSegundaFolha()
    {
        LayoutEtiqueta& l = preparar(QStringLiteral("25,4 x 66,7 (laser)"));
        QVector<LinhaImpressao> v = linhas(30);
        // 27 labels fill the first sheet, so sheet index 1 holds rows 28 to 30; at 96 dpi layout
        // units and image pixels are equal.
        const QImage segunda = renderizarPagina(l, v, 1, 96);
        const QRect banda = l.definicao().banda;
        const QRect primeiraFila(banda.left(), banda.top(), banda.width(), l.definicao().grade->alturaLinha);
        QVERIFY(pixelsEscuros(segunda, primeiraFila, 96) > 0);
        // Everything from two pixels below the first row of cells must be blank.
        QCOMPARE(pixelsEscuros(segunda, QRect(0, primeiraFila.bottom() + 2, 816, 1056), 96), 0);
        // The picture prints in every cell of the first sheet.
        QVERIFY(pixelsDaCor(renderizarPagina(l, v, 0, 96), QColor(0, 160, 0)) > 27 * 79 * 60);
    }

    void imagemDoProduto_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("comImagem");
        QTest::addColumn<bool>("temFoto");
        QTest::addColumn<bool>("aparece");
        QTest::newRow("60x40 P com imagem") << "60 x 40 - Com Código Barras" << true << true << true;
        QTest::newRow("60x40 P sem imagem") << "60 x 40 - Com Código Barras" << false << true << false;
        QTest::newRow("70x35 Q ignora a opção") << "70 x 35 - Com Código Barras" << false << true << true;
        QTest::newRow("100x50 P sem foto") << "100 x 50" << true << false << false;
        QTest::newRow("29x90 sem imagem") << "29 x 90 - Com Código Barras" << false << true << false;
        QTest::newRow("29x90 com imagem") << "29 x 90 - Sem Código Barras" << true << true << true;
        QTest::newRow("80x40 na página") << "80 x 40 - Sem Código Barras" << true << true << true;
        QTest::newRow("100x150 enche a etiqueta") << "100 x 150" << false << true << true;
    }
    void imagemDoProduto()
    {
        QFETCH(QString, tipo);
        QFETCH(bool, comImagem);
        QFETCH(bool, temFoto);
        QFETCH(bool, aparece);
        // The rows show some layouts following the window's image option and others printing the
        // picture regardless.
        m_imagens.comImagem = comImagem;
        // An empty QImage is a product without a photo; no picture is then expected even with the
        // option on.
        if (!temFoto)
            m_imagens.produto = QImage();
        LayoutEtiqueta& l = preparar(tipo);
        const QImage pagina = renderizarPagina(l, {linha(1)}, 0, 96);
        // More than 100 green pixels counts as the picture shown.
        QCOMPARE(pixelsDaCor(pagina, QColor(0, 160, 0)) > 100, aparece);
    }

    void logo_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("temLogo");
        QTest::newRow("75x35 sem logo") << "75 x 35 - Sem Código Barras" << false;
        QTest::newRow("75x35 com logo") << "75 x 35 - Com Código Barras" << true;
        QTest::newRow("ecommerce sem logo") << "60 x 40 - Ecommerce" << false;
        QTest::newRow("ecommerce vestuário") << "60 x 40 - Ecommerce Vestuário" << true;
    }
    void logo()
    {
        QFETCH(QString, tipo);
        QFETCH(bool, temLogo);
        // Without a logo the window gives an empty image, and no red may reach the page.
        if (!temLogo)
            m_imagens.logo = QImage();
        const QImage pagina = renderizarPagina(preparar(tipo), {linha(1)}, 0, 96);
        QCOMPARE(pixelsDaCor(pagina, QColor(200, 0, 0)) > 100, temLogo);
    }

    void textoGirado_data()
    {
        QTest::addColumn<QString>("ref");
        QTest::addColumn<QString>("cor");
        QTest::addColumn<QString>("tam");
        QTest::addColumn<QString>("texto");
        QTest::newRow("brancos nas pontas") << "A1 " << " Azul" << "38" << "Ref:A1 Azul 38";
        QTest::newRow("controles") << "\tA1\n" << "Azul\r" << " P " << "Ref:A1 Azul P";
        // Empty REF and COR still leave the spaces between the columns, so two spaces come before
        // the size.
        QTest::newRow("vazios") << "" << "" << "U" << "Ref:  U";
    }
    void textoGirado()
    {
        QFETCH(QString, ref);
        QFETCH(QString, cor);
        QFETCH(QString, tam);
        QFETCH(QString, texto);
        LinhaImpressao l;
        l.REF = ref;
        l.COR = cor;
        l.TAM = tam;
        // The layout is made by class name straight from the factory and copied, without the
        // dispatch.
        LayoutEtiqueta layout = *FabricaLayouts::criar(QStringLiteral("TfrmRep29x90"));
        // After antesDaBanda takes the row, lblCor must hold each column trimmed of spaces, tabs
        // and line breaks, joined after Ref:.
        layout.antesDaBanda(l);
        QCOMPARE(layout.texto(QStringLiteral("lblCor")), texto);
    }

    // Each barcode type decodes to the row's number, in its layout's symbology; no bars without barcode.
    void codigos_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("simbologia"); // empty: no barcode
        for (const TiposEtiqueta::Tipo& t : TiposEtiqueta::todos()) {
            // Types whose zebra() is true get no row, here and in nadaForaDaBanda.
            if (t.zebra())
                continue;
            QString s;
            if (t.codigoBarras) {
                const QString classe = t.modelo->definicao.classe;
                const bool ean =
                    QStringList{
                        QStringLiteral("TfrmRep50x30_2col"),     QStringLiteral("TfrmRep60x40"),
                        QStringLiteral("TfrmRep60x40Ecommerce"), QStringLiteral("TfrmRep60x40Ecommerce2"),
                        QStringLiteral("TfrmRep60x40Veze"),      QStringLiteral("TfrmRep70x35"),
                        QStringLiteral("TfrmRep75x35")}
                        .contains(classe);
                // Expected identifier as the decoder reports it: one for the seven listed classes,
                // one for TfrmRep60x30, and a third for every other layout with a barcode.
                s = ean                                        ? QStringLiteral("]E0")
                    : classe == QStringLiteral("TfrmRep60x30") ? QStringLiteral("]C1")
                                                               : QStringLiteral("]C0");
            }
            QTest::newRow(qPrintable(t.nome.trimmed())) << t.nome.trimmed() << s;
        }
    }
    void codigos()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, simbologia);
        LayoutEtiqueta& l = preparar(tipo);
        // Rows of types without barcode carry no number; the layouts must print none either way.
        const QString numero = simbologia.isEmpty() ? QString() : QStringLiteral("7891234567895");
        // Layouts expecting ]C0 are rendered at 300 dpi, the rest at kDpi.
        const QImage pagina = renderizarPagina(l, {linha(1, numero)}, 0, simbologia == "]C0" ? 300 : kDpi);
        const QVector<CodigoLido> lidos = lerCodigos(pagina);
        if (simbologia.isEmpty()) {
            // Without a barcode nothing on the page may decode at all.
            QVERIFY(lidos.isEmpty());
            return;
        }
        QCOMPARE(lidos.size(), 1);
        QCOMPARE(lidos[0].texto, numero);
        QCOMPARE(lidos[0].simbologia, simbologia);
    }

    // Nothing drawn outside the band (or the page's own elements' boxes), whatever the texts.
    void nadaForaDaBanda_data()
    {
        QTest::addColumn<QString>("tipo");
        for (const TiposEtiqueta::Tipo& t : TiposEtiqueta::todos())
            if (!t.zebra())
                QTest::newRow(qPrintable(t.nome.trimmed())) << t.nome.trimmed();
    }
    void nadaForaDaBanda()
    {
        QFETCH(QString, tipo);
        LayoutEtiqueta& l = preparar(tipo);
        const QString longo = QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
        LinhaImpressao v = linha(1, QStringLiteral("7891234567895"));
        // Every text column gets 48 W's, a wide letter, so each text runs long, and TAM a two-part
        // size.
        v.REF = v.COR = v.MOD = v.DESCRICAO = v.MATERIAL = v.ESTAMPA = v.SKU = v.PRECO = longo;
        v.TAM = QStringLiteral("43/44");
        const DefinicaoLayout& d = l.definicao();
        // 30 copies fill every cell of a grid page, the laser sheet's 27 included; only page 0 is
        // drawn.
        QImage pagina = renderizarPagina(l, QVector<LinhaImpressao>(30, v), 0, 96);
        // Page-level elements print beside the band: blank them out first.
        QPainter p(&pagina);
        for (const Elemento& e : d.elementos)
            if (e.naPagina)
                p.fillRect(e.caixa.adjusted(-1, -1, 1, 1), Qt::white);
        // The painter is ended so its fills are finished before pixelsEscuros reads the image.
        p.end();
        QRect area = d.banda;
        // In a grid the area covers all rows of cells, linhas × alturaLinha, instead of the band's
        // own height.
        if (d.grade)
            area.setHeight(d.grade->linhas * d.grade->alturaLinha);
        QVERIFY(pixelsEscuros(pagina, area, 96) > 0);
        // Some ink must fall in the area, and the count over the area grown by one pixel each
        // side, taken with the flag set, may reach 2 at most.
        QVERIFY(pixelsEscuros(pagina, area.adjusted(-1, -1, 1, 1), 96, true) <= 2);
    }

    void tamanhoCentradoNaCaixa_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("elemento");
        QTest::newRow("60x40") << "60 x 40 - Com Código Barras" << "RLDBText12";
        QTest::newRow("70x35 branco no preto") << "70 x 35 - Com Código Barras" << "RLDBText3";
        QTest::newRow("75x35 branco no preto") << "75 x 35 - Com Código Barras" << "RLDBText33";
    }
    // "G1" and "43/44" both stay centred in the fixed box: their ink is centred on the same line.
    void tamanhoCentradoNaCaixa()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, elemento);
        LayoutEtiqueta& l = preparar(tipo);
        const QRect caixa = naPagina(l, elemento);
        // A short and a long size go in the same box; each must come out centred, so the box
        // neither aligns left nor follows the text.
        for (const QString tam : {QStringLiteral("G1"), QStringLiteral("43/44")}) {
            LinhaImpressao v = linha(1);
            v.TAM = tam;
            const QImage pagina = renderizarPagina(l, {v}, 0, 300);
            // 300 / 96 = 3.125: a box at x 100, 40 wide, becomes x 312, 125 wide, and 3 px in from
            // its edges spans x 315 to 433.
            const double k = 300 / 96.0;
            const QRect r = QRect(int(caixa.left() * k), int(caixa.top() * k), int(caixa.width() * k), int(caixa.height() * k))
                                .adjusted(3, 3, -3, -3); // inside the box, clear of its edges
            // The background is sampled just inside the corner, so white text on a black box works
            // as black on white does.
            const QRgb fundo = pagina.pixel(r.left() + 1, r.top() + 1);
            // Starting each bound at the opposite edge leaves direita ≤ esquerda when no ink is
            // found, which fails the check below.
            int esquerda = r.right(), direita = r.left();
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (std::abs(qGray(pagina.pixel(x, y)) - qGray(fundo)) > 100) {
                        esquerda = std::min(esquerda, x);
                        direita = std::max(direita, x);
                    }
            QVERIFY2(direita > esquerda, qPrintable(tam));
            // The middle of the ink must lie within 4 px, about 1.3 layout units, of the box's
            // centre.
            QVERIFY2(std::abs((esquerda + direita) / 2 - r.center().x()) <= 4, qPrintable(tam));
        }
    }
};

QTEST_MAIN(TstLayouts)
#include "tst_layouts.moc"
