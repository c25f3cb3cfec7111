#pragma once

#include "layouts/engine/DefinicaoLayout.h"

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <functional>
#include <optional>

class VisaoEtiqueta;

// Moves a model's elements by dragging them on its drawing: a press on an element picks the topmost one
// drawn there, and moving the mouse asks for its box's new corner, in whole pixels of the model. The
// drawing is the view's, made at dpi from the label's corner (AmostraEtiqueta::desenharParaImpressora).
class ArrastoElementos : public QObject
{
    Q_OBJECT

public:
    // definicao: the layout as drawn (its elements' visibility as shown), none when it cannot be edited.
    ArrastoElementos(VisaoEtiqueta* visao, std::function<std::optional<DefinicaoLayout>()> definicao,
                     std::function<int()> dpi, QObject* parent = nullptr);

    // The element drawn topmost at a point of the view; -1 when none.
    static int elementoEm(const DefinicaoLayout& d, const QPointF& pontoNoLayout);

signals:
    void escolhido(int elemento);
    void movido(int elemento, QPoint canto);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // A point of the view in the page's pixels (96 per inch); none off the drawing.
    std::optional<QPointF> noLayout(const QPointF& pontoNaVisao, const DefinicaoLayout& d, int dpi) const;

    VisaoEtiqueta* m_visao;
    std::function<std::optional<DefinicaoLayout>()> m_definicao;
    std::function<int()> m_dpi;
    struct Arrasto
    {
        int elemento;
        QPointF inicio;
        QPoint canto;
        DefinicaoLayout definicao;
        int dpi;
    };
    std::optional<Arrasto> m_arrasto;
};
