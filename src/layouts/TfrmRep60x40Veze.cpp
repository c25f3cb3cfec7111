/*
 * Describes a 60 × 40 mm roll label for LayoutEtiqueta: its page, 1 mm margins, one band, the
 * reference, size, MATERIAL, model and colour in Courier, a picture and an EAN-13 barcode.
 */
#include "layouts/TfrmRep60x40Veze.h"

#include "layouts/engine/Elementos.h"

using namespace Elementos;
using A = Alinhamento;

namespace {
DefinicaoLayout montar()
{
    DefinicaoLayout d;
    d.classe = QStringLiteral("TfrmRep60x40Veze");
    d.relatorio = QStringLiteral("report60_40");
    d.paginaMm = {60, 40};
    d.margensMm = {1, 1, 1, 1};
    d.banda = {4, 4, 219, 122}; // RLBand3
    // The picture ends at x 90 (11 + 79) and the colour and barcode start at 94, to its right. TAM
    // is the only element centred both ways.
    d.elementos = {
        dados("RLDBText29", "REF", {8, 0, 147, 21}, courier(21, true), A::Esquerda, kFixo),
        centradoNaVertical(dados("RLDBText12", "TAM", {160, 5, 50, 34}, courier(35, true), A::Centro, kFixo)),
        dados("RLDBText10", "MATERIAL", {8, 21, 147, 17}, courier(11), A::Esquerda, kFixo),
        dados("RLDBText30", "MOD", {9, 42, 193, 15}, courier(11), A::Esquerda, kFixo),
        dados("RLDBText11", "COR", {94, 56, 113, 29}, courier(16, true), A::Esquerda, kFixo),
        imagem("imgSapato", {11, 58, 79, 64}),
        codigo("codbarras", "COD_BARRAS", Simbologia::Ean13, {94, 90, 113, 32}, arial(13), A::Esquerda),
    };
    return d;
}
} // namespace

TfrmRep60x40Veze::TfrmRep60x40Veze() : LayoutEtiqueta(montar()) {}
