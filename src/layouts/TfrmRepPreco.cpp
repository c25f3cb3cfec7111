/*
 * Builds the price-tag strip layout and passes it to LayoutEtiqueta. It uses a 110 × 23 mm page
 * with 1 mm margins and one grid row of three 125 px cells. porColuna is set, so cells fill top to
 * bottom before moving to the next column. The reference, colour, price, size and Code 128A
 * barcode are placed in the first cell.
 */
#include "layouts/TfrmRepPreco.h"

#include "layouts/engine/Elementos.h"

using namespace Elementos;
using A = Alinhamento;

namespace {
DefinicaoLayout montar()
{
    DefinicaoLayout d;
    d.classe = QStringLiteral("TfrmRepPreco");
    d.relatorio = QStringLiteral("reportPreco");
    d.paginaMm = {110, 23};
    d.margensMm = {1, 1, 1, 1};
    d.banda = {4, 4, 408, 63}; // RLDetailGrid1
    // With linhas at 1, each page holds a single row of three cells, 11 px apart and 63 px high,
    // matching the band's height.
    d.grade = Grade{3, 125, 11, 1, 63, true};
    d.elementos = {
        dados("RLDBText21", "COR", {56, 0, 66, 15}, arial(12), A::Esquerda, kFixo),
        dados("RLDBText19", "REF", {6, 1, 30, 16}, arial(13), A::Esquerda, kAutoSize),
        dados("RLDBText31", "PRECO", {6, 16, 68, 15}, arial(12), A::Esquerda, kFixo),
        dados("RLDBText26", "TAM", {96, 16, 26, 15}, arial(12), A::Esquerda, kAutoSize),
        codigo("codbarras50_30_2", "COD_BARRAS", Simbologia::Code128A, {6, 37, 116, 26}, arial(13),
               A::Centro),
        // Copies at the second and third cells' places lie outside the cell and never print.
        foraDaCelula(codigo("codbarras50_30_3", "COD_BARRAS", Simbologia::Code128A, {134, 40, 116, 26},
                            arial(13), A::Centro)),
        foraDaCelula(codigo("codbarras50_30_4", "COD_BARRAS", Simbologia::Code128A, {264, 40, 116, 26},
                            arial(13), A::Centro)),
    };
    return d;
}
} // namespace

TfrmRepPreco::TfrmRepPreco() : LayoutEtiqueta(montar()) {}
