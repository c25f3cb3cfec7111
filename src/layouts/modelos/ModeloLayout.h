#pragma once

#include "labels/TiposEtiqueta.h"
#include "layouts/engine/DefinicaoLayout.h"

#include <QString>
#include <QVector>

// One entry of the type list a model file gives: the name the user picks and what the dispatch does with
// the layout for it.
struct TipoModelo
{
    QString nome;
    int ordem = -1; // place in the selector (the built-in types have one); -1 when the file gives none
    bool codigoBarras = false; // the type issues an EAN-13 for each size
    TiposEtiqueta::AcaoCodigo acaoCodigo = TiposEtiqueta::AcaoCodigo::Nenhuma;
    QString elementoCodigo;
    QVector<TiposEtiqueta::Imagem> imagens;

    bool operator==(const TipoModelo&) const = default;
};

// What one model file holds: a page layout and the one or two types printed with it.
struct ModeloLayout
{
    static constexpr int kFormato = 1; // the format version this program reads and writes

    DefinicaoLayout definicao;
    QVector<TipoModelo> tipos;

    bool operator==(const ModeloLayout&) const = default;
};
