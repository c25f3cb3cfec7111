/*
 * Describes the 80 × 40 mm roll label for LayoutEtiqueta: its page, 1 mm margins, one band, the
 * model, size, captioned reference and colour, a picture and a Code 128A barcode.
 */
#include "layouts/TfrmRep80x40.h"

#include "layouts/engine/Elementos.h"

using namespace Elementos;
using A = Alinhamento;

namespace {
DefinicaoLayout montar()
{
    DefinicaoLayout d;
    d.classe = QStringLiteral("TfrmRep80x40");
    d.relatorio = QStringLiteral("report80_40");
    d.paginaMm = {80, 40};
    d.margensMm = {1, 1, 1, 1};
    d.banda = {4, 4, 294, 97}; // RLBand7
    // Only the picture and the barcode are wrapped in naPagina, and both reach past the band's
    // height of 97 (picture 65 + 64 = 129, barcode 108 + 31 = 139). The colour value sits below
    // its caption, not beside it.
    d.elementos = {
        dados("RLDBText43", "MOD", {2, 2, 204, 20}, courier(13, true), A::Esquerda, kFixo),
        dados("RLDBText46", "TAM", {212, 3, 93, 55}, arial(48), A::Esquerda, kAutoSize),
        fixo("RLLabel10", "Ref:", {2, 28, 40, 16}, courier(13, true), A::Esquerda, kAutoSize),
        dados("RLDBText37", "REF", {52, 28, 153, 20}, courier(13, true), A::Esquerda, kFixo),
        fixo("RLLabel9", "Cor:", {95, 53, 40, 16}, courier(13, true), A::Esquerda, kAutoSize),
        dados("RLDBText40", "COR", {94, 78, 190, 19}, courier(13, true), A::Esquerda, kFixo),
        naPagina(imagem("imgSapato8040com", {9, 65, 79, 64})),
        naPagina(codigo("codBarras80x40", "COD_BARRAS", Simbologia::Code128A, {118, 108, 154, 31}, arial(13), A::Esquerda)),
    };
    return d;
}
} // namespace

// montar() runs for every object built, so each layout gets its own definition.
TfrmRep80x40::TfrmRep80x40() : LayoutEtiqueta(montar()) {}
