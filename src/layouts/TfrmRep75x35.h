#pragma once

#include "layouts/engine/LayoutEtiqueta.h"

// 75 × 35 mm roll label with logo, captioned values, EAN-13 and the size white on black (report75_35).
class TfrmRep75x35 : public LayoutEtiqueta
{
public:
    TfrmRep75x35();
};
