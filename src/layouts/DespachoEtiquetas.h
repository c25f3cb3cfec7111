#pragma once

#include "layouts/ImagensJanela.h"
#include "labels/TiposEtiqueta.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>

class LayoutEtiqueta;

// Chooses the output of a label type and prepares its layout: layout objects are created on first use
// and kept; the barcode element is shown or hidden and the picture elements filled as the type says.
class DespachoEtiquetas
{
public:
    struct Resultado
    {
        enum class Acao { Nada, Preview, Zebra } acao = Acao::Nada;
        LayoutEtiqueta* layout = nullptr;
        bool avisarSemImagem = false; // "100 x 150" without a product picture: warn, then preview
        bool comCodigoBarras = false; // Zebra output
    };

    // imagens is asked for the window's pictures now, and again by layouts that read them per row.
    explicit DespachoEtiquetas(std::function<ImagensJanela()> imagens);
    ~DespachoEtiquetas();

    Resultado preparar(const QString& tipoLimpo);
    // Drops the kept object, as a layout's close does; the next generation makes a new one.
    void descartar(TiposEtiqueta::Saida saida);
    LayoutEtiqueta* existente(TiposEtiqueta::Saida saida) const;

private:
    LayoutEtiqueta* obter(TiposEtiqueta::Saida saida);

    std::function<ImagensJanela()> m_imagens;
    std::map<TiposEtiqueta::Saida, std::unique_ptr<LayoutEtiqueta>> m_layouts;
};
