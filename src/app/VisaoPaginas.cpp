/*
 * Lays the job's pages out in rows inside a scroll area and paints only those that meet the
 * viewport. A page's size in logical pixels follows from its millimetres, the screen's logical DPI
 * and the zoom; rows are one page height plus 12 pixels apart. Painting asks escala for whole-DPI
 * render settings, then draws each visible page, or each visible 512-pixel piece of a large page,
 * through pedaco, which keeps images in a byte-bounded QCache emptied when the scale or printer
 * changes. Zoom, mode and fit changes go through atualizarBarras, which resets the scroll ranges
 * and returns to the current page.
 */
#include "app/VisaoPaginas.h"

#include "layouts/engine/Renderizador.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {
constexpr double kEspaco = 12;   // around and between pages, in logical pixels
constexpr int kColunasTodas = 6; // "all pages" starts with this many across
} // namespace

// The page size in millimetres and the page count are read once, from the job's layout; the
// cache's capacity is BytesGuardados.
VisaoPaginas::VisaoPaginas(const TrabalhoEtiquetas& trabalho, QWidget* parent)
    : QAbstractScrollArea(parent), m_trabalho(trabalho),
      m_tamanhoMm(Renderizador::layoutPagina(trabalho.definicao()).fullRect(QPageLayout::Millimeter).size()),
      m_paginas(trabalho.paginas()), m_guardadas(BytesGuardados)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

void VisaoPaginas::irParaPagina(int pagina)
{
    // The page is clamped into range; with no pages it becomes 0.
    pagina = std::clamp(pagina, 0, std::max(0, m_paginas - 1));
    const int linha = pagina / colunas();
    // m_navegando tells scrollContentsBy that this scroll comes from here, so it does not work out
    // the current page again from the new position.
    m_navegando = true;
    // The bar counts in steps of m_passoBarra pixels, so the row's top in pixels is divided by the
    // step.
    verticalScrollBar()->setValue(int(std::lround(linha * alturaLinha() / m_passoBarra)));
    m_navegando = false;
    if (pagina != m_atual) {
        m_atual = pagina;
        emit paginaAtualMudou(m_atual);
    }
    viewport()->update();
}

void VisaoPaginas::definirZoom(double zoom)
{
    // A zoom set by hand ends any fit; leaving a fit at the same zoom still refreshes the bars and
    // emits zoomMudou.
    const bool ajustava = m_ajuste != Ajuste::Nenhum;
    m_ajuste = Ajuste::Nenhum;
    zoom = std::clamp(zoom, ZoomMinimo, ZoomMaximo);
    if (zoom == m_zoom && !ajustava)
        return;
    m_zoom = zoom;
    atualizarBarras();
    emit zoomMudou(m_zoom);
}

void VisaoPaginas::ajustar(Ajuste ajuste)
{
    m_ajuste = ajuste;
    aplicarAjuste();
}

void VisaoPaginas::definirModo(Modo modo)
{
    if (modo == m_modo)
        return;
    m_modo = modo;
    if (modo == Modo::TodasPaginas) {
        // As many across as fit at a zoom that shows a few pages side by side.
        const int n = std::clamp(m_paginas, 1, kColunasTodas);
        const double porMm = logicalDpiX() / 25.4;
        definirZoom((viewport()->width() - (n + 1) * kEspaco) / (n * m_tamanhoMm.width() * porMm));
    } else if (m_ajuste != Ajuste::Nenhum) {
        aplicarAjuste();
    }
    atualizarBarras();
}

void VisaoPaginas::definirDestino(const DestinoImpressao& destino)
{
    m_destino = destino;
    // Kept pages were drawn for the old printer, so they are dropped.
    esquecer();
    viewport()->update();
}

