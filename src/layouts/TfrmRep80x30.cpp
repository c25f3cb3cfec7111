/*
 * Describes the 80 × 30 mm roll label for LayoutEtiqueta: no margins, one band, the captioned
 * reference and colour in bold Courier, and the size in 48-point Arial.
 */
#include "layouts/TfrmRep80x30.h"

#include "layouts/engine/Elementos.h"

using namespace Elementos;
using A = Alinhamento;

namespace {
DefinicaoLayout montar()
{
    DefinicaoLayout d;
    d.classe = QStringLiteral("TfrmRep80x30");
    d.relatorio = QStringLiteral("report80_30");
    d.paginaMm = {80, 30};
    d.banda = {0, 0, 302, 83}; // RLBand6
    // The size box ends at y 79 (24 + 55), inside the band's height of 83, and starts at x 160,
    // past the end of REF and COR (152).
    d.elementos = {
        fixo("RLLabel7", "Ref:", {2, 28, 50, 22}, courier(19, true), A::Esquerda, kAutoSize),
        dados("RLDBText25", "REF", {52, 28, 100, 20}, courier(19, true), A::Esquerda, kFixo),
        dados("RLDBText28", "TAM", {160, 24, 93, 55}, arial(48), A::Esquerda, kFixo),
        fixo("RLLabel6", "Cor:", {2, 61, 47, 22}, courier(19, true), A::Esquerda, kAutoSize),
        dados("RLDBText26", "COR", {49, 61, 103, 19}, courier(19, true), A::Esquerda, kFixo),
    };
    return d;
}
} // namespace

TfrmRep80x30::TfrmRep80x30() : LayoutEtiqueta(montar()) {}
