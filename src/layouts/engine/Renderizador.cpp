#include "layouts/engine/Renderizador.h"

#include "data/Aparar.h"
#include "layouts/engine/GeometriaCodigo.h"
#include "layouts/engine/LayoutEtiqueta.h"
#include "layouts/engine/MemoriaPaginas.h"
#include "layouts/engine/ReducaoImagens.h"
#include "layouts/engine/SimboloBarras.h"

#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

namespace {

constexpr double kPxPorMm = 96.0 / 25.4;

// Clips to the limit only when what is about to be drawn reaches outside it: most elements fit, and
// every clip costs a printer or PDF a good deal of output.
class Recorte
{
public:
    Recorte(QPainter& p, const QRectF& limite, const QRectF& tinta)
        : m_p(p), m_vazio(!limite.intersects(tinta)), m_ativo(!m_vazio && !limite.contains(tinta))
    {
        if (m_ativo) {
            m_p.save();
            m_p.setClipRect(limite, Qt::IntersectClip);
        }
    }
    ~Recorte()
    {
        if (m_ativo)
            m_p.restore();
    }
    Recorte(const Recorte&) = delete;
    Recorte& operator=(const Recorte&) = delete;
    bool nadaAparece() const { return m_vazio; }

private:
    QPainter& m_p;
    bool m_vazio;
    bool m_ativo;
};

// The text's top-left corner inside caixa, by the alignments.
QPointF origemDoTexto(const TextoFormatado& t, const QRectF& caixa, Alinhamento a, bool centroVertical)
{
    const double topo = centroVertical ? caixa.top() + (caixa.height() - t.altura) / 2 : caixa.top();
    return {alinharX(a, caixa.left(), caixa.width(), t.largura), topo};
}

void desenharGlifos(QPainter& p, const TextoFormatado& t, const QPointF& origem, const QColor& cor)
{
    p.setPen(cor);
    for (const QGlyphRun& g : t.glifos)
        p.drawGlyphRun(origem, g);
}

void desenharTexto(QPainter& p, const Elemento& e, const QString& texto, const QRectF& limite)
{
    const auto t = TextoFormatado::de(*FonteResolvida::de(e.fonte), texto);
    QRectF caixa = e.caixa;
    if (e.autoSize) {
        const double y = e.centroVertical ? caixa.center().y() - t->altura / 2 : caixa.top();
        caixa = QRectF(alinharX(e.alinhamento, caixa.left(), caixa.width(), t->largura), y, t->largura,
                       t->altura);
    }
    if (e.corFundo) {
        Recorte r(p, limite, caixa);
        if (!r.nadaAparece())
            p.fillRect(caixa, *e.corFundo);
    }
    if (texto.isEmpty())
        return;
    // A fixed box keeps its text inside; an auto-sized one is the text's own size.
    const QRectF dentro = e.autoSize ? limite : limite.intersected(caixa);
    const QPointF origem = origemDoTexto(*t, caixa, e.alinhamento, e.centroVertical);
    Recorte r(p, dentro, t->tinta.translated(origem));
    if (!r.nadaAparece())
        desenharGlifos(p, *t, origem, e.corTexto);
}

void desenharTextoGirado(QPainter& p, const Elemento& e, const QString& texto, const QRectF& limite)
{
    const auto t = TextoFormatado::de(*FonteResolvida::de(e.fonte), texto);
    const double w = e.autoSize ? t->largura : e.caixa.height();
    const double h = std::max<double>(t->altura, e.caixa.width());
    // Reads from bottom to top; the box keeps its top and grows downwards with the text.
    Recorte r(p, limite, QRectF(e.caixa.left(), e.caixa.top(), h, w));
    if (r.nadaAparece())
        return;
    p.save();
    p.translate(e.caixa.left(), e.caixa.top() + w);
    p.rotate(-90);
    desenharGlifos(p, *t, QPointF(0, 0), e.corTexto);
    p.restore();
}

// The bars of a barcode in whole printer dots: each bar is drawn a twentieth of a dot inside its edges, so
// a rasteriser that fills the pixels a shape touches and one that fills the pixels whose centre it covers
// both give each bar exactly its dots. No more than that: a PDF is also drawn at other resolutions and
// smoothed, where every bar comes out thinner than its space by twice the inset.
QRectF barraEmPontos(const QTransform& grade, const QRectF& barra)
{
    constexpr double kRecuo = 0.05;
    const QRectF r = grade.mapRect(barra);
    const double esquerda = std::round(r.left());
    const double direita = std::round(r.right());
    return QRectF(esquerda + kRecuo, std::round(r.top()), direita - esquerda - 2 * kRecuo,
                  std::round(r.bottom()) - std::round(r.top()));
}

void desenharCodigo(QPainter& p, const Elemento& e, const QString& valor, const QRectF& limite,
                    const QTransform& pontosParaDispositivo)
{
    const auto simbolo = SimboloBarras::recente(e.simbologia, Aparar(valor));
    if (simbolo->vazio())
        return; // an empty box
    const QTransform t = p.transform();
    const QTransform grade = t * pontosParaDispositivo.inverted();
    GeometriaCodigo g = GeometriaCodigo::calcular(e, *simbolo, grade);
    if (g.vazio())
        return; // too small for the printer's dots: an empty box
    Recorte r(p, limite.intersected(e.caixa), g.tinta);
    if (r.nadaAparece())
        return;
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // The bars in the printer's dots: a printer or PDF then carries short numbers instead of scaled
    // decimals.
    for (QRectF& b : g.barras)
        b = barraEmPontos(grade, b);
    p.setTransform(pontosParaDispositivo);
    p.drawRects(g.barras.data(), int(g.barras.size())); // one call for all bars
    p.setTransform(t);
    for (const GeometriaCodigo::Texto& tx : g.textos)
        desenharGlifos(p, *tx.formatado, tx.origem, Qt::black);
}

bool ehTextoEmLinha(const Elemento& e)
{
    return e.tipo == TipoElemento::TextoDados || e.tipo == TipoElemento::TextoFixo ||
           e.tipo == TipoElemento::Data;
}

// The text of a data, caption or date element.
QString textoDe(const Elemento& e, const LinhaImpressao& linha, const QDate& hoje)
{
    switch (e.tipo) {
    case TipoElemento::TextoDados:
        return linha.valor(e.conteudo);
    case TipoElemento::Data:
        return QLocale::system().toString(hoje, QLocale::ShortFormat);
    default:
        return e.conteudo;
    }
}

void desenharElemento(QPainter& p, const LayoutEtiqueta& layout, const Elemento& e,
                      const LinhaImpressao& linha, const QDate& hoje, const QRectF& limite,
                      const QTransform& pontosParaDispositivo)
{
    switch (e.tipo) {
    case TipoElemento::TextoDados:
    case TipoElemento::TextoFixo:
    case TipoElemento::Data:
        desenharTexto(p, e, textoDe(e, linha, hoje), limite);
        break;
    case TipoElemento::TextoGirado: {
        const QString texto = layout.texto(e.nome);
        desenharTextoGirado(p, e, texto.isNull() ? e.conteudo : texto, limite);
        break;
    }
    case TipoElemento::CodigoBarras:
        desenharCodigo(p, e, linha.valor(e.conteudo), limite, pontosParaDispositivo);
        break;
    case TipoElemento::Imagem: {
        const QImage imagem = layout.imagem(e.nome);
        if (imagem.isNull())
            break;
        Recorte r(p, limite, e.caixa);
        if (r.nadaAparece())
            break;
        // No more of the picture than the printer's dots in its box.
        const QRectF pontos = (p.transform() * pontosParaDispositivo.inverted()).mapRect(QRectF(e.caixa));
        const QSize maximo(int(std::ceil(pontos.width())), int(std::ceil(pontos.height())));
        p.drawImage(QRectF(e.caixa), ReducaoImagens::ate(imagem, maximo));
        break;
    }
    }
}

QRect celula(const DefinicaoLayout& d, qint64 indiceNaPagina)
{
    if (!d.grade)
        return d.banda;
    const Grade& g = *d.grade;
    const qint64 colunas = std::max(g.colunas, 1);
    const qint64 linhas = std::max(g.linhas, 1);
    const qint64 coluna = g.porColuna ? indiceNaPagina / linhas : indiceNaPagina % colunas;
    const qint64 linha = g.porColuna ? indiceNaPagina % linhas : indiceNaPagina / colunas;
    // A cell past the reach of a QRect is nowhere on the page: it stays at the far edge, drawing nothing.
    const auto posicao = [](qint64 p) { return int(std::clamp<qint64>(p, -(1 << 24), 1 << 24)); };
    return QRect(posicao(d.banda.left() + coluna * (qint64(g.larguraCelula) + g.intervalo)),
                 posicao(d.banda.top() + linha * g.alturaLinha), g.larguraCelula, g.alturaLinha);
}

QSizeF tamanhoPaginaPx(const DefinicaoLayout& d)
{
    const QSizeF mm = d.cartaUS ? QSizeF(215.9, 279.4) : d.paginaMm;
    return mm * kPxPorMm;
}

} // namespace

