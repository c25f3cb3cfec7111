#pragma once

#include "layouts/engine/LayoutEtiqueta.h"

// 50 × 30 mm roll label, one per page (report50_30_1col).
class TfrmRep50x30 : public LayoutEtiqueta
{
public:
    TfrmRep50x30();
};
