/*
 * Describes two plain 50 × 30 mm labels across a 100 mm page for LayoutEtiqueta: no margins,
 * preview on by default, and the reference, colour and size in Verdana.
 */
#include "layouts/TfrmRep50x30_2colSimples.h"

#include "layouts/engine/Elementos.h"

using namespace Elementos;
using A = Alinhamento;

namespace {
DefinicaoLayout montar()
{
    DefinicaoLayout d;
    d.classe = QStringLiteral("TfrmRep50x30_2colSimples");
    d.relatorio = QStringLiteral("rep0x30Simples");
    d.paginaMm = {100, 30};
    d.banda = {0, 0, 378, 110}; // RLDetailGrid2
    // The grid gets the band's last two values (378, 110), so the two stay in step.
    d.grade = DefinicaoLayout::duasColunas(378, 110);
    d.previewPadrao = true;
    d.elementos = {
        fixo("RLLabel3", "REF:", {6, 10, 52, 23}, verdana(19), A::Esquerda, kAutoSize),
        dados("RLDBText25", "REF", {52, 10, 43, 23}, verdana(19), A::Esquerda, kAutoSize),
        dados("RLDBText27", "COR", {6, 32, 48, 23}, verdana(19), A::Esquerda, kAutoSize),
        dados("RLDBText26", "TAM", {88, 64, 74, 32}, verdana(27, true), A::Direita, kAutoSize),
    };
    return d;
}
} // namespace

TfrmRep50x30_2colSimples::TfrmRep50x30_2colSimples() : LayoutEtiqueta(montar()) {}
