#pragma once

#include "layouts/engine/LayoutEtiqueta.h"

// Narrow hanging tag 29 × 90 mm: reference, colour and size turned on their side, the product picture
// and the barcode (report29_90). The turned text and the picture are set for each row while printing.
class TfrmRep29x90 : public LayoutEtiqueta
{
public:
    TfrmRep29x90();

    // "Ref:" + REF, one blank, COR, one blank, TAM, each without blanks or control characters at its ends.
    static QString textoGirado(const LinhaImpressao& linha);
};
