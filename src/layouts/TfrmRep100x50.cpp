/*
 * Describes the 100 × 50 mm label for LayoutEtiqueta: its page, 3 mm margins, one band, the size
 * and model at the top, a square logo picture, and captioned reference and colour.
 */
#include "layouts/TfrmRep100x50.h"

#include "layouts/engine/Elementos.h"

using namespace Elementos;
using A = Alinhamento;

namespace {
DefinicaoLayout montar()
{
    DefinicaoLayout d;
    d.classe = QStringLiteral("TfrmRep100x50");
    d.relatorio = QStringLiteral("report100_50");
    d.paginaMm = {100, 50};
    d.margensMm = {3, 3, 3, 3};
    d.banda = {11, 11, 356, 157}; // RLBand1
    // "Ref:" and "Cor:" are bold kAutoSize captions on the same rows as their values (y 62 and
    // 99), and both values start at x 57, past the wider caption (1 + 55 = 56).
    d.elementos = {
        dados("RLDBText3", "TAM", {216, 5, 93, 55}, arial(48), A::Esquerda, kAutoSize),
        dados("RLDBText7", "MOD", {4, 24, 205, 33}, arial(24), A::Esquerda, kFixo),
        imagem("imgLogo", {248, 52, 105, 105}),
        fixo("RLLabel1", "Ref:", {4, 62, 52, 29}, arial(24, true), A::Esquerda, kAutoSize),
        dados("RLDBText1", "REF", {57, 62, 183, 33}, arial(24), A::Esquerda, kFixo),
        fixo("RLLabel2", "Cor:", {1, 99, 55, 29}, arial(24, true), A::Esquerda, kAutoSize),
        dados("RLDBText2", "COR", {57, 99, 183, 30}, arial(24), A::Esquerda, kFixo),
    };
    return d;
}
} // namespace

TfrmRep100x50::TfrmRep100x50() : LayoutEtiqueta(montar()) {}
