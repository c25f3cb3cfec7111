#pragma once

#include "layouts/engine/LayoutEtiqueta.h"

// 60 × 40 mm e-commerce label: logo, picture, size, and the reference under the bars (report60_40).
class TfrmRep60x40Ecommerce : public LayoutEtiqueta
{
public:
    TfrmRep60x40Ecommerce();
};
