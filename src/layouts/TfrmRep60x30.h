#pragma once

#include "layouts/engine/LayoutEtiqueta.h"

// 60 × 30 mm roll label with a GS1-128 barcode (report60_30).
class TfrmRep60x30 : public LayoutEtiqueta
{
public:
    TfrmRep60x30();
};
