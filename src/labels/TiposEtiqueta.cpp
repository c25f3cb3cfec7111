#include "labels/TiposEtiqueta.h"

namespace TiposEtiqueta {

const QVector<Tipo>& todos()
{
    using A = AcaoCodigo;
    using R = RegraImagem;
    using S = Saida;
    static const QVector<Tipo> lista = {
        {QStringLiteral("23 x 33"), true, S::Preco, A::Mostrar, QStringLiteral("codbarras50_30_2"), {}},
        {kLaser, false, S::Laser, A::Nenhuma, {},
         {{R::P, QStringLiteral("imgSapato1")}, {R::P, QStringLiteral("imgSapato2")}, {R::P, QStringLiteral("imgSapato3")}}},
        {QStringLiteral("29 x 90 - Com Código Barras"), true, S::Rep29x90, A::Mostrar, QStringLiteral("codBarras"), {}},
        {QStringLiteral("29 x 90 - Sem Código Barras"), false, S::Rep29x90, A::Ocultar, QStringLiteral("codBarras"), {}},
        {QStringLiteral("50 x 30 - 1 Coluna - Com Código Barras"), true, S::Rep50x30, A::Mostrar,
         QStringLiteral("codbarras50_30_1"), {}},
        {QStringLiteral("50 x 30 - 2 Colunas - Com Código Barras"), true, S::Rep50x30_2col, A::Mostrar,
         QStringLiteral("codbarras50_30_2"), {}},
        {QStringLiteral("50 x 30 - 1 Coluna - Sem Código Barras "), false, S::Rep50x30, A::Ocultar,
         QStringLiteral("codbarras50_30_1"), {}},
        {QStringLiteral("50 x 30 - 2 Colunas - Sem Código Barras"), false, S::Rep50x30_2col, A::Ocultar,
         QStringLiteral("codbarras50_30_2"), {}},
        {QStringLiteral("50 x 30 - 2 Colunas - Simples"), false, S::Rep50x30_2colSimples, A::Nenhuma, {}, {}},
        {QStringLiteral("60 x 30 - Com Código Barras"), true, S::Rep60x30, A::Mostrar, QStringLiteral("codbarras60_30"), {}},
        {QStringLiteral("60 x 30 - Sem Código Barras"), false, S::Rep60x30, A::Ocultar, QStringLiteral("codbarras60_30"), {}},
        {kZebraCom, true, S::Zebra, A::Nenhuma, {}, {}},
        {kZebraSem, false, S::Zebra, A::Nenhuma, {}, {}},
        {QStringLiteral("60 x 40 - Com Código Barras"), true, S::Rep60x40, A::Mostrar, QStringLiteral("codbarras60_40"),
         {{R::P, QStringLiteral("imgSapato")}}},
        {QStringLiteral("60 x 40 - Sem Código Barras"), false, S::Rep60x40, A::Ocultar, QStringLiteral("codbarras60_40"),
         {{R::P, QStringLiteral("imgSapato")}}},
        {QStringLiteral("60 x 40 - Ecommerce"), true, S::Rep60x40Ecommerce, A::ComoDesenhado, {},
         {{R::L, QStringLiteral("imgLogo")}, {R::P, QStringLiteral("imgSapato")}}},
        {QStringLiteral("60 x 40 - Ecommerce Vestuário"), true, S::Rep60x40Ecommerce2, A::ComoDesenhado, {},
         {{R::L, QStringLiteral("imgLogo")}}},
        {QStringLiteral("60 x 40 - Com Código Barras Veze"), true, S::Rep60x40Veze, A::Mostrar, QStringLiteral("codbarras"),
         {{R::P, QStringLiteral("imgSapato")}}},
        {QStringLiteral("60 x 40 - Sem Código Barras Veze"), false, S::Rep60x40Veze, A::Ocultar, QStringLiteral("codbarras"),
         {{R::P, QStringLiteral("imgSapato")}}},
        {QStringLiteral("70 x 35 - Sem Código Barras"), false, S::Rep70x35, A::Ocultar, QStringLiteral("codbarras"),
         {{R::Q, QStringLiteral("imgProduto")}}},
        {QStringLiteral("70 x 35 - Com Código Barras"), true, S::Rep70x35, A::Mostrar, QStringLiteral("codbarras"),
         {{R::Q, QStringLiteral("imgProduto")}}},
        {QStringLiteral("75 x 35 - Sem Código Barras"), false, S::Rep75x35, A::Ocultar, QStringLiteral("codbarras"),
         {{R::L, QStringLiteral("imgLogo")}}},
        {QStringLiteral("75 x 35 - Com Código Barras"), true, S::Rep75x35, A::Mostrar, QStringLiteral("codbarras"),
         {{R::L, QStringLiteral("imgLogo")}}},
        {QStringLiteral("80 x 30 - Sem Código Barras"), false, S::Rep80x30, A::Nenhuma, {}, {}},
        {QStringLiteral("80 x 40 - Com Código Barras"), true, S::Rep80x40, A::ComoDesenhado, {},
         {{R::P, QStringLiteral("imgSapato8040com")}}},
        {QStringLiteral("80 x 40 - Sem Código Barras"), false, S::Rep80x40, A::ComoDesenhado, {},
         {{R::P, QStringLiteral("imgSapato8040com")}}},
        {QStringLiteral("100 x 25"), false, S::Rep100x25, A::Nenhuma, {}, {}},
        {QStringLiteral("100 x 50"), false, S::Rep100x50, A::Nenhuma, {}, {{R::P, QStringLiteral("imgLogo")}}},
        {QStringLiteral("100 x 150"), false, S::Rep100x150, A::Nenhuma, {}, {{R::R, QStringLiteral("imgLogo")}}},
    };
    return lista;
}

const Tipo* procurar(const QString& tipoLimpo)
{
    for (const Tipo& t : todos())
        if (t.nome.trimmed() == tipoLimpo)
            return &t;
    return nullptr;
}

bool temCodigoBarras(const QString& tipoLimpo)
{
    const Tipo* t = procurar(tipoLimpo);
    return t && t->codigoBarras;
}

bool ehZebra(const QString& textoMostrado)
{
    return textoMostrado == kZebraCom || textoMostrado == kZebraSem;
}

} // namespace TiposEtiqueta
