#pragma once

#include "layouts/engine/LayoutEtiqueta.h"

// A US Letter sheet of 3 × 9 labels of 25,4 × 66,7 mm for laser or ink printers (reportLaser).
class TfrmRepLaser : public LayoutEtiqueta
{
public:
    TfrmRepLaser();
};
