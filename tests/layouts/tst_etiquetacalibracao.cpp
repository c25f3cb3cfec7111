// The printer's offset on every page drawn, and the calibration label: outline, millimetre rulers and a
// barcode that decodes, for every layout.

#include "fixtures/Decodificador.h"
#include "fixtures/Pagina.h"
#include "labels/TiposEtiqueta.h"
#include "layouts/FabricaLayouts.h"
#include "layouts/engine/EtiquetaCalibracao.h"
#include "layouts/engine/LayoutEtiqueta.h"
#include "layouts/engine/Renderizador.h"
#include "layouts/modelos/ModeloLayout.h"

#include <QPainter>
#include <QSet>
#include <QTest>
#include <cmath>
#include <functional>

namespace {

using Desenho = std::function<void(QPainter&, const DestinoImpressao&)>;

bool escuro(const QImage& imagem, int x, int y)
{
    return qGray(imagem.pixel(x, y)) < 128;
}

// A page drawn onto an image of imagemDpi for the destination.
QImage desenhar(const Desenho& desenho, const DefinicaoLayout& d, int imagemDpi,
                const DestinoImpressao& destino)
{
    QImage imagem = paginaEmBranco(d, imagemDpi);
    QPainter p(&imagem);
    desenho(p, destino);
    return imagem;
}

// Where b differs from a moved by (dx, dy) pixels; empty when it is exactly that, nothing of a lost.
QString diferencaDoDeslocamento(const QImage& a, const QImage& b, int dx, int dy)
{
    const QRgb branco = qRgb(255, 255, 255);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const QPoint origem(x - dx, y - dy);
            const QRgb esperado = a.rect().contains(origem) ? a.pixel(origem) : branco;
            if (b.pixel(x, y) != esperado)
                return QStringLiteral("pixel %1,%2").arg(x).arg(y);
        }
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != branco && !b.rect().contains(x + dx, y + dy))
                return QStringLiteral("pixel %1,%2 moved off the page").arg(x).arg(y);
    return {};
}

// The outline on the image, in its pixels, as the page has it at dpi.
QRect contornoEm(const DefinicaoLayout& d, int dpi)
{
    const QRectF r =
        QTransform::fromScale(dpi / 96.0, dpi / 96.0).mapRect(QRectF(EtiquetaCalibracao::contorno(d)));
    return QRect(QPoint(int(std::lround(r.left())), int(std::lround(r.top()))),
                 QPoint(int(std::lround(r.right())) - 1, int(std::lround(r.bottom())) - 1));
}

// The ticks of the ruler on the outline's top edge: where each starts, and how far down it reaches.
struct Traco
{
    int x;
    int comprimento;
};
QVector<Traco> tracosNoTopo(const QImage& imagem, const QRect& contorno, int dpi)
{
    const int borda = std::max(1, int(std::lround(0.25 * dpi / 25.4)));
    const int linha = contorno.top() + int(std::lround(0.6 * dpi / 25.4));
    QVector<Traco> tracos;
    for (int x = contorno.left() + borda; x <= contorno.right() - borda; ++x) {
        if (!escuro(imagem, x, linha) || escuro(imagem, x - 1, linha))
            continue;
        int y = contorno.top();
        while (escuro(imagem, x, y))
            ++y;
        tracos.push_back({x, y - contorno.top()});
    }
    return tracos;
}

QImage transposta(const QImage& imagem)
{
    return imagem.transformed(QTransform(0, 1, 1, 0, 0, 0));
}

} // namespace

Q_DECLARE_METATYPE(Desenho)

