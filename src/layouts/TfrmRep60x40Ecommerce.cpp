/*
 * Describes the 60 × 40 mm e-commerce label for LayoutEtiqueta: its page, 1 mm margins, one band,
 * two pictures side by side, the model, the size, an EAN-13 barcode and the reference.
 */
#include "layouts/TfrmRep60x40Ecommerce.h"

#include "layouts/engine/Elementos.h"

using namespace Elementos;
using A = Alinhamento;

namespace {
DefinicaoLayout montar()
{
    DefinicaoLayout d;
    d.classe = QStringLiteral("TfrmRep60x40Ecommerce");
    d.relatorio = QStringLiteral("report60_40");
    d.paginaMm = {60, 40};
    d.margensMm = {1, 1, 1, 1};
    d.banda = {4, 4, 219, 141}; // RLBand3
    // The barcode passes false as a last argument that the other layouts' barcodes leave out. REF
    // starts at y 121, right under the bars (96 + 24 = 120), and has the same x and width.
    d.elementos = {
        imagem("imgLogo", {6, 3, 106, 64}),
        imagem("imgSapato", {135, 3, 79, 64}),
        dados("RLDBText30", "MOD", {8, 75, 206, 15}, verdana(11, true), A::Centro, kFixo),
        centradoNaVertical(dados("RLDBText12", "TAM", {17, 95, 74, 36}, verdana(29, true), A::Centro, kAutoSize)),
        codigo("codbarras60_40", "COD_BARRAS", Simbologia::Ean13, {104, 96, 110, 24}, arial(13), A::Centro, false),
        dados("RLDBText29", "REF", {104, 121, 110, 20}, verdana(17, true), A::Centro, kFixo),
    };
    return d;
}
} // namespace

TfrmRep60x40Ecommerce::TfrmRep60x40Ecommerce() : LayoutEtiqueta(montar()) {}
