// The layout engine through its thermal layouts: pages, cells, clipping and barcodes that decode.

#include "fixtures/Decodificador.h"
#include "fixtures/Pagina.h"
#include "labels/Ean13.h"
#include "labels/TiposEtiqueta.h"
#include "layouts/FabricaLayouts.h"
#include "layouts/engine/GeometriaCodigo.h"
#include "layouts/engine/Renderizador.h"
#include "layouts/engine/SimboloBarras.h"
#include "layouts/engine/TrabalhoEtiquetas.h"
#include "layouts/engine/VerificacaoCodigos.h"

#include <QPainter>
#include <QTest>
#include <functional>
#include <memory>

namespace {

using Fabrica = std::function<std::unique_ptr<LayoutEtiqueta>()>;

Fabrica fabrica(const char* classe)
{
    return [classe] { return FabricaLayouts::criar(QString::fromLatin1(classe)); };
}

// The two-column roll with a grid of colunas × linhas cells, as no model file may give it.
Fabrica comGrade(int colunas, int linhas)
{
    return [=] {
        DefinicaoLayout d = FabricaLayouts::criar(QStringLiteral("TfrmRep50x30_2col"))->definicao();
        d.grade->colunas = colunas;
        d.grade->linhas = linhas;
        return std::make_unique<LayoutEtiqueta>(d);
    };
}

LinhaImpressao linha(const QString& codigo, const QString& ref = QStringLiteral("A1020"),
                     const QString& tam = QStringLiteral("38"))
{
    LinhaImpressao l;
    l.REF = ref;
    l.MOD = QStringLiteral("Tênis Casual Couro");
    l.COR = QStringLiteral("Marrom Café");
    l.COD_BARRAS = codigo;
    l.TAM = tam;
    return l;
}

QString comDigito(const QString& base)
{
    return base + QString::number(Ean13::digitoVerificador(base));
}

QRect emDpi(const QRect& r, int dpi)
{
    const double k = dpi / 96.0;
    return QRect(int(r.left() * k), int(r.top() * k), int(r.width() * k), int(r.height() * k));
}

constexpr int kDpi = 203;

} // namespace

Q_DECLARE_METATYPE(Fabrica)

