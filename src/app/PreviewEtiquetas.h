#pragma once

#include "labels/LinhaImpressao.h"

#include <QDate>
#include <QVector>

class LayoutEtiqueta;
class QPrintPreviewDialog;
class QWidget;

// The preview window of a generation: non-modal and maximised, caption "Emissão de Etiqueta" (layouts that
// keep the engine's own settings show the toolkit's caption and a progress window while pages are
// prepared), printing through the printer dialog. It keeps its own copy of the rows, so a later generation
// does not change what it shows.
namespace PreviewEtiquetas {
QPrintPreviewDialog* abrir(LayoutEtiqueta& layout, const QVector<LinhaImpressao>& linhas, const QDate& hoje,
                           QWidget* janela);
} // namespace PreviewEtiquetas
