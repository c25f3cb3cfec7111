#pragma once

#include "layouts/engine/LayoutEtiqueta.h"

// Price tags 23 × 33 mm, three across a 110 mm strip (reportPreco).
class TfrmRepPreco : public LayoutEtiqueta
{
public:
    TfrmRepPreco();
};
