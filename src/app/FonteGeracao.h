#pragma once

#include "labels/RegistroEtiqueta.h"
#include "layouts/ImagensJanela.h"

#include <QString>
#include <functional>
#include <optional>

// What a generation reads from the main window: the label type as shown, the current record, the shown
// text of a quantity editor looked up by name (nullopt when the window has none), the pictures.
struct FonteGeracao
{
    std::function<QString()> tipoMostrado;
    std::function<RegistroEtiqueta()> registro;
    std::function<std::optional<QString>(const QString& nomeEditor)> textoEditor;
    std::function<ImagensJanela()> imagens;
};
