/*
 * Describes the 100 × 150 mm label for LayoutEtiqueta: its page, 3 mm margins, one band and a
 * single picture element.
 */
#include "layouts/TfrmRep100x150.h"

#include "layouts/engine/Elementos.h"

using namespace Elementos;
using A = Alinhamento;

namespace {
DefinicaoLayout montar()
{
    DefinicaoLayout d;
    d.classe = QStringLiteral("TfrmRep100x150");
    d.relatorio = QStringLiteral("report100_150");
    d.paginaMm = {100, 150};
    d.margensMm = {3, 3, 3, 3};
    d.banda = {11, 11, 356, 544}; // RLBand1
    // The picture's width and height equal the band's last two values (356, 544), so it takes the
    // band's whole area.
    d.elementos = {
        imagem("imgLogo", {0, 0, 356, 544}),
    };
    return d;
}
} // namespace

TfrmRep100x150::TfrmRep100x150() : LayoutEtiqueta(montar()) {}
