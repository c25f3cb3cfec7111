#pragma once

#include "layouts/engine/LayoutEtiqueta.h"

// Large label 100 × 150 mm: the product picture over the whole label (report100_150).
class TfrmRep100x150 : public LayoutEtiqueta
{
public:
    TfrmRep100x150();
};
