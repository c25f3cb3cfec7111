/*
 * Keeps one LayoutEtiqueta per model, keyed by the model's address. Each is created through
 * FabricaLayouts on first use and given the window's picture source. preparar sends a Zebra type
 * out with no layout. For any other type it reads the window's pictures once, applies the type's
 * barcode and picture rules to the kept layout, and returns that layout for preview.
 */
#include "layouts/DespachoEtiquetas.h"

#include "layouts/FabricaLayouts.h"
#include "layouts/engine/LayoutEtiqueta.h"

#include <algorithm>

DespachoEtiquetas::DespachoEtiquetas(std::function<ImagensJanela()> imagens) : m_imagens(std::move(imagens))
{
}

DespachoEtiquetas::~DespachoEtiquetas() = default;

LayoutEtiqueta* DespachoEtiquetas::existente(const TiposEtiqueta::Tipo& tipo) const
{
    const auto it = m_layouts.find(tipo.modelo.get());
    return it == m_layouts.end() ? nullptr : it->second.layout.get();
}

void DespachoEtiquetas::descartar(const TiposEtiqueta::Tipo& tipo)
{
    m_layouts.erase(tipo.modelo.get());
}

LayoutEtiqueta* DespachoEtiquetas::obter(const TiposEtiqueta::Tipo& tipo)
{
    if (LayoutEtiqueta* layout = existente(tipo))
        return layout;
    std::unique_ptr<LayoutEtiqueta> novo = FabricaLayouts::criar(tipo);
    if (!novo)
        return nullptr;
    novo->definirFonteImagens(m_imagens);
    // Storing the model's shared pointer next to the layout keeps the model alive. Its address
    // therefore stays a valid key and cannot be reused by another model while the entry exists.
    return (m_layouts[tipo.modelo.get()] = Guardado{tipo.modelo, std::move(novo)}).layout.get();
}

DespachoEtiquetas::Resultado DespachoEtiquetas::preparar(const QString& tipoLimpo)
{
    const std::optional<TiposEtiqueta::Tipo> tipo = TiposEtiqueta::procurar(tipoLimpo);
    if (!tipo)
        return {}; // not a label type: nothing happens
    return preparar(*tipo);
}

DespachoEtiquetas::Resultado DespachoEtiquetas::preparar(const TiposEtiqueta::Tipo& tipoPedido)
{
    using namespace TiposEtiqueta;
    Resultado r;
    const Tipo* tipo = &tipoPedido;
    // Zebra types have no model, so they never reach the layout map.
    if (tipo->zebra()) {
        r.acao = Resultado::Acao::Zebra;
        r.comCodigoBarras = tipo->codigoBarras;
        return r;
    }
    // Without a picture source every picture counts as missing, so a type with an R rule always
    // gets the warning.
    const ImagensJanela imagens = m_imagens ? m_imagens() : ImagensJanela{};
    r.avisarSemImagem =
        imagens.produto.isNull() && std::any_of(tipo->imagens.begin(), tipo->imagens.end(),
                                                [](const Imagem& i) { return i.regra == RegraImagem::R; });

    LayoutEtiqueta* layout = obter(*tipo);
    // Without a layout the action stays Nada, but the warning flag computed above is still
    // returned.
    if (!layout)
        return r;
    // ComoDesenhado and Nenhuma leave the barcode element exactly as the layout has it.
    if (tipo->acaoCodigo == AcaoCodigo::Mostrar || tipo->acaoCodigo == AcaoCodigo::Ocultar)
        layout->definirVisivel(tipo->elementoCodigo, tipo->acaoCodigo == AcaoCodigo::Mostrar);
    for (const Imagem& img : tipo->imagens) {
        switch (img.regra) {
        case RegraImagem::P: {
            // P both empties and hides its element unless a product picture exists and the option
            // is on; Q and R set the picture even when it is null, and do not touch visibility.
            const bool mostra = !imagens.produto.isNull() && imagens.comImagem;
            layout->definirImagem(img.elemento, mostra ? imagens.produto : QImage());
            layout->definirVisivel(img.elemento, mostra);
            break;
        }
        case RegraImagem::Q:
        case RegraImagem::R:
            layout->definirImagem(img.elemento, imagens.produto);
            break;
        case RegraImagem::L:
            layout->definirImagem(img.elemento, imagens.logo);
            break;
        }
    }
    r.acao = Resultado::Acao::Preview;
    r.layout = layout;
    return r;
}
