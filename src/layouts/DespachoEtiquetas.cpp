#include "layouts/DespachoEtiquetas.h"

#include "layouts/FabricaLayouts.h"
#include "layouts/engine/LayoutEtiqueta.h"

#include <algorithm>

DespachoEtiquetas::DespachoEtiquetas(std::function<ImagensJanela()> imagens) : m_imagens(std::move(imagens))
{
}

DespachoEtiquetas::~DespachoEtiquetas() = default;

LayoutEtiqueta* DespachoEtiquetas::existente(TiposEtiqueta::Saida saida) const
{
    const auto it = m_layouts.find(saida);
    return it == m_layouts.end() ? nullptr : it->second.get();
}

void DespachoEtiquetas::descartar(TiposEtiqueta::Saida saida)
{
    m_layouts.erase(saida);
}

LayoutEtiqueta* DespachoEtiquetas::obter(TiposEtiqueta::Saida saida)
{
    if (LayoutEtiqueta* layout = existente(saida))
        return layout;
    std::unique_ptr<LayoutEtiqueta> novo = FabricaLayouts::criar(saida);
    if (!novo)
        return nullptr;
    novo->definirFonteImagens(m_imagens);
    return (m_layouts[saida] = std::move(novo)).get();
}

DespachoEtiquetas::Resultado DespachoEtiquetas::preparar(const QString& tipoLimpo)
{
    using namespace TiposEtiqueta;
    Resultado r;
    const Tipo* tipo = procurar(tipoLimpo);
    if (!tipo)
        return r; // not a label type: nothing happens
    if (tipo->saida == Saida::Zebra) {
        r.acao = Resultado::Acao::Zebra;
        r.comCodigoBarras = tipo->codigoBarras;
        return r;
    }
    const ImagensJanela imagens = m_imagens ? m_imagens() : ImagensJanela{};
    r.avisarSemImagem =
        imagens.produto.isNull() && std::any_of(tipo->imagens.begin(), tipo->imagens.end(),
                                                [](const Imagem& i) { return i.regra == RegraImagem::R; });

    LayoutEtiqueta* layout = obter(tipo->saida);
    if (!layout)
        return r;
    if (tipo->acaoCodigo == AcaoCodigo::Mostrar || tipo->acaoCodigo == AcaoCodigo::Ocultar)
        layout->definirVisivel(tipo->elementoCodigo, tipo->acaoCodigo == AcaoCodigo::Mostrar);
    for (const Imagem& img : tipo->imagens) {
        switch (img.regra) {
        case RegraImagem::P: {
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
