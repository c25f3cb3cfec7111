#include "labels/TiposEtiqueta.h"

#include "layouts/modelos/ModelosEmbutidos.h"

#include <algorithm>

namespace TiposEtiqueta {

namespace {

// The built-in layouts by their class name, the name of their model file.
const QVector<std::pair<Saida, QString>>& classes()
{
    using S = Saida;
    static const QVector<std::pair<Saida, QString>> lista = {
        {S::Preco, QStringLiteral("TfrmRepPreco")},
        {S::Laser, QStringLiteral("TfrmRepLaser")},
        {S::Rep29x90, QStringLiteral("TfrmRep29x90")},
        {S::Rep50x30, QStringLiteral("TfrmRep50x30")},
        {S::Rep50x30_2col, QStringLiteral("TfrmRep50x30_2col")},
        {S::Rep50x30_2colSimples, QStringLiteral("TfrmRep50x30_2colSimples")},
        {S::Rep60x30, QStringLiteral("TfrmRep60x30")},
        {S::Rep60x40, QStringLiteral("TfrmRep60x40")},
        {S::Rep60x40Ecommerce, QStringLiteral("TfrmRep60x40Ecommerce")},
        {S::Rep60x40Ecommerce2, QStringLiteral("TfrmRep60x40Ecommerce2")},
        {S::Rep60x40Veze, QStringLiteral("TfrmRep60x40Veze")},
        {S::Rep70x35, QStringLiteral("TfrmRep70x35")},
        {S::Rep75x35, QStringLiteral("TfrmRep75x35")},
        {S::Rep80x30, QStringLiteral("TfrmRep80x30")},
        {S::Rep80x40, QStringLiteral("TfrmRep80x40")},
        {S::Rep100x25, QStringLiteral("TfrmRep100x25")},
        {S::Rep100x50, QStringLiteral("TfrmRep100x50")},
        {S::Rep100x150, QStringLiteral("TfrmRep100x150")},
    };
    return lista;
}

// The Zebra types' places in the selector, between the 60 x 30 and the 60 x 40 ones.
constexpr int kOrdemZebraCom = 11;
constexpr int kOrdemZebraSem = 12;

} // namespace

QString classe(Saida saida)
{
    for (const auto& [s, nome] : classes())
        if (s == saida)
            return nome;
    return {};
}

const QVector<Tipo>& todos()
{
    // The page types and their rules come from the built-in model files, each with its place in the
    // selector; the Zebra types print no layout.
    static const QVector<Tipo> lista = [] {
        QVector<std::pair<int, Tipo>> ordenados = {
            {kOrdemZebraCom, {kZebraCom, true, Saida::Zebra, AcaoCodigo::Nenhuma, {}, {}}},
            {kOrdemZebraSem, {kZebraSem, false, Saida::Zebra, AcaoCodigo::Nenhuma, {}, {}}},
        };
        for (const ConjuntoModelos::Entrada& e : ModelosEmbutidos::conjunto().modelos()) {
            const auto c = std::find_if(classes().begin(), classes().end(), [&e](const auto& par) {
                return par.second == e.modelo.definicao.classe;
            });
            if (c == classes().end())
                continue;
            for (const TipoModelo& t : e.modelo.tipos)
                ordenados.append(
                    {t.ordem, {t.nome, t.codigoBarras, c->first, t.acaoCodigo, t.elementoCodigo, t.imagens}});
        }
        std::stable_sort(ordenados.begin(), ordenados.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        QVector<Tipo> tipos;
        for (const auto& [ordem, tipo] : ordenados)
            tipos.append(tipo);
        return tipos;
    }();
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
