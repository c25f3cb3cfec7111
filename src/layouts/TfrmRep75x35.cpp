/*
 * Describes the 75 × 35 mm roll label for LayoutEtiqueta: no margins, a logo, four captioned
 * values, an EAN-13 barcode and the size inverted under a "Tamanho:" caption.
 */
#include "layouts/TfrmRep75x35.h"

#include "layouts/engine/Elementos.h"

using namespace Elementos;
using A = Alinhamento;

namespace {
DefinicaoLayout montar()
{
    DefinicaoLayout d;
    d.classe = QStringLiteral("TfrmRep75x35");
    d.relatorio = QStringLiteral("report75_35");
    d.paginaMm = {75, 35};
    d.banda = {0, 0, 283, 131}; // RLBand3
    // Captions right-aligned against a common edge at 152 px; values from 156 px.
    Elemento tamanho = fixo("RLLabel5", "Tamanho:", {202, 77, 58, 14}, arial(11, true), A::Centro, kAutoSize);
    // The caption is built on its own because corFundo can only be set after fixo() returns. It
    // ends at y 91 (77 + 14), where the inverted size starts, and both are centred over x 190 to
    // 272.
    tamanho.corFundo = QColor(Qt::white);
    // Each caption ends where its x plus its width gives 152, for example "Estampa:" at 99 + 53
    // and "Cor:" at 126 + 26. All four values start at 156 and are justified.
    d.elementos = {
        imagem("imgLogo", {6, 3, 90, 64}),
        fixo("RLLabel1", "Modelo:", {105, 3, 47, 14}, arial(11, true), A::Direita, kAutoSize),
        dados("RLDBText29", "MOD", {156, 3, 117, 15}, verdana(12), A::Justificado, kFixo),
        fixo("RLLabel2", "Ref:", {128, 18, 24, 14}, arial(11, true), A::Direita, kAutoSize),
        dados("RLDBText32", "REF", {156, 18, 117, 13}, verdana(12), A::Justificado, kFixo),
        fixo("RLLabel3", "Estampa:", {99, 35, 53, 14}, arial(11, true), A::Direita, kAutoSize),
        dados("RLDBText31", "ESTAMPA", {156, 35, 117, 12}, verdana(12), A::Justificado, kFixo),
        fixo("RLLabel4", "Cor:", {126, 52, 26, 14}, arial(11, true), A::Direita, kAutoSize),
        dados("RLDBText30", "COR", {156, 52, 117, 15}, verdana(12), A::Justificado, kFixo),
        codigo("codbarras", "COD_BARRAS", Simbologia::Ean13, {6, 72, 176, 43}, arial(13), A::Centro),
        tamanho,
        invertido(dados("RLDBText33", "TAM", {190, 91, 82, 25}, arial(21), A::Centro, kFixo)),
    };
    return d;
}
} // namespace

TfrmRep75x35::TfrmRep75x35() : LayoutEtiqueta(montar()) {}
