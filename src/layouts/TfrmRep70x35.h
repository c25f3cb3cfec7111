#pragma once

#include "layouts/engine/LayoutEtiqueta.h"

// 70 × 35 mm roll label with the size white on black and the product picture (report70_35).
class TfrmRep70x35 : public LayoutEtiqueta
{
public:
    TfrmRep70x35();
};
