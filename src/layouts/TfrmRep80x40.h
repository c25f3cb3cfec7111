#pragma once

#include "layouts/engine/LayoutEtiqueta.h"

// 80 × 40 mm roll label; the picture and the barcode belong to the page (report80_40).
class TfrmRep80x40 : public LayoutEtiqueta
{
public:
    TfrmRep80x40();
};
