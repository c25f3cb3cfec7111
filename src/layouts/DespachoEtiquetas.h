#pragma once

#include "labels/TiposEtiqueta.h"
#include "layouts/ImagensJanela.h"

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
    Resultado preparar(const TiposEtiqueta::Tipo& tipo);
    // Drops the object kept for the type's model, as a layout's close does; the next generation makes a
    // new one.
    void descartar(const TiposEtiqueta::Tipo& tipo);
    LayoutEtiqueta* existente(const TiposEtiqueta::Tipo& tipo) const;

private:
    // One object per model (the types of one model share it); the model is held as long as its object.
    struct Guardado
    {
        std::shared_ptr<const ModeloLayout> modelo;
        std::unique_ptr<LayoutEtiqueta> layout;
    };

    LayoutEtiqueta* obter(const TiposEtiqueta::Tipo& tipo);

    std::function<ImagensJanela()> m_imagens;
    std::map<const ModeloLayout*, Guardado> m_layouts;
};
