/*
 * Builds the US Letter laser sheet as a DefinicaoLayout and passes it to LayoutEtiqueta through
 * the constructor. montar sets the page, margins, detail band and a three-column grid filled row
 * by row. The first cell gets its reference, picture, colour and size elements. Copies of these
 * follow at the other cells' positions, marked as outside the cell.
 */
#include "layouts/TfrmRepLaser.h"

#include "layouts/engine/Elementos.h"

using namespace Elementos;
using A = Alinhamento;

namespace {
DefinicaoLayout montar()
{
    DefinicaoLayout d;
    d.classe = QStringLiteral("TfrmRepLaser");
    d.relatorio = QStringLiteral("reportLaser");
    d.cartaUS = true;
    d.margensMm = {10, 15, 10, 10};
    d.banda = {38, 57, 740, 105}; // RLDetailGrid2
    // Three cells 244 px wide and 4 apart fill the band exactly (3 × 244 + 2 × 4 = 740). There are
    // nine rows of 105 px each, and porColuna is false, so filling goes across before down.
    d.grade = Grade{3, 244, 4, 9, 105, false};
    d.elementos = {
        dados("lblRef_1", "REF", {5, 15, 36, 18}, arial(16), A::Esquerda, kAutoSize),
        imagem("imgSapato1", {118, 15, 79, 64}),
        dados("RLDBText39", "COR", {5, 35, 106, 15}, arial(16), A::Esquerda, kFixo),
        dados("RLDBText40", "TAM", {5, 54, 106, 15}, arial(16), A::Esquerda, kFixo),
    };
    // Copies at the other cells' places: outside the cell, never printed, though the dispatch fills them.
    for (int copia = 2; copia <= 3; ++copia) {
        // For copy 2 this gives dx = 251 and for copy 3 dx = 499, so the copy's lblRef starts at
        // 256 or 504.
        const int dx = (copia - 1) * 248 + 3;
        // Copy names follow the suffix pattern, such as lblRef_2 and RLDBTextCor3, so each name
        // stays distinct from the first cell's.
        d.elementos += {
            foraDaCelula(dados(QStringLiteral("lblRef_%1").arg(copia), "REF", {5 + dx, 15, 36, 18}, arial(16),
                               A::Esquerda, kAutoSize)),
            foraDaCelula(imagem(QStringLiteral("imgSapato%1").arg(copia), {118 + dx, 15, 79, 64})),
            foraDaCelula(dados(QStringLiteral("RLDBTextCor%1").arg(copia), "COR", {5 + dx, 35, 106, 15},
                               arial(16), A::Esquerda, kFixo)),
            foraDaCelula(dados(QStringLiteral("RLDBTextTam%1").arg(copia), "TAM", {5 + dx, 54, 106, 15},
                               arial(16), A::Esquerda, kFixo)),
        };
    }
    return d;
}
} // namespace

TfrmRepLaser::TfrmRepLaser() : LayoutEtiqueta(montar()) {}
