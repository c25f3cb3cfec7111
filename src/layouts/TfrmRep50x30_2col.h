#pragma once

#include "layouts/engine/LayoutEtiqueta.h"

// Two 50 × 30 mm labels side by side on a 100 mm roll (report50_30_2col).
class TfrmRep50x30_2col : public LayoutEtiqueta
{
public:
    TfrmRep50x30_2col();
};
