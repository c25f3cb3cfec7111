/*
 * Builds a new LayoutEtiqueta from a model's definition: either the model of a type, or a built-in
 * model found by class name.
 */
#include "layouts/FabricaLayouts.h"

#include "layouts/engine/LayoutEtiqueta.h"
#include "layouts/modelos/ModelosEmbutidos.h"

std::unique_ptr<LayoutEtiqueta> FabricaLayouts::criar(const TiposEtiqueta::Tipo& tipo)
{
    // Zebra types carry no model, so they get null.
    return tipo.modelo ? std::make_unique<LayoutEtiqueta>(tipo.modelo->definicao) : nullptr;
}

std::unique_ptr<LayoutEtiqueta> FabricaLayouts::criar(const QString& classe)
{
    const ModeloLayout* modelo = ModelosEmbutidos::conjunto().porClasse(classe);
    // An unknown class name finds no model and returns null.
    return modelo ? std::make_unique<LayoutEtiqueta>(modelo->definicao) : nullptr;
}
