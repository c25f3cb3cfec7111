#include "layouts/FabricaLayouts.h"

#include "layouts/TfrmRep100x150.h"
#include "layouts/TfrmRep100x25.h"
#include "layouts/TfrmRep100x50.h"
#include "layouts/TfrmRep29x90.h"
#include "layouts/TfrmRep50x30.h"
#include "layouts/TfrmRep50x30_2col.h"
#include "layouts/TfrmRep50x30_2colSimples.h"
#include "layouts/TfrmRep60x30.h"
#include "layouts/TfrmRep60x40.h"
#include "layouts/TfrmRep60x40Ecommerce.h"
#include "layouts/TfrmRep60x40Ecommerce2.h"
#include "layouts/TfrmRep60x40Veze.h"
#include "layouts/TfrmRep70x35.h"
#include "layouts/TfrmRep75x35.h"
#include "layouts/TfrmRep80x30.h"
#include "layouts/TfrmRep80x40.h"
#include "layouts/TfrmRepLaser.h"
#include "layouts/TfrmRepPreco.h"

std::unique_ptr<LayoutEtiqueta> FabricaLayouts::criar(TiposEtiqueta::Saida saida)
{
    using S = TiposEtiqueta::Saida;
    switch (saida) {
    case S::Preco:
        return std::make_unique<TfrmRepPreco>();
    case S::Laser:
        return std::make_unique<TfrmRepLaser>();
    case S::Rep29x90:
        return std::make_unique<TfrmRep29x90>();
    case S::Rep50x30:
        return std::make_unique<TfrmRep50x30>();
    case S::Rep50x30_2col:
        return std::make_unique<TfrmRep50x30_2col>();
    case S::Rep50x30_2colSimples:
        return std::make_unique<TfrmRep50x30_2colSimples>();
    case S::Rep60x30:
        return std::make_unique<TfrmRep60x30>();
    case S::Rep60x40:
        return std::make_unique<TfrmRep60x40>();
    case S::Rep60x40Ecommerce:
        return std::make_unique<TfrmRep60x40Ecommerce>();
    case S::Rep60x40Ecommerce2:
        return std::make_unique<TfrmRep60x40Ecommerce2>();
    case S::Rep60x40Veze:
        return std::make_unique<TfrmRep60x40Veze>();
    case S::Rep70x35:
        return std::make_unique<TfrmRep70x35>();
    case S::Rep75x35:
        return std::make_unique<TfrmRep75x35>();
    case S::Rep80x30:
        return std::make_unique<TfrmRep80x30>();
    case S::Rep80x40:
        return std::make_unique<TfrmRep80x40>();
    case S::Rep100x25:
        return std::make_unique<TfrmRep100x25>();
    case S::Rep100x50:
        return std::make_unique<TfrmRep100x50>();
    case S::Rep100x150:
        return std::make_unique<TfrmRep100x150>();
    case S::Zebra:
        return nullptr;
    }
    return nullptr;
}
