#pragma once

#include "layouts/engine/LayoutEtiqueta.h"

// Two plain 50 × 30 mm labels side by side, no barcode (rep0x30Simples).
class TfrmRep50x30_2colSimples : public LayoutEtiqueta
{
public:
    TfrmRep50x30_2colSimples();
};
