#pragma once

#include "labels/TiposEtiqueta.h"

#include <memory>

class LayoutEtiqueta;

namespace FabricaLayouts {
// A new layout object for the output; null for the Zebra output.
std::unique_ptr<LayoutEtiqueta> criar(TiposEtiqueta::Saida saida);
} // namespace FabricaLayouts
