/*
 * Describes the 29 × 90 mm tag for LayoutEtiqueta: no margins, preview on by default, a turned
 * text, a picture and a Code 128A barcode. textoGirado gives the turned text of one row.
 */
#include "layouts/TfrmRep29x90.h"

#include "data/Aparar.h"
#include "layouts/engine/Elementos.h"

using namespace Elementos;
using A = Alinhamento;

namespace {
DefinicaoLayout montar()
{
    DefinicaoLayout d;
    d.classe = QStringLiteral("TfrmRep29x90");
    d.relatorio = QStringLiteral("report29_90");
    d.paginaMm = {29, 90};
    d.banda = {0, 0, 110, 339}; // RLBand1
    d.previewPadrao = true;
    d.elementos = {
        girado("lblCor", {40, 19, 18, 53}, verdana(16)),
        imagem("imgREL", {16, 216, 75, 75}),
        codigo("codBarras", "COD_BARRAS", Simbologia::Code128A, {3, 296, 102, 31}, arial(11), A::Centro),
    };
    // The turned text and the picture follow each row.
    d.elementos[0].modeloTexto = QStringLiteral("Ref:{REF} {COR} {TAM}");
    // The indexes follow the list order above (0 is lblCor, 1 is imgREL), so reordering the list
    // moves these settings to other elements.
    d.elementos[1].origemImagem = OrigemImagem::ProdutoDaJanela;
    return d;
}

} // namespace

TfrmRep29x90::TfrmRep29x90() : LayoutEtiqueta(montar()) {}

QString TfrmRep29x90::textoGirado(const LinhaImpressao& linha)
{
    // Uses the same template as lblCor in montar(); changing one without the other makes them
    // differ. With REF "A1", COR "AZUL" and TAM "38" the text is "Ref:A1 AZUL 38".
    return LayoutEtiqueta::textoDoModelo(QStringLiteral("Ref:{REF} {COR} {TAM}"), linha);
}
