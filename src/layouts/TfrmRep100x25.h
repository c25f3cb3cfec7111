#pragma once

#include "layouts/engine/LayoutEtiqueta.h"

// Large label 100 × 25 mm (report100_25).
class TfrmRep100x25 : public LayoutEtiqueta
{
public:
    TfrmRep100x25();
};
