/*
 * Describes the 70 × 35 mm roll label for LayoutEtiqueta: a margin only in the first place, one
 * band, the inverted size, the reference, model, SKU and colour, a picture and an EAN-13 barcode.
 */
#include "layouts/TfrmRep70x35.h"

#include "layouts/engine/Elementos.h"

using namespace Elementos;
using A = Alinhamento;

namespace {
DefinicaoLayout montar()
{
    DefinicaoLayout d;
    d.classe = QStringLiteral("TfrmRep70x35");
    d.relatorio = QStringLiteral("report70_35");
    d.paginaMm = {70, 35};
    d.margensMm = {5, 0, 0, 0};
    d.banda = {19, 0, 246, 127}; // RLBand1
    // TAM is wrapped in invertido. The four left-hand values are kAutoSize with the same width 32,
    // and the picture fills the right-hand side below the size box (166 + 75 = 241, where TAM also
    // ends).
    d.elementos = {
        invertido(dados("RLDBText3", "TAM", {161, 2, 80, 21}, courier(19), A::Centro, kFixo)),
        dados("RLDBText1", "REF", {2, 7, 32, 16}, courier(13, true), A::Esquerda, kAutoSize),
        dados("RLDBText5", "MOD", {2, 24, 32, 16}, courier(13, true), A::Esquerda, kAutoSize),
        dados("RLDBText4", "SKU", {2, 48, 32, 16}, courier(13, true), A::Esquerda, kAutoSize),
        imagem("imgProduto", {166, 52, 75, 75}),
        dados("RLDBText2", "COR", {2, 71, 32, 16}, courier(13, true), A::Esquerda, kAutoSize),
        codigo("codbarras", "COD_BARRAS", Simbologia::Ean13, {9, 96, 133, 26}, arial(13), A::Esquerda),
    };
    return d;
}
} // namespace

TfrmRep70x35::TfrmRep70x35() : LayoutEtiqueta(montar()) {}
