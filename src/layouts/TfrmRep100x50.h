#pragma once

#include "layouts/engine/LayoutEtiqueta.h"

// Large label 100 × 50 mm with the product picture (report100_50).
class TfrmRep100x50 : public LayoutEtiqueta
{
public:
    TfrmRep100x50();
};
