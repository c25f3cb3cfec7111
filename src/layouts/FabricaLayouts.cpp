#include "layouts/FabricaLayouts.h"

#include "layouts/TfrmRep50x30.h"
#include "layouts/TfrmRep50x30_2col.h"
#include "layouts/TfrmRep50x30_2colSimples.h"
#include "layouts/TfrmRep60x30.h"

std::unique_ptr<LayoutEtiqueta> FabricaLayouts::criar(TiposEtiqueta::Saida saida)
{
    using S = TiposEtiqueta::Saida;
    switch (saida) {
    case S::Rep50x30:
        return std::make_unique<TfrmRep50x30>();
    case S::Rep50x30_2col:
        return std::make_unique<TfrmRep50x30_2col>();
    case S::Rep50x30_2colSimples:
        return std::make_unique<TfrmRep50x30_2colSimples>();
    case S::Rep60x30:
        return std::make_unique<TfrmRep60x30>();
    default:
        return nullptr;
    }
}
