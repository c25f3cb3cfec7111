#pragma once

#include "layouts/engine/LayoutEtiqueta.h"

// 60 × 40 mm roll label with larger reference, colour and size, no production plan line (report60_40).
class TfrmRep60x40Veze : public LayoutEtiqueta
{
public:
    TfrmRep60x40Veze();
};
