#pragma once

#include "labels/TiposEtiqueta.h"

#include <QString>
#include <memory>

class LayoutEtiqueta;

namespace FabricaLayouts {
// A new layout object for the output, from its built-in model; null for the Zebra output.
std::unique_ptr<LayoutEtiqueta> criar(TiposEtiqueta::Saida saida);
// The same by the layout's class name (TfrmRep60x40 ...); null when no model has it.
std::unique_ptr<LayoutEtiqueta> criar(const QString& classe);
} // namespace FabricaLayouts