int VisaoPaginas::colunas() const
{
    switch (m_modo) {
    case Modo::UmaPagina:
        return 1;
    case Modo::DuasPaginas:
        return 2;
    case Modo::TodasPaginas:
        break;
    }
    // As many pages with their gaps as fit across, at least 1: a 1000-pixel viewport with
    // 300-pixel pages gives int(988 / 312) = 3.
    const double largura = tamanhoPagina().width() + kEspaco;
    return std::max(1, int((viewport()->width() - kEspaco) / largura));
}

QSizeF VisaoPaginas::tamanhoPagina() const
{
    // At zoom 1 the page has its real size: millimetres / 25.4 × logical DPI.
    const double porMm = m_zoom / 25.4;
    return QSizeF(m_tamanhoMm.width() * porMm * logicalDpiX(), m_tamanhoMm.height() * porMm * logicalDpiY());
}

double VisaoPaginas::alturaLinha() const
{
    return tamanhoPagina().height() + kEspaco;
}

double VisaoPaginas::deslocamentoVertical() const
{
    return verticalScrollBar()->value() * m_passoBarra;
}

QPointF VisaoPaginas::origemPagina(int pagina) const
{
    const int n = colunas();
    const QSizeF tamanho = tamanhoPagina();
    const double larguraLinha = n * tamanho.width() + (n + 1) * kEspaco;
    // Narrower than the window: centred; wider: where the horizontal bar is.
    const double x0 = larguraLinha < viewport()->width() ? (viewport()->width() - larguraLinha) / 2
                                                         : -double(horizontalScrollBar()->value());
    const int linha = pagina / n;
    const int coluna = pagina % n;
    // Page 5 in 2 columns is row 2, column 1.
    return QPointF(x0 + kEspaco + coluna * (tamanho.width() + kEspaco),
                   kEspaco + linha * alturaLinha() - deslocamentoVertical());
}

void VisaoPaginas::aplicarAjuste()
{
    if (m_ajuste == Ajuste::Nenhum)
        return;
    // The fit is worked out for one or two columns; all-pages mode fits as one.
    const int n = m_modo == Modo::DuasPaginas ? 2 : 1;
    const double porMmX = logicalDpiX() / 25.4;
    const double porMmY = logicalDpiY() / 25.4;
    const QSize area = viewport()->size();
    // Width fit: the zoom at which n pages and n + 1 gaps fill the width; page fit also caps it so
    // that one page height plus two gaps fits the height.
    double zoom = (area.width() - (n + 1) * kEspaco) / (n * m_tamanhoMm.width() * porMmX);
    if (m_ajuste == Ajuste::Pagina)
        zoom = std::min(zoom, (area.height() - 2 * kEspaco) / (m_tamanhoMm.height() * porMmY));
    zoom = std::clamp(zoom, ZoomMinimo, ZoomMaximo);
    const int atual = m_atual;
    if (zoom != m_zoom) {
        m_zoom = zoom;
        atualizarBarras();
        emit zoomMudou(m_zoom);
    }
    // Going back to the saved page keeps it in view after the row height has changed.
    irParaPagina(atual);
}

void VisaoPaginas::atualizarBarras()
{
    const int n = colunas();
    // Rows round up: 7 pages in 2 columns make 4 rows.
    const int linhas = (m_paginas + n - 1) / n;
    const QSizeF tamanho = tamanhoPagina();
    const double altura = linhas * alturaLinha() + kEspaco;
    const double largura = n * tamanho.width() + (n + 1) * kEspaco;
    const int atual = m_atual;
    // The step grows only when the content would pass INT_MAX / 2 pixels, keeping the bar's int
    // range from overflowing; below that one step is one pixel.
    m_passoBarra = std::max(1.0, altura / (INT_MAX / 2));
    // A new range can move the bar; m_navegando keeps those moves from changing the current page.
    m_navegando = true;
    verticalScrollBar()->setPageStep(int(viewport()->height() / m_passoBarra));
    verticalScrollBar()->setRange(0, int(std::max(0.0, (altura - viewport()->height()) / m_passoBarra)));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, int(std::max(0.0, std::ceil(largura - viewport()->width()))));
    m_navegando = false;
    irParaPagina(atual);
}