qint64 Renderizador::etiquetasPorPagina(const DefinicaoLayout& definicao)
{
    if (!definicao.grade)
        return 1;
    // In 64 bits, and never below one a page, whatever a definition that no model file passes holds.
    return qint64(std::max(definicao.grade->colunas, 1)) * std::max(definicao.grade->linhas, 1);
}

int Renderizador::paginas(const DefinicaoLayout& definicao, qint64 linhas)
{
    const qint64 porPagina = etiquetasPorPagina(definicao);
    return int(std::min<qint64>((std::max<qint64>(linhas, 0) + porPagina - 1) / porPagina,
                                std::numeric_limits<int>::max()));
}

QPageLayout Renderizador::layoutPagina(const DefinicaoLayout& definicao)
{
    const QPageSize tamanho = definicao.cartaUS ? QPageSize(QPageSize::Letter)
                                                : QPageSize(definicao.paginaMm, QPageSize::Millimeter,
                                                            QString(), QPageSize::ExactMatch);
    return QPageLayout(tamanho, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void Renderizador::desenharNaPagina(QPainter& p, const DestinoImpressao& destino,
                                    const std::function<void(QPainter&, const QTransform&)>& desenhar)
{
    const double dpiX = p.device()->logicalDpiX();
    const double dpiY = p.device()->logicalDpiY();
    p.save();
    // The page's pixels and the printer's dots share the page's corner, moved by the calibration.
    p.translate(destino.deslocamentoPixels(dpiX, dpiY));
    const QTransform pontosParaDispositivo =
        QTransform::fromScale(destino.pixelsPorPonto(dpiX), destino.pixelsPorPonto(dpiY)) * p.transform();
    p.scale(dpiX / 96.0, dpiY / 96.0);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    desenhar(p, pontosParaDispositivo);
    p.restore();
}

void Renderizador::desenharPagina(QPainter& p, LayoutEtiqueta& layout, const LinhasImpressao& linhas,
                                  int numeroPagina, const QDate& hoje, const DestinoImpressao& destino)
{
    desenharPagina(
        p, layout.definicao(), [&layout](qsizetype) -> LayoutEtiqueta& { return layout; }, linhas,
        numeroPagina, hoje, destino);
}

void Renderizador::desenharPagina(QPainter& p, const DefinicaoLayout& d, const LayoutDaEtiqueta& layoutDe,
                                  const LinhasImpressao& linhas, int numeroPagina, const QDate& hoje,
                                  const DestinoImpressao& destino)
{
    const qint64 porPagina = etiquetasPorPagina(d);
    desenharNaPagina(p, destino, [&](QPainter& p, const QTransform& pontosParaDispositivo) {
        const QTransform base = p.transform();
        const QRectF folha(QPointF(0, 0), tamanhoPaginaPx(d));
        for (qint64 k = 0; k < porPagina; ++k) {
            const qsizetype indice = qsizetype(numeroPagina) * porPagina + k;
            if (indice >= linhas.size())
                break;
            const LinhaImpressao& linha = linhas[indice];
            LayoutEtiqueta& layout = layoutDe(indice);
            layout.antesDaBanda(linha);
            const QVector<Elemento>& elementos = layout.definicao().elementos;
            const QRect c = celula(d, k);
            p.setTransform(QTransform::fromTranslate(c.left(), c.top()) * base);
            const QRectF limite(QPointF(0, 0), c.size());
            for (const Elemento& e : elementos)
                if (e.visivel && !e.naPagina)
                    desenharElemento(p, layout, e, linha, hoje, limite, pontosParaDispositivo);
            // Elements that belong to the page follow the row printed on it.
            p.setTransform(base);
            for (const Elemento& e : elementos)
                if (e.visivel && e.naPagina)
                    desenharElemento(p, layout, e, linha, hoje, folha, pontosParaDispositivo);
        }
    });
}

QVector<QRectF> Renderizador::textosQueNaoCabem(LayoutEtiqueta& layout, const LinhaImpressao& linha,
                                                const QDate& hoje)
{
    const DefinicaoLayout& d = layout.definicao();
    layout.antesDaBanda(linha);
    const QRectF limite(QPointF(0, 0), celula(d, 0).size());
    // Half a pixel of slack: a glyph's ink may touch its box's edge.
    constexpr double kFolga = 0.5;
    QVector<QRectF> caixas;
    for (const Elemento& e : d.elementos) {
        if (!e.visivel || e.naPagina || !ehTextoEmLinha(e))
            continue;
        const QString texto = textoDe(e, linha, hoje);
        if (texto.isEmpty())
            continue;
        const auto t = TextoFormatado::de(*FonteResolvida::de(e.fonte), texto);
        const QRectF caixa = e.caixa;
        QRectF dentro = limite;
        QPointF origem;
        if (e.autoSize) {
            const double y = e.centroVertical ? caixa.center().y() - t->altura / 2 : caixa.top();
            origem = QPointF(alinharX(e.alinhamento, caixa.left(), caixa.width(), t->largura), y);
        } else {
            dentro = limite.intersected(caixa);
            origem = origemDoTexto(*t, caixa, e.alinhamento, e.centroVertical);
        }
        if (!dentro.adjusted(-kFolga, -kFolga, kFolga, kFolga).contains(t->tinta.translated(origem)))
            caixas.append(e.autoSize ? t->tinta.translated(origem) : caixa);
    }
    return caixas;
}

QRect Renderizador::primeiraEtiqueta(const DefinicaoLayout& definicao)
{
    return celula(definicao, 0);
}

QRect Renderizador::etiquetaComPagina(const DefinicaoLayout& definicao)
{
    if (definicao.grade)
        return celula(definicao, 0);
    return QRect(QPoint(0, 0), tamanhoPaginaPx(definicao).toSize());
}

void Renderizador::iniciar(QPainter& p, QPagedPaintDevice& dispositivo, const DefinicaoLayout& definicao)
{
    ReterMemoriaPaginas();
    if (auto* impressora = dynamic_cast<QPrinter*>(&dispositivo))
        impressora->setFullPage(true);
    dispositivo.setPageLayout(layoutPagina(definicao));
    if (!p.begin(&dispositivo))
        throw std::runtime_error("Não foi possível iniciar a impressão das etiquetas.");
}

void Renderizador::imprimir(QPagedPaintDevice& dispositivo, const DefinicaoLayout& definicao, int total,
                            const std::function<void(QPainter&, int)>& desenhar,
                            const std::function<bool(int, int)>& progresso)
{
    QPainter p;
    iniciar(p, dispositivo, definicao);
    for (int i = 0; i < total; ++i) {
        if (i > 0)
            dispositivo.newPage();
        desenhar(p, i);
        if (progresso && !progresso(i + 1, total))
            break;
    }
    p.end();
}

QImage Renderizador::codigoIsolado(const Elemento& e, const QString& valor, int dpi)
{
    const auto simbolo = SimboloBarras::recente(e.simbologia, Aparar(valor));
    if (simbolo->vazio())
        return {};
    const double escala = dpi / 96.0;
    const QTransform elemento = QTransform::fromScale(escala, escala);
    if (GeometriaCodigo::calcular(e, *simbolo, elemento).vazio())
        return {};
    // The box and 5 mm of white around it, so the reader finds the quiet zones it needs.
    const int margem = int(std::lround(5.0 / 25.4 * dpi));
    const QRect caixa = elemento.mapRect(QRectF(e.caixa)).toAlignedRect();
    QImage imagem(caixa.size() + QSize(2 * margem, 2 * margem), QImage::Format_Grayscale8);
    imagem.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    imagem.setDotsPerMeterY(imagem.dotsPerMeterX());
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    // Whole dots only, so the symbol keeps its place on the grid.
    p.setTransform(elemento * QTransform::fromTranslate(margem - caixa.left(), margem - caixa.top()));
    desenharCodigo(p, e, valor, QRectF(e.caixa), QTransform());
    return imagem;
}