class TstEtiquetaCalibracao : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The offset moves everything drawn by whole printer dots: round(mm / 25.4 * dpi) each way, the same
    // on a device finer than the printer (a preview at twice the printer's resolution moves by twice the
    // dots).
    void deslocamentoEmPontos_data()
    {
        QTest::addColumn<bool>("calibracao");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("imagemDpi");
        QTest::addColumn<QPointF>("mm");
        QTest::addColumn<QPoint>("pixels");
        QTest::newRow("etiqueta, 203 dpi, +1,0 e -0,5 mm")
            << false << 203 << 203 << QPointF(1.0, -0.5) << QPoint(8, -4);
        QTest::newRow("etiqueta, 300 dpi, +1,0 e -0,5 mm")
            << false << 300 << 300 << QPointF(1.0, -0.5) << QPoint(12, -6);
        QTest::newRow("etiqueta, 300 dpi, -0,3 e +0,2 mm")
            << false << 300 << 300 << QPointF(-0.3, 0.2) << QPoint(-4, 2);
        QTest::newRow("etiqueta, 203 dpi numa imagem de 406")
            << false << 203 << 406 << QPointF(1.0, -0.5) << QPoint(16, -8);
        QTest::newRow("calibração, 203 dpi, -0,5 e +0,5 mm")
            << true << 203 << 203 << QPointF(-0.5, 0.5) << QPoint(-4, 4);
        QTest::newRow("calibração, 300 dpi, +0,1 e -0,1 mm")
            << true << 300 << 300 << QPointF(0.1, -0.1) << QPoint(1, -1);
    }
    void deslocamentoEmPontos()
    {
        QFETCH(bool, calibracao);
        QFETCH(int, dpi);
        QFETCH(int, imagemDpi);
        QFETCH(QPointF, mm);
        QFETCH(QPoint, pixels);
        LayoutEtiqueta layout = *FabricaLayouts::criar(QStringLiteral("TfrmRep60x30"));
        LinhaImpressao linha;
        linha.REF = QStringLiteral("A1020");
        linha.COR = QStringLiteral("Marrom Café");
        linha.TAM = QStringLiteral("38");
        linha.COD_BARRAS = QStringLiteral("7891234567895");
        const Desenho desenho = [&](QPainter& p, const DestinoImpressao& destino) {
            if (calibracao)
                EtiquetaCalibracao::desenhar(p, layout.definicao(), destino);
            else
                Renderizador::desenharPagina(p, layout, {linha}, 0, QDate(2026, 12, 16), destino);
        };
        const QImage parada = desenhar(desenho, layout.definicao(), imagemDpi, {dpi, {}});
        const QImage movida = desenhar(desenho, layout.definicao(), imagemDpi, {dpi, mm});
        QVERIFY(pixelsEscuros(parada, layout.definicao().banda, imagemDpi) > 0);
        const QString diferenca = diferencaDoDeslocamento(parada, movida, pixels.x(), pixels.y());
        QVERIFY2(diferenca.isEmpty(), qPrintable(diferenca));
    }

    // Every layout's calibration label at the resolution its PDF gets by default: the outline of the first
    // label where the layout has it, and the EAN-13 readable.
    void contornoECodigo_data()
    {
        QTest::addColumn<QString>("classe");
        QSet<QString> vistas;
        for (const TiposEtiqueta::Tipo& t : TiposEtiqueta::todos())
            if (!t.zebra() && !vistas.contains(t.modelo->definicao.classe)) {
                vistas.insert(t.modelo->definicao.classe);
                QTest::newRow(qPrintable(t.modelo->definicao.classe)) << t.modelo->definicao.classe;
            }
    }
    void contornoECodigo()
    {
        QFETCH(QString, classe);
        const DefinicaoLayout d = FabricaLayouts::criar(classe)->definicao();
        const int dpi = DestinoImpressao::dpiPadraoPdf(d);
        QImage imagem = paginaEmBranco(d, dpi);
        {
            QPainter p(&imagem);
            EtiquetaCalibracao::desenhar(p, d, {dpi, {}});
        }
        const QRect contorno = contornoEm(d, dpi);
        for (int x = contorno.left(); x <= contorno.right(); ++x)
            QVERIFY2(escuro(imagem, x, contorno.top()) && escuro(imagem, x, contorno.bottom()),
                     qPrintable(QString::number(x)));
        for (int y = contorno.top(); y <= contorno.bottom(); ++y)
            QVERIFY2(escuro(imagem, contorno.left(), y) && escuro(imagem, contorno.right(), y),
                     qPrintable(QString::number(y)));
        // Nothing outside the outline but a barcode the layout puts on the page.
        QCOMPARE(pixelsEscuros(imagem,
                               EtiquetaCalibracao::contorno(d).united(EtiquetaCalibracao::caixaCodigo(d)),
                               dpi, true),
                 0);
        const QVector<CodigoLido> lidos = lerCodigos(imagem);
        QCOMPARE(lidos.size(), 1);
        QCOMPARE(lidos[0].texto, EtiquetaCalibracao::kCodigo);
        QCOMPARE(lidos[0].simbologia, QStringLiteral("]E0"));

        // The module line, in full where the label has room, clear of the barcode and inked.
        const auto legenda = EtiquetaCalibracao::legenda(d, dpi);
        QVERIFY(legenda);
        QVERIFY(QRectF(EtiquetaCalibracao::contorno(d)).contains(legenda->caixa));
        QVERIFY(!legenda->caixa.intersects(EtiquetaCalibracao::caixaCodigo(d)));
        QVERIFY(pixelsEscuros(imagem, legenda->caixa.toAlignedRect(), dpi) > 0);
        QVERIFY2(legenda->texto.contains(EtiquetaCalibracao::modulo(d, dpi).descricao().section(u' ', 3, 4)),
                 qPrintable(legenda->texto));
    }

    // The rulers on the top and the left edge: a tick at each millimetre from the outline's corner, 1 mm
    // long, 2 mm each 5 and 3 mm each 10.
    void reguas_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::newRow("203 dpi") << 203;
        QTest::newRow("300 dpi") << 300;
        QTest::newRow("600 dpi") << 600;
    }
    void reguas()
    {
        QFETCH(int, dpi);
        // Its barcode stands in the middle, clear of the rulers.
        LayoutEtiqueta layout = *FabricaLayouts::criar(QStringLiteral("TfrmRep100x50"));
        const DefinicaoLayout& d = layout.definicao();
        QImage imagem = paginaEmBranco(d, dpi);
        {
            QPainter p(&imagem);
            EtiquetaCalibracao::desenhar(p, d, {dpi, {}});
        }
        const double porMm = dpi / 25.4;
        const QRect contorno = contornoEm(d, dpi);
        for (const bool esquerda : {false, true}) {
            const QImage vista = esquerda ? transposta(imagem) : imagem;
            const QRect c = esquerda
                                ? QRect(contorno.top(), contorno.left(), contorno.height(), contorno.width())
                                : contorno;
            const QVector<Traco> tracos = tracosNoTopo(vista, c, dpi);
            // Every whole millimetre short of the outline's far border.
            const double ate = c.right() - std::max(1.0, std::round(0.25 * porMm)) - c.left();
            QCOMPARE(tracos.size(), int(ate / porMm));
            for (int k = 1; k <= tracos.size(); ++k) {
                const Traco& t = tracos[k - 1];
                const QString onde = QStringLiteral("%1 mm %2").arg(k).arg(esquerda ? "left" : "top");
                QVERIFY2(std::abs(t.x - c.left() - k * porMm) <= 0.5, qPrintable(onde));
                const double mm = k % 10 == 0 ? 3 : k % 5 == 0 ? 2 : 1;
                QVERIFY2(std::abs(t.comprimento - mm * porMm) <= 1, qPrintable(onde));
            }
        }
    }
};

QTEST_MAIN(TstEtiquetaCalibracao)
#include "tst_etiquetacalibracao.moc"
