#include "layouts/engine/EtiquetaCalibracao.h"

#include "layouts/engine/Elementos.h"
#include "layouts/engine/LayoutEtiqueta.h"
#include "layouts/engine/Renderizador.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr double kPxPorMm = 96.0 / 25.4;
constexpr int kLarguraMinimaPx = 90;

// The layout's own barcode box (the first one it has, shown or not) made to carry the EAN-13; else a box
// in the middle of the label.
Elemento elementoCodigo(const DefinicaoLayout& layout)
{
    for (const Elemento& e : layout.elementos)
        if (e.tipo == TipoElemento::CodigoBarras) {
            Elemento c = e;
            c.conteudo = QStringLiteral("COD_BARRAS");
            c.simbologia = Simbologia::Ean13;
            c.visivel = true;
            // Centred inside the label, with room for its quiet zones before the outline: up to 2.5 mm each
            // side, never narrower than the symbol at two dots of 203 dpi per module.
            if (!c.naPagina)
                c.caixa &= QRect(QPoint(0, 0), EtiquetaCalibracao::contorno(layout).size());
            const int recuo = std::clamp((c.caixa.width() - kLarguraMinimaPx) / 2, 0, 9);
            c.caixa.adjust(recuo, 0, -recuo, 0);
            c.alinhamento = Alinhamento::Centro;
            return c;
        }
    const QSize etiqueta = EtiquetaCalibracao::contorno(layout).size();
    const QSize tamanho(etiqueta.width() * 3 / 5, std::max(etiqueta.height() / 3, 30));
    const QRect caixa(
        QPoint((etiqueta.width() - tamanho.width()) / 2, (etiqueta.height() - tamanho.height()) / 2),
        tamanho);
    return Elementos::codigo(QStringLiteral("codCalibracao"), QStringLiteral("COD_BARRAS"), Simbologia::Ean13,
                             caixa, Elementos::arial(13), Alinhamento::Centro);
}

QFont fonteLegenda(int px)
{
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPixelSize(px);
    return fonte;
}

// Where the module line may go: clear of the rulers' ticks and numbers along the top and the left, and
// of the outline's border.
QRectF livreDasReguas(const QRect& etiqueta)
{
    return QRectF(etiqueta).adjusted(4.5 * kPxPorMm, 3.5 * kPxPorMm, -0.8 * kPxPorMm, -0.8 * kPxPorMm);
}

int pontos(double mm, double pontosPorMm)
{
    return int(std::lround(mm * pontosPorMm));
}

// The outline and the rulers in whole printer dots; the rulers leave the barcode's box alone, so the
// bars keep their quiet zones.
void desenharReguas(QPainter& p, const QTransform& pontosParaDispositivo, const QRect& etiqueta,
                    const QRect& codigo)
{
    const QTransform pixels = p.transform();
    const QTransform grade = pixels * pontosParaDispositivo.inverted();
    const double porMmX = grade.m11() * kPxPorMm;
    const double porMmY = grade.m22() * kPxPorMm;
    const QRectF r = grade.mapRect(QRectF(etiqueta));
    const int esquerda = int(std::lround(r.left()));
    const int topo = int(std::lround(r.top()));
    const int direita = int(std::lround(r.right()));
    const int fundo = int(std::lround(r.bottom()));
    const int bordaX = std::max(1, pontos(0.25, porMmX));
    const int bordaY = std::max(1, pontos(0.25, porMmY));
    const int tracoX = std::max(1, pontos(0.15, porMmX));
    const int tracoY = std::max(1, pontos(0.15, porMmY));

    p.save();
    p.setTransform(pontosParaDispositivo);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor preto(Qt::black);
    p.fillRect(QRect(esquerda, topo, direita - esquerda, bordaY), preto);
    p.fillRect(QRect(esquerda, fundo - bordaY, direita - esquerda, bordaY), preto);
    p.fillRect(QRect(esquerda, topo, bordaX, fundo - topo), preto);
    p.fillRect(QRect(direita - bordaX, topo, bordaX, fundo - topo), preto);

    p.setClipRegion(QRegion(esquerda, topo, direita - esquerda, fundo - topo) -
                    QRegion(grade.mapRect(QRectF(codigo)).toAlignedRect()));
    const auto comprimento = [](int mm) { return mm % 10 == 0 ? 3.0 : mm % 5 == 0 ? 2.0 : 1.0; };
    for (int mm = 1, x = esquerda + pontos(1, porMmX); x < direita; x = esquerda + pontos(++mm, porMmX))
        p.fillRect(QRect(x, topo, tracoX, pontos(comprimento(mm), porMmY)), preto);
    for (int mm = 1, y = topo + pontos(1, porMmY); y < fundo; y = topo + pontos(++mm, porMmY))
        p.fillRect(QRect(esquerda, y, pontos(comprimento(mm), porMmX), tracoY), preto);

    // The numbers beside the long ticks, in the layout's pixels.
    p.setTransform(pixels);
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPixelSize(7);
    p.setFont(fonte);
    p.setPen(Qt::black);
    const QFontMetricsF medidas(fonte);
    for (int mm = 10; mm * kPxPorMm < etiqueta.width(); mm += 10)
        p.drawText(QPointF(etiqueta.left() + (mm + 0.4) * kPxPorMm,
                           etiqueta.top() + 1.2 * kPxPorMm + medidas.ascent()),
                   QString::number(mm));
    for (int mm = 10; mm * kPxPorMm < etiqueta.height(); mm += 10)
        p.drawText(QPointF(etiqueta.left() + 1.2 * kPxPorMm,
                           etiqueta.top() + (mm + 0.4) * kPxPorMm + medidas.ascent()),
                   QString::number(mm));
    p.restore();
}

} // namespace

