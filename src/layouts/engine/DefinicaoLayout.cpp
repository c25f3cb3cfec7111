/*
 * Builds a two-column grid from the grid width.
 */
#include "layouts/engine/DefinicaoLayout.h"

#include <cmath>

Grade DefinicaoLayout::duasColunas(int larguraGrade, int alturaBanda)
{
    Grade g;
    g.colunas = 2;
    g.intervalo = 11;
    // Example: a width of 400 gives 389 / 2 = 194.5, which rounds to 194.
    g.larguraCelula = int(std::nearbyint((larguraGrade - 11) / 2.0)); // default rounding: halves to even
    g.linhas = 1;
    g.alturaLinha = alturaBanda;
    return g;
}
