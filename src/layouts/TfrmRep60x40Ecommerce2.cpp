/*
 * Describes the 60 × 40 mm clothing label for LayoutEtiqueta: its page, 1 mm margins, one band,
 * the logo picture, the DESCRICAO column, an EAN-13 barcode, the size and the reference.
 */
#include "layouts/TfrmRep60x40Ecommerce2.h"

#include "layouts/engine/Elementos.h"

using namespace Elementos;
using A = Alinhamento;

namespace {
DefinicaoLayout montar()
{
    DefinicaoLayout d;
    d.classe = QStringLiteral("TfrmRep60x40Ecommerce2");
    d.relatorio = QStringLiteral("report60_40");
    d.paginaMm = {60, 40};
    d.margensMm = {1, 1, 1, 1};
    d.banda = {4, 4, 219, 133}; // RLBand3
    // The bars end at y 112 (88 + 24) and REF starts at 113 with the same x and width. TAM sits
    // beside the bars and is centred both ways.
    d.elementos = {
        imagem("imgLogo", {48, 0, 106, 64}),
        dados("RLDBText30", "DESCRICAO", {2, 65, 214, 15}, verdana(9), A::Esquerda, kFixo),
        codigo("codbarras60_40", "COD_BARRAS", Simbologia::Ean13, {2, 88, 109, 24}, arial(13), A::Centro, false),
        centradoNaVertical(dados("RLDBText12", "TAM", {120, 88, 90, 36}, verdana(29, true), A::Centro, kAutoSize)),
        dados("RLDBText29", "REF", {2, 113, 109, 20}, verdana(17, true), A::Centro, kFixo),
    };
    return d;
}
} // namespace

TfrmRep60x40Ecommerce2::TfrmRep60x40Ecommerce2() : LayoutEtiqueta(montar()) {}
