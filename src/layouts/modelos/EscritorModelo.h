#pragma once

#include "layouts/modelos/ModeloLayout.h"

#include <QByteArray>
#include <QString>

// Writes a ModeloLayout as its model file: UTF-8 JSON, fields always in the same order, the defaults of
// optional fields left out, so that a file written twice is the same bytes and a change shows as a small
// difference. LeitorModelo reads back exactly what was written.
class EscritorModelo
{
public:
    static QByteArray json(const ModeloLayout& modelo);
    // Whole or not at all, through a save file; false with the reason in the user's words in *erro.
    static bool gravar(const ModeloLayout& modelo, const QString& caminho, QString* erro);
};
