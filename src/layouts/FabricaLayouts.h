#pragma once

#include "labels/TiposEtiqueta.h"

#include <QString>
#include <memory>

class LayoutEtiqueta;

namespace FabricaLayouts {
// A new layout object for the type, from its model; null for the Zebra output.
std::unique_ptr<LayoutEtiqueta> criar(const TiposEtiqueta::Tipo& tipo);
// The same for one of the program's own layouts, by its class name (TfrmRep60x40 ...); null when none.
std::unique_ptr<LayoutEtiqueta> criar(const QString& classe);
} // namespace FabricaLayouts
