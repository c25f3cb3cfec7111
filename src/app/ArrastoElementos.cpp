/*
 * Turns left-button drags on the label view into element picks and moves. View points are mapped
 * back to layout pixels through the view's image rectangle and drawing dpi, then hit-tested
 * against the elements. A press on an element snapshots the layout, dpi, press point and box
 * corner; moves emit corners from that snapshot, and release clears it.
 */
#include "app/ArrastoElementos.h"

#include "app/VisaoEtiqueta.h"
#include "layouts/engine/Renderizador.h"

#include <QMouseEvent>
#include <cmath>

ArrastoElementos::ArrastoElementos(VisaoEtiqueta* visao,
                                   std::function<std::optional<DefinicaoLayout>()> definicao,
                                   std::function<int()> dpi, QObject* parent)
    : QObject(parent), m_visao(visao), m_definicao(std::move(definicao)), m_dpi(std::move(dpi))
{
    m_visao->installEventFilter(this);
}

int ArrastoElementos::elementoEm(const DefinicaoLayout& d, const QPointF& ponto)
{
    const QPoint celula = Renderizador::primeiraEtiqueta(d).topLeft();
    // Walks backwards so the element drawn last, on top, wins where boxes overlap.
    for (int i = int(d.elementos.size()) - 1; i >= 0; --i) {
        const Elemento& e = d.elementos[i];
        if (!e.visivel || e.foraDaCelula)
            continue;
        // Page-placed boxes are already in page pixels; the rest are relative to the first label
        // cell and are shifted by its corner.
        const QRectF caixa = e.naPagina ? QRectF(e.caixa) : QRectF(e.caixa.translated(celula));
        if (caixa.contains(ponto))
            return i;
    }
    return -1;
}

std::optional<QPointF> ArrastoElementos::noLayout(const QPointF& p, const DefinicaoLayout& d, int dpi) const
{
    const QRectF r = m_visao->retanguloImagem();
    const QImage& imagem = m_visao->desenho().imagem;
    if (r.isEmpty() || imagem.isNull() || dpi <= 0)
        return std::nullopt;
    // The image starts at the label's corner, at a whole dot.
    const double escala = dpi / 96.0;
    const QPointF canto = Renderizador::etiquetaComPagina(d).topLeft() * escala;
    const QPointF naImagem = (p - r.topLeft()) * (imagem.width() / r.width());
    // Undoes the drawing's whole-dot origin, then divides by the scale: at 192 dpi (scale 2) with
    // a corner of (5.4, 0), image point (10, 10) maps to (7.5, 5).
    return (naImagem + QPointF(std::floor(canto.x()), std::floor(canto.y()))) / escala;
}

bool ArrastoElementos::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto != m_visao)
        return false;
    switch (evento->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(evento);
        if (mouse->button() != Qt::LeftButton)
            return false;
        std::optional<DefinicaoLayout> d = m_definicao();
        const int dpi = m_dpi();
        if (!d)
            return false;
        const std::optional<QPointF> ponto = noLayout(mouse->position(), *d, dpi);
        const int i = ponto ? elementoEm(*d, *ponto) : -1;
        if (i < 0)
            return false;
        // Moves are measured from this press point and original corner, not from the last move, so
        // rounding never accumulates.
        m_arrasto = Arrasto{i, *ponto, d->elementos[i].caixa.topLeft(), std::move(*d), dpi};
        m_visao->setCursor(Qt::SizeAllCursor);
        emit escolhido(i);
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_arrasto)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(evento);
        const std::optional<QPointF> ponto =
            noLayout(mouse->position(), m_arrasto->definicao, m_arrasto->dpi);
        // An unmappable point still consumes the move but emits nothing.
        if (!ponto)
            return true;
        const QPointF delta = *ponto - m_arrasto->inicio;
        // A drag of (3.6, -1.4) moves the corner by (4, -1).
        emit movido(m_arrasto->elemento,
                    m_arrasto->canto + QPoint(int(std::lround(delta.x())), int(std::lround(delta.y()))));
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!m_arrasto)
            return false;
        m_arrasto.reset();
        m_visao->unsetCursor();
        return true;
    default:
        return false;
    }
}