class TstRenderizador : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void codigoDecodifica_data()
    {
        QTest::addColumn<Fabrica>("criar");
        QTest::addColumn<QString>("elemento");
        QTest::addColumn<QString>("simbologia");
        QTest::newRow("50x30 Code 128 A") << fabrica("TfrmRep50x30") << "codbarras50_30_1"
                                          << "]C0";
        QTest::newRow("50x30 2 colunas EAN-13") << fabrica("TfrmRep50x30_2col") << "codbarras50_30_2"
                                                << "]E0";
        QTest::newRow("60x30 GS1-128 A") << fabrica("TfrmRep60x30") << "codbarras60_30"
                                         << "]C1";
    }
    void codigoDecodifica()
    {
        QFETCH(Fabrica, criar);
        QFETCH(QString, elemento);
        QFETCH(QString, simbologia);
        for (const QString numero : {QStringLiteral("2000000000015"), QStringLiteral("7891234567895"),
                                     QStringLiteral("0123456789012")}) {
            auto layout = criar();
            const QImage pagina = renderizarPagina(*layout, {linha(numero)}, 0, kDpi);
            const QVector<CodigoLido> lidos = lerCodigos(pagina);
            QCOMPARE(lidos.size(), 1);
            QCOMPARE(lidos[0].texto, numero);
            QCOMPARE(lidos[0].simbologia, simbologia);
            const QRect caixa =
                layout->elemento(elemento)->caixa.translated(layout->definicao().banda.topLeft());
            QVERIFY2(emDpi(caixa, kDpi).adjusted(-2, -2, 2, 2).contains(lidos[0].posicao),
                     qPrintable(numero));
        }
    }

    void paginas_data()
    {
        QTest::addColumn<Fabrica>("criar");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<int>("paginas");
        QTest::newRow("1 coluna, 5 linhas") << fabrica("TfrmRep50x30") << 5 << 5;
        QTest::newRow("2 colunas, 3 linhas") << fabrica("TfrmRep50x30_2col") << 3 << 2;
        QTest::newRow("2 colunas, 4 linhas") << fabrica("TfrmRep50x30_2colSimples") << 4 << 2;
        QTest::newRow("nenhuma linha") << fabrica("TfrmRep60x30") << 0 << 0;
        // Labels a page counted in 64 bits: in 32, 2^32 wraps to none (a division by zero) and 46341² to a
        // negative count (no page at all). A grid of no cell still prints one label a page.
        QTest::newRow("grade de 65536 × 65536") << comGrade(65536, 65536) << 10 << 1;
        QTest::newRow("grade de 46341 × 46341") << comGrade(46341, 46341) << 10 << 1;
        QTest::newRow("grade sem células") << comGrade(0, 0) << 3 << 3;
    }
    void paginas()
    {
        QFETCH(Fabrica, criar);
        QFETCH(int, linhas);
        QFETCH(int, paginas);
        QCOMPARE(Renderizador::paginas(criar()->definicao(), linhas), paginas);
    }

    // Three rows on two columns: rows 1 and 2 side by side, row 3 alone on the left of page 2.
    void duasColunas()
    {
        LayoutEtiqueta layout = *FabricaLayouts::criar(QStringLiteral("TfrmRep50x30_2col"));
        const QVector<LinhaImpressao> linhas = {linha("2000000000015"), linha("2000000000022"),
                                                linha("2000000000039")};
        const Grade g = *layout.definicao().grade;
        QCOMPARE(g.larguraCelula, 170);
        const QRect banda = layout.definicao().banda;
        const QRect esquerda(banda.left(), banda.top(), g.larguraCelula, banda.height());
        const QRect direita = esquerda.translated(g.larguraCelula + g.intervalo, 0);

        QVector<CodigoLido> lidos = lerCodigos(renderizarPagina(layout, linhas, 0, kDpi));
        std::sort(lidos.begin(), lidos.end(),
                  [](auto& a, auto& b) { return a.posicao.left() < b.posicao.left(); });
        QCOMPARE(lidos.size(), 2);
        QCOMPARE(lidos[0].texto, QStringLiteral("2000000000015"));
        QVERIFY(emDpi(esquerda, kDpi).contains(lidos[0].posicao));
        QCOMPARE(lidos[1].texto, QStringLiteral("2000000000022"));
        QVERIFY(emDpi(direita, kDpi).contains(lidos[1].posicao));

        const QImage segunda = renderizarPagina(layout, linhas, 1, kDpi);
        QCOMPARE(lerCodigos(segunda).size(), 1);
        QCOMPARE(pixelsEscuros(segunda, direita, kDpi), 0);
    }

    // Long texts stay inside their band or cell: no dark pixel outside, none in the gap between cells.
    void nadaForaDaBandaOuCelula_data()
    {
        QTest::addColumn<Fabrica>("criar");
        QTest::newRow("50x30") << fabrica("TfrmRep50x30");
        QTest::newRow("50x30 2 colunas") << fabrica("TfrmRep50x30_2col");
        QTest::newRow("50x30 simples") << fabrica("TfrmRep50x30_2colSimples");
        QTest::newRow("60x30") << fabrica("TfrmRep60x30");
    }
    void nadaForaDaBandaOuCelula()
    {
        QFETCH(Fabrica, criar);
        auto layout = criar();
        const QString longo = QStringLiteral("MUITO-LONGA-WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
        LinhaImpressao l = linha(QStringLiteral("2000000000015"), longo, QStringLiteral("43/44 WWWWW"));
        l.COR = longo;
        l.MOD = longo;
        const QVector<LinhaImpressao> linhas = {l, l};
        const QImage pagina = renderizarPagina(*layout, linhas, 0, kDpi);
        const DefinicaoLayout& d = layout->definicao();
        QVERIFY(pixelsEscuros(pagina, d.banda, kDpi) > 0);
        const int cantos = 2; // antialiased edges may bleed into the next device pixel
        QVERIFY(pixelsEscuros(pagina, d.banda.adjusted(-1, -1, 1, 1), kDpi, true) <= cantos);
        if (d.grade) {
            const QRect vao(d.banda.left() + d.grade->larguraCelula + 1, d.banda.top(),
                            d.grade->intervalo - 2, d.banda.height());
            QCOMPARE(pixelsEscuros(pagina, vao, kDpi), 0);
        }
    }

    // Values that cannot be drawn in the symbology leave the box empty; a hidden element draws nothing.
    void caixaVazia_data()
    {
        QTest::addColumn<Fabrica>("criar");
        QTest::addColumn<QString>("elemento");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("visivel");
        QTest::newRow("minúsculas fora do subconjunto A") << fabrica("TfrmRep50x30") << "codbarras50_30_1"
                                                          << "abc" << true;
        QTest::newRow("acento fora do subconjunto A") << fabrica("TfrmRep60x30") << "codbarras60_30"
                                                      << "ÁÉ" << true;
        QTest::newRow("EAN-13 com dígito errado") << fabrica("TfrmRep50x30_2col") << "codbarras50_30_2"
                                                  << "2000000000016" << true;
        QTest::newRow("EAN-13 curto") << fabrica("TfrmRep50x30_2col") << "codbarras50_30_2"
                                      << "123" << true;
        QTest::newRow("vazio") << fabrica("TfrmRep60x30") << "codbarras60_30"
                               << "" << true;
        QTest::newRow("oculto") << fabrica("TfrmRep60x30") << "codbarras60_30"
                                << "2000000000015" << false;
    }
    void caixaVazia()
    {
        QFETCH(Fabrica, criar);
        QFETCH(QString, elemento);
        QFETCH(QString, valor);
        QFETCH(bool, visivel);
        auto layout = criar();
        layout->definirVisivel(elemento, visivel);
        const QImage pagina = renderizarPagina(*layout, {linha(valor)}, 0, kDpi);
        const QRect caixa = layout->elemento(elemento)->caixa.translated(layout->definicao().banda.topLeft());
        // Texts above may reach into the box's top rows; the bars' part of the box must be blank.
        QCOMPARE(pixelsEscuros(pagina, caixa.adjusted(0, 6, 0, -6), kDpi), 0);
        QVERIFY(lerCodigos(pagina).isEmpty());
    }

    // The digits of an EAN-13 symbol stand between its guard bars on every layout and at every printer
    // resolution: where the module is narrow the digits get smaller, never over a bar.
    void digitosEntreAsGuardas()
    {
        const QStringList numeros = {comDigito(QStringLiteral("789123456789")),
                                     comDigito(QStringLiteral("088888888888")),
                                     comDigito(QStringLiteral("200000000000"))};
        int verificados = 0;
        for (const TiposEtiqueta::Tipo& tipo : TiposEtiqueta::todos()) {
            auto layout = FabricaLayouts::criar(tipo);
            if (!layout)
                continue;
            for (const Elemento& e : layout->definicao().elementos) {
                if (e.tipo != TipoElemento::CodigoBarras || e.simbologia != Simbologia::Ean13 ||
                    !e.mostrarTexto)
                    continue;
                for (const int dpi : {96, 203, 300, 600}) {
                    const QPoint banda = layout->definicao().banda.topLeft();
                    const QTransform dispositivo = QTransform::fromTranslate(banda.x(), banda.y()) *
                                                   QTransform::fromScale(dpi / 96.0, dpi / 96.0);
                    for (const QString& numero : numeros) {
                        const SimboloBarras simbolo = SimboloBarras::codificar(Simbologia::Ean13, numero);
                        const GeometriaCodigo g = GeometriaCodigo::calcular(e, simbolo, dispositivo);
                        const QString onde = QStringLiteral("%1 %2 a %3 dpi, %4")
                                                 .arg(layout->definicao().classe, e.nome)
                                                 .arg(dpi)
                                                 .arg(numero);
                        if (g.vazio()) {
                            // Under a dot per module at screen resolution: the empty box. Printers fit it.
                            QVERIFY2(dpi < 203, qPrintable(onde));
                            continue;
                        }
                        QVERIFY2(g.textos.size() == 3, qPrintable(onde));
                        for (const GeometriaCodigo::Texto& t : g.textos)
                            for (const QRectF& barra : g.barras)
                                QVERIFY2(!t.tinta().intersects(barra), qPrintable(onde));
                        ++verificados;
                    }
                }
            }
        }
        QVERIFY(verificados >= 7 * 4 * 3); // seven layouts print EAN-13 digits
    }

    // The module a model's check and the label view count without laying the digits out is the one the
    // drawing gets: every barcode of every type, its box narrowed step by step, at the usual resolutions.
    void moduloSemDigitosIgualAoDesenho()
    {
        int comparados = 0;
        for (const TiposEtiqueta::Tipo& tipo : TiposEtiqueta::todos()) {
            auto layout = FabricaLayouts::criar(tipo);
            if (!layout)
                continue;
            for (Elemento e : layout->definicao().elementos) {
                if (e.tipo != TipoElemento::CodigoBarras)
                    continue;
                const SimboloBarras simbolo =
                    SimboloBarras::codificar(e.simbologia, e.simbologia == Simbologia::Ean13
                                                               ? comDigito(QStringLiteral("789123456789"))
                                                               : QStringLiteral("2000000000015"));
                for (const bool digitos : {true, false}) {
                    e.mostrarTexto = digitos;
                    for (int largura = e.caixa.width(); largura > 20; largura -= 7) {
                        e.caixa.setWidth(largura);
                        for (const int dpi : {96, 203, 300, 600}) {
                            const double escala = dpi / 96.0;
                            QCOMPARE(
                                GeometriaCodigo::modulo(e, simbolo, escala),
                                GeometriaCodigo::calcular(e, simbolo, QTransform::fromScale(escala, escala))
                                    .pontosPorModulo);
                            ++comparados;
                        }
                    }
                }
            }
        }
        QVERIFY(comparados > 500);
    }

    // The check before printing reads each distinct barcode once and names the first label carrying
    // one that does not read back: a number with a wrong check digit (saved on purpose) gives no symbol;
    // a symbol that cannot get a dot per module (two-column EAN-13 at 96 dpi) gives none either.
    void verificacaoAntesDeImprimir_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QStringList>("codigos"); // one label each, in order
        QTest::addColumn<QStringList>("falhas");  // "value size" of each failure
        const QString bom = QStringLiteral("7891234567895");
        const QString ruim = QStringLiteral("7891234567890");
        QTest::newRow("todos lidos") << 203 << QStringList{bom, bom, QString(), bom} << QStringList{};
        QTest::newRow("dígito errado: a primeira etiqueta que o leva")
            << 203 << QStringList{bom, ruim, ruim, bom, ruim} << QStringList{ruim + QStringLiteral(" 39")};
        QTest::newRow("não cabe a 96 dpi: cada número uma vez")
            << 96 << QStringList{bom, QStringLiteral("2000000000015"), bom}
            << QStringList{bom + QStringLiteral(" 38"), QStringLiteral("2000000000015 39")};
    }
    void verificacaoAntesDeImprimir()
    {
        QFETCH(int, dpi);
        QFETCH(QStringList, codigos);
        QFETCH(QStringList, falhas);
        QVector<LinhaImpressao> linhas;
        for (int i = 0; i < codigos.size(); ++i)
            linhas << linha(codigos[i], QStringLiteral("A1020"), QString::number(38 + i));
        const TrabalhoEtiquetas trabalho(*FabricaLayouts::criar(QStringLiteral("TfrmRep50x30_2col")), linhas,
                                         QDate(2026, 12, 16));
        QStringList achadas;
        for (const VerificacaoCodigos::Falha& f : VerificacaoCodigos::falhas(trabalho, dpi)) {
            QVERIFY(f.lido.isEmpty());
            achadas << f.valor + u' ' + f.linha.TAM;
        }
        QCOMPARE(achadas, falhas);
    }

    // A long day's printing: thousands of distinct numbers in one run. The renderer keeps what it
    // shaped and encoded in bounded caches; a label being drawn must keep what it took from them
    // while they make room. The last page still carries its own numbers.
    void muitosNumerosDistintos()
    {
        LayoutEtiqueta layout = *FabricaLayouts::criar(QStringLiteral("TfrmRep50x30_2col"));
        QVector<LinhaImpressao> linhas;
        for (int i = 0; i < 10000; ++i)
            linhas << linha(comDigito(QString::number(200000000000LL + i * 7)));
        const TrabalhoEtiquetas trabalho(layout, linhas, QDate(2026, 12, 16));
        QImage pagina(190, 114, QImage::Format_RGB32);
        for (int i = 0; i < trabalho.paginas(); ++i) {
            pagina.fill(Qt::white);
            QPainter p(&pagina);
            trabalho.desenharPagina(p, i);
        }
        QVector<CodigoLido> lidos =
            lerCodigos(renderizarPagina(layout, linhas, trabalho.paginas() - 1, kDpi));
        std::sort(lidos.begin(), lidos.end(),
                  [](auto& a, auto& b) { return a.posicao.left() < b.posicao.left(); });
        QCOMPARE(lidos.size(), 2);
        QCOMPARE(lidos[0].texto, linhas[9998].COD_BARRAS);
        QCOMPARE(lidos[1].texto, linhas[9999].COD_BARRAS);
    }
};

QTEST_MAIN(TstRenderizador)
#include "tst_renderizador.moc"