QRect EtiquetaCalibracao::caixaCodigo(const DefinicaoLayout& layout)
{
    const Elemento e = elementoCodigo(layout);
    return e.naPagina ? e.caixa : e.caixa.translated(contorno(layout).topLeft());
}

ModuloCodigo EtiquetaCalibracao::modulo(const DefinicaoLayout& layout, int dpi)
{
    return ModuloCodigo::de(elementoCodigo(layout), kCodigo, dpi);
}

std::optional<EtiquetaCalibracao::Legenda> EtiquetaCalibracao::legenda(const DefinicaoLayout& layout, int dpi)
{
    const ModuloCodigo m = modulo(layout, dpi);
    const QRectF livre = livreDasReguas(contorno(layout));
    const QRectF codigo = caixaCodigo(layout);
    const double folga = 0.3 * kPxPorMm;
    // The longest text at the larger size first; under the barcode, else over it, else at the foot of the
    // label (a barcode the layout puts outside the label).
    for (const QString& texto : {m.descricao(), m.resumo(), m.minimo()})
        for (const int px : {7, 6}) {
            const QFontMetricsF medidas(fonteLegenda(px));
            const QSizeF tamanho(medidas.horizontalAdvance(texto), medidas.height());
            const double x = std::clamp(codigo.center().x() - tamanho.width() / 2, livre.left(),
                                        livre.right() - tamanho.width());
            for (const double y : {codigo.bottom() + folga, codigo.top() - folga - tamanho.height(),
                                   livre.bottom() - tamanho.height()}) {
                const QRectF caixa(QPointF(x, y), tamanho);
                if (livre.contains(caixa) && !caixa.intersects(codigo))
                    return Legenda{texto, caixa, px};
            }
        }
    return std::nullopt;
}

QRect EtiquetaCalibracao::contorno(const DefinicaoLayout& layout)
{
    const QSizeF pagina =
        Renderizador::layoutPagina(layout).fullRect(QPageLayout::Millimeter).size() * kPxPorMm;
    // Whole pixels inside the page: a label that reaches its edge keeps its border on the paper.
    const QRect naPagina(0, 0, int(pagina.width()), int(pagina.height()));
    return Renderizador::primeiraEtiqueta(layout).intersected(naPagina);
}

void EtiquetaCalibracao::desenhar(QPainter& p, const DefinicaoLayout& layout, const DestinoImpressao& destino)
{
    const QRect etiqueta = contorno(layout);
    DefinicaoLayout d;
    d.classe = layout.classe;
    d.paginaMm = layout.paginaMm;
    d.cartaUS = layout.cartaUS;
    d.banda = etiqueta;
    d.elementos = {elementoCodigo(layout)};
    LayoutEtiqueta calibracao(std::move(d));
    LinhaImpressao linha;
    linha.COD_BARRAS = kCodigo;
    LinhasImpressao linhas;
    linhas.acrescentar(linha);
    Renderizador::desenharPagina(p, calibracao, linhas, 0, QDate(), destino);
    const QRect codigo = caixaCodigo(layout);
    const auto linhaModulo =
        legenda(layout, destino.dpi > 0 ? destino.dpi : DestinoImpressao::dpiPadraoPdf(layout));
    Renderizador::desenharNaPagina(p, destino, [&](QPainter& p, const QTransform& pontosParaDispositivo) {
        desenharReguas(p, pontosParaDispositivo, etiqueta, codigo);
        if (!linhaModulo)
            return;
        p.save();
        p.setFont(fonteLegenda(linhaModulo->pixelsFonte));
        p.setPen(Qt::black);
        p.drawText(linhaModulo->caixa, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, linhaModulo->texto);
        p.restore();
    });
}

void EtiquetaCalibracao::imprimir(QPagedPaintDevice& dispositivo, const DefinicaoLayout& layout,
                                  const DestinoImpressao& destino)
{
    QPainter p;
    Renderizador::iniciar(p, dispositivo, layout);
    desenhar(p, layout, destino);
    if (!p.end())
        throw std::runtime_error("Não foi possível enviar a página de teste à impressora.");
}