void VisaoPaginas::esquecer()
{
    m_guardadas.clear();
}

VisaoPaginas::Escala VisaoPaginas::escala()
{
    const double dpr = devicePixelRatioF();
    // The image's own resolution is whole dots per inch; the page is drawn at that and shown at the zoom.
    Escala e;
    // Each DPI is rounded to a whole number of at least 1: 96 logical DPI at zoom 1.5 and pixel
    // ratio 2 gives 288.
    e.dpiX = std::max(1, int(std::lround(logicalDpiX() * m_zoom * dpr)));
    e.dpiY = std::max(1, int(std::lround(logicalDpiY() * m_zoom * dpr)));
    // A page 100 mm wide at 288 DPI is ceil(100 / 25.4 × 288) = 1134 pixels across.
    e.pixels = QSize(std::max(1, int(std::ceil(m_tamanhoMm.width() / 25.4 * e.dpiX))),
                     std::max(1, int(std::ceil(m_tamanhoMm.height() / 25.4 * e.dpiY))));
    const qint64 bytes = qint64(e.pixels.width()) * e.pixels.height() * 4;
    // Above BytesPaginaInteira (12 MiB at 4 bytes a pixel) the page is cut into LadoPedaco-pixel
    // pieces; otherwise one piece as wide as the page's longer side covers it all.
    e.lado = bytes > BytesPaginaInteira ? LadoPedaco : std::max(e.pixels.width(), e.pixels.height());
    // Both DPIs are packed into one number; any change to it empties the cache, because the kept
    // pieces were drawn at the old resolution.
    const double chave = e.dpiX * 1000.0 + e.dpiY;
    if (chave != m_escalaGuardadas) {
        esquecer();
        m_escalaGuardadas = chave;
    }
    return e;
}

QImage VisaoPaginas::pedaco(int pagina, int x, int y, const Escala& e)
{
    // The key puts the page in the high 32 bits, y from bit 16 and x in the low bits.
    const qint64 chave = (qint64(pagina) << 32) | (qint64(y) << 16) | x;
    if (const QImage* guardada = m_guardadas.object(chave))
        return *guardada;

    // The piece is cut to the page, so the pieces on the right and bottom edges are smaller.
    const QRect parte = QRect(x * e.lado, y * e.lado, e.lado, e.lado) & QRect(QPoint(0, 0), e.pixels);
    QImage imagem(parte.size(), QImage::Format_RGB32);
    // The image records the render DPI, converted to dots per metre.
    imagem.setDotsPerMeterX(int(std::lround(e.dpiX / 0.0254)));
    imagem.setDotsPerMeterY(int(std::lround(e.dpiY / 0.0254)));
    imagem.fill(Qt::white);
    {
        QPainter p(&imagem);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Whole pixels, so every piece has the page's own pixels.
        p.translate(-parte.topLeft());
        // The whole page is drawn with the painter shifted; only the part under the piece lands on
        // the image.
        m_trabalho.desenharPagina(p, pagina, m_destino);
    }
    ++m_desenhadas;
    m_pixelsDesenhados += qint64(parte.width()) * parte.height();
    // The cache owns the inserted copy and charges its size in bytes, evicting the least recently
    // used entries once the total passes the capacity.
    m_guardadas.insert(chave, new QImage(imagem), imagem.sizeInBytes());
    return imagem;
}

