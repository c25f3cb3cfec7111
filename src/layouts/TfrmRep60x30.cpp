/*
 * Describes the 60 × 30 mm roll label for LayoutEtiqueta: its page, 1 mm margins, one band, the
 * bold reference and colour, the size and a GS1-128A barcode.
 */
#include "layouts/TfrmRep60x30.h"

#include "layouts/engine/Elementos.h"

using namespace Elementos;
using A = Alinhamento;

namespace {
DefinicaoLayout montar()
{
    DefinicaoLayout d;
    d.classe = QStringLiteral("TfrmRep60x30");
    d.relatorio = QStringLiteral("report60_30");
    d.paginaMm = {60, 30};
    d.margensMm = {1, 1, 1, 1};
    d.banda = {4, 4, 219, 101}; // RLBand4
    // TAM is centred both ways: A::Centro across, and centradoNaVertical wrapping the element. The
    // barcode lies between the reference row and the colour row.
    d.elementos = {
        dados("RLDBText15", "REF", {3, 4, 150, 24}, arial(21, true), A::Esquerda, kFixo),
        centradoNaVertical(dados("RLDBText14", "TAM", {172, 3, 46, 26}, arial(27, true), A::Centro, kFixo)),
        codigo("codbarras60_30", "COD_BARRAS", Simbologia::Gs1_128A, {3, 37, 220, 42}, arial(21), A::Centro),
        dados("RLDBText13", "COR", {3, 74, 212, 27}, arial(21, true), A::Esquerda, kFixo),
    };
    return d;
}
} // namespace

TfrmRep60x30::TfrmRep60x30() : LayoutEtiqueta(montar()) {}
