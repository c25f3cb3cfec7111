#pragma once

#include "layouts/engine/LayoutEtiqueta.h"

// 80 × 30 mm roll label: reference, colour and size only (report80_30).
class TfrmRep80x30 : public LayoutEtiqueta
{
public:
    TfrmRep80x30();
};
