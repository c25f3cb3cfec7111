#include "layouts/FabricaLayouts.h"

#include "layouts/engine/LayoutEtiqueta.h"
#include "layouts/modelos/ModelosEmbutidos.h"

std::unique_ptr<LayoutEtiqueta> FabricaLayouts::criar(TiposEtiqueta::Saida saida)
{
    const QString c = TiposEtiqueta::classe(saida);
    return c.isEmpty() ? nullptr : criar(c);
}

std::unique_ptr<LayoutEtiqueta> FabricaLayouts::criar(const QString& classe)
{
    const ModeloLayout* modelo = ModelosEmbutidos::conjunto().porClasse(classe);
    return modelo ? std::make_unique<LayoutEtiqueta>(modelo->definicao) : nullptr;
}
