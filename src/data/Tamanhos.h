#pragma once

#include <QString>
#include <array>

// One size of the catalogue: its number (20..50 for the numeric sizes, 51..72 for the others), the
// label printed and stored with its barcode, and the name of its quantity editor (empty for 20..50,
// whose name is derived from the number).
struct TTamanho
{
    int numero = 0;
    QString rotulo;
    QString nomeEditor;
};

constexpr int kQuantidadeTamanhos = 53;

// The catalogue in print and validation order: 20..50, P, M, G, GG, G1..G6, 33/34..43/44, U.
extern std::array<TTamanho, kQuantidadeTamanhos> Tamanhos;

// Fills Tamanhos; running it again writes the same values.
void InicializarTamanhos();

namespace CatalogoTamanhos {
// "edtQ" + number when the entry has no editor name of its own.
QString nomeEditor(const TTamanho& tamanho);
// The ETQ column holding the quantity: Q20, QTDP, Q33_34, QUNICO ...
QString coluna(const TTamanho& tamanho);
// The caption beside the editor: "20:", "33/34:", "Único:".
QString legenda(const TTamanho& tamanho);
} // namespace CatalogoTamanhos
