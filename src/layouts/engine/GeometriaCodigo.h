#pragma once

#include "layouts/engine/Elemento.h"
#include "layouts/engine/TextoFormatado.h"

#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <memory>
#include <vector>

struct SimboloBarras;

// Where the bars and the digits of a barcode element fall, in the layout's pixels relative to the
// element's band or cell, for one grid of printer dots: every module is the largest whole number of dots
// that fits the box, and bar edges lie on the grid. A symbol that cannot get one dot per module is left
// empty (the element's empty box), never smeared. The digits of an EAN-13 symbol stand
// between its guard bars: their font shrinks until each group fits there, never over a bar.
struct GeometriaCodigo
{
    struct Texto
    {
        std::shared_ptr<const TextoFormatado> formatado;
        QPointF origem;
        QRectF tinta() const { return formatado->tinta.translated(origem); }
    };

    std::vector<QRectF> barras;
    std::vector<Texto> textos;
    QRectF tinta;            // everything drawn
    int pontosPorModulo = 0; // the grid's dots in each module

    bool vazio() const { return barras.empty(); }

    // grade maps the element's coordinates to the printer's dots.
    static GeometriaCodigo calcular(const Elemento& e, const SimboloBarras& simbolo, const QTransform& grade);
    // The dots of each module alone, as calcular gives them at escala dots per layout pixel, without
    // laying the digits out (0: less than a dot).
    static int modulo(const Elemento& e, const SimboloBarras& simbolo, double escala);
};
