#pragma once

#include "layouts/engine/Elemento.h"

#include <QString>
#include <memory>
#include <vector>

// A linear barcode as modules (true = bar) and the digits printed under it. Empty when the value cannot
// be encoded in the symbology (or is empty): the element then prints an empty box.
struct SimboloBarras
{
    std::vector<bool> modulos;
    QString texto;
    bool ean13 = false; // digits laid out in the EAN-13 way (first digit left of the bars, two groups)

    bool vazio() const { return modulos.empty(); }

    // Code 128 in subset A, and GS1-128 (FNC1 first) in subset A, by our own encoder; EAN-13 by zint, which
    // refuses a wrong check digit; Code 128 with the subsets chosen as a label printer's automatic mode
    // does, by zint.
    static SimboloBarras codificar(Simbologia simbologia, const QString& valor);
    // The same, from the last symbols encoded on this thread: a generation prints the same few numbers
    // many times. The holder keeps what it gets however the list moves on.
    static std::shared_ptr<const SimboloBarras> recente(Simbologia simbologia, const QString& valor);
    static SimboloBarras code128A(const QString& valor, bool gs1);
    static SimboloBarras ean13Zint(const QString& valor);
    static SimboloBarras code128Zint(const QString& valor);
};
