#pragma once

#include "layouts/engine/LayoutEtiqueta.h"

// 60 × 40 mm e-commerce clothing label: logo, description, size, barcode and reference (report60_40).
class TfrmRep60x40Ecommerce2 : public LayoutEtiqueta
{
public:
    TfrmRep60x40Ecommerce2();
};
