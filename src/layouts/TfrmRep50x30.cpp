/*
 * Describes the single 50 × 30 mm roll label for LayoutEtiqueta: its page, 1 mm margins, one band,
 * and the reference, colour, model, a Code 128A barcode and the size.
 */
#include "layouts/TfrmRep50x30.h"

#include "layouts/engine/Elementos.h"

using namespace Elementos;
using A = Alinhamento;

namespace {
DefinicaoLayout montar()
{
    DefinicaoLayout d;
    d.classe = QStringLiteral("TfrmRep50x30");
    d.relatorio = QStringLiteral("report50_30_1col");
    d.paginaMm = {50, 30};
    d.margensMm = {1, 1, 1, 1};
    d.banda = {4, 4, 181, 98}; // RLBand5
    // REF and COR share the top row, MOD is below them, the barcode fills the middle, and TAM is
    // right-aligned in the bottom right corner (x 128 + 34 = 162, where MOD also ends).
    d.elementos = {
        dados("RLDBText33", "REF", {6, 1, 30, 16}, arial(13), A::Esquerda, kAutoSize),
        dados("RLDBText34", "COR", {56, 3, 106, 15}, arial(12), A::Esquerda, kFixo),
        dados("RLDBText35", "MOD", {6, 20, 156, 15}, arial(12), A::Esquerda, kFixo),
        codigo("codbarras50_30_1", "COD_BARRAS", Simbologia::Code128A, {6, 40, 154, 40}, arial(13), A::Esquerda),
        dados("RLDBText36", "TAM", {128, 83, 34, 15}, arial(12), A::Direita, kFixo),
    };
    return d;
}
} // namespace

TfrmRep50x30::TfrmRep50x30() : LayoutEtiqueta(montar()) {}
