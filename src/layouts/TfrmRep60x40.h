#pragma once

#include "layouts/engine/LayoutEtiqueta.h"

// 60 × 40 mm roll label with picture, EAN-13 and the production plan line (report60_40).
class TfrmRep60x40 : public LayoutEtiqueta
{
public:
    TfrmRep60x40();
};
