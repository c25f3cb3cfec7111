#pragma once

#include "layouts/engine/TrabalhoEtiquetas.h"

class QPrintPreviewDialog;
class QWidget;

// The preview window of a generation: non-modal and maximised, caption "Emissão de Etiqueta" (layouts that
// keep the engine's own settings show the toolkit's caption and a progress window while pages are
// prepared), printing through the printer dialog. It owns its job, so what it prints is what it showed,
// whatever later generations do.
namespace PreviewEtiquetas {
QPrintPreviewDialog* abrir(const TrabalhoEtiquetas& trabalho, QWidget* janela);
} // namespace PreviewEtiquetas
