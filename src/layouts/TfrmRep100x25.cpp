/*
 * Describes the 100 × 25 mm label for LayoutEtiqueta: its page, 3 mm margins, one band and the
 * model, size, reference and colour of each row.
 */
#include "layouts/TfrmRep100x25.h"

#include "layouts/engine/Elementos.h"

using namespace Elementos;
using A = Alinhamento;

namespace {
DefinicaoLayout montar()
{
    DefinicaoLayout d;
    d.classe = QStringLiteral("TfrmRep100x25");
    d.relatorio = QStringLiteral("report100_25");
    d.paginaMm = {100, 25};
    d.margensMm = {3, 3, 3, 3};
    d.banda = {11, 11, 356, 68}; // RLBand2
    // Data elements take their column by name (MOD, TAM, REF, COR). The fixed "Ref:" caption sits
    // at x 2 with width 32, ending before REF starts at 44, one unit lower than REF.
    d.elementos = {
        dados("RLDBText8", "MOD", {3, 3, 220, 20}, arial(16), A::Esquerda, kFixo),
        dados("RLDBText6", "TAM", {230, 3, 93, 55}, arial(48), A::Esquerda, kAutoSize),
        dados("RLDBText4", "REF", {44, 28, 179, 20}, arial(16), A::Esquerda, kFixo),
        fixo("RLLabel3", "Ref:", {2, 29, 32, 18}, arial(16), A::Esquerda, kAutoSize),
        dados("RLDBText5", "COR", {44, 48, 179, 20}, arial(16), A::Esquerda, kFixo),
    };
    return d;
}
} // namespace

// montar() runs for every object built, so each layout gets its own definition.
TfrmRep100x25::TfrmRep100x25() : LayoutEtiqueta(montar()) {}
