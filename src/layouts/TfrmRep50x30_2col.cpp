/*
 * Describes two 50 × 30 mm labels across a 100 mm page for LayoutEtiqueta: uneven margins, one
 * band laid out by duasColunas, and the reference, size, colour and an EAN-13 barcode.
 */
#include "layouts/TfrmRep50x30_2col.h"

#include "layouts/engine/Elementos.h"

using namespace Elementos;
using A = Alinhamento;

namespace {
DefinicaoLayout montar()
{
    DefinicaoLayout d;
    d.classe = QStringLiteral("TfrmRep50x30_2col");
    d.relatorio = QStringLiteral("report50_30_2col");
    d.paginaMm = {100, 30};
    d.margensMm = {7, 1, 0, 1};
    d.banda = {26, 4, 352, 105}; // RLDetailGrid1
    // The grid gets the band's last two values (352, 105); changing the band's size means changing
    // these as well.
    d.grade = DefinicaoLayout::duasColunas(352, 105);
    d.elementos = {
        fixo("RLLabel1", "REF:", {21, 10, 34, 16}, arial(13), A::Esquerda, kAutoSize),
        dados("RLDBText19", "REF", {56, 10, 36, 18}, arial(16), A::Esquerda, kAutoSize),
        dados("RLDBText20", "TAM", {131, 10, 34, 15}, arial(16), A::Direita, kFixo),
        dados("RLDBText21", "COR", {21, 32, 39, 18}, arial(16), A::Esquerda, kAutoSize),
        codigo("codbarras50_30_2", "COD_BARRAS", Simbologia::Ean13, {44, 56, 104, 40}, arial(13), A::Centro),
    };
    return d;
}
} // namespace

TfrmRep50x30_2col::TfrmRep50x30_2col() : LayoutEtiqueta(montar()) {}