void VisaoPaginas::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    if (m_paginas == 0)
        return;
    const int n = colunas();
    const QSizeF tamanho = tamanhoPagina();
    const Escala e = escala();
    const QRectF tela(viewport()->rect());
    // The first row painted is the one at the top of the view, worked out from the offset; earlier
    // rows are skipped.
    const int primeiraLinha = std::max(0, int((deslocamentoVertical() - kEspaco) / alturaLinha()));
    QList<int> mostradas;
    for (int linha = primeiraLinha;; ++linha) {
        // Rows stop when the pages run out or when a row begins below the viewport.
        if (linha * n >= m_paginas || origemPagina(linha * n).y() > viewport()->height())
            break;
        for (int k = 0; k < n && linha * n + k < m_paginas; ++k) {
            const int pagina = linha * n + k;
            const QRectF alvo(origemPagina(pagina), tamanho);
            // A page wholly left or right of the view, possible when the row is wider than the
            // window, is skipped along with its shadow.
            if (alvo.right() < 0 || alvo.left() > viewport()->width())
                continue;
            // A translucent shadow 3 pixels down and to the right.
            p.fillRect(alvo.translated(3, 3), QColor(0, 0, 0, 90));
            // The pieces of the page that are in view.
            const double fx = e.pixels.width() / alvo.width();
            const double fy = e.pixels.height() / alvo.height();
            const QRectF visivel = alvo.intersected(tela).translated(-alvo.topLeft());
            const QRect emPixels =
                QRectF(visivel.left() * fx, visivel.top() * fy, visivel.width() * fx, visivel.height() * fy)
                    .toAlignedRect() &
                QRect(QPoint(0, 0), e.pixels);
            if (emPixels.isEmpty())
                continue;
            // Only the pieces that meet the visible pixels are fetched; when one piece covers the
            // page, the loops run once.
            for (int y = emPixels.top() / e.lado; y <= emPixels.bottom() / e.lado; ++y)
                for (int x = emPixels.left() / e.lado; x <= emPixels.right() / e.lado; ++x) {
                    const QImage imagem = pedaco(pagina, x, y, e);
                    p.drawImage(QRectF(alvo.left() + x * e.lado / fx, alvo.top() + y * e.lado / fy,
                                       imagem.width() / fx, imagem.height() / fy),
                                imagem);
                }
            mostradas << pagina;
        }
    }
    // The painter is ended before the signals, so their handlers run after painting.
    p.end();
    for (int pagina : mostradas)
        emit paginaMostrada(pagina);
}

void VisaoPaginas::resizeEvent(QResizeEvent* evento)
{
    // The base class runs first, so the viewport already has its new size.
    QAbstractScrollArea::resizeEvent(evento);
    if (m_ajuste != Ajuste::Nenhum)
        aplicarAjuste();
    else
        atualizarBarras();
}

void VisaoPaginas::scrollContentsBy(int, int)
{
    viewport()->update();
    if (m_navegando)
        return;
    // The current page follows the scrolling: the first row mostly in view, the last at the end.
    const int n = colunas();
    const QScrollBar* barra = verticalScrollBar();
    // The current page is the first of the row nearest the offset: an offset of 1.6 rows rounds to
    // row 2, which in 2 columns is page 4.
    int pagina = int(std::lround(deslocamentoVertical() / alturaLinha())) * n;
    // At the bottom of the bar the last page becomes current, because its row may never reach the
    // top.
    if (barra->value() == barra->maximum() && barra->maximum() > 0)
        pagina = m_paginas - 1;
    pagina = std::clamp(pagina, 0, std::max(0, m_paginas - 1));
    if (pagina != m_atual) {
        m_atual = pagina;
        emit paginaAtualMudou(m_atual);
    }
}

void VisaoPaginas::wheelEvent(QWheelEvent* evento)
{
    if (!(evento->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(evento);
        return;
    }
    // One notch of 120 multiplies the zoom by 1.25, and two notches of −120 divide it by 1.5625;
    // partial notches from fine-scrolling devices give 0 and leave the zoom alone.
    const int passos = evento->angleDelta().y() / 120;
    if (passos != 0)
        definirZoom(m_zoom * std::pow(1.25, passos));
    // The event is accepted even without a whole step, so Ctrl+wheel does not scroll.
    evento->accept();
}
