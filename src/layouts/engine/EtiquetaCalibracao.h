#pragma once

#include "layouts/engine/DestinoImpressao.h"
#include "layouts/engine/ModuloCodigo.h"

#include <QRect>
#include <QRectF>
#include <QString>
#include <optional>

class QPagedPaintDevice;
class QPainter;
struct DefinicaoLayout;

// The label a printer is calibrated with, one page of a layout's size: the outline of the layout's first
// label, a ruler in millimetres along its top and left edges (a tick each millimetre, longer each 5,
// numbered each 10), an EAN-13 in the layout's barcode box, or centred in the label when the layout has
// none, and beside it a line with the barcode's module at the printer's resolution against GS1's minimum,
// where the label has room for it. Drawn through the renderer, so the destination's offset and dot grid
// apply as they do to labels.
namespace EtiquetaCalibracao {

inline const QString kCodigo = QStringLiteral("7891234567895");

// The outline: the first label, as far as it lies on the page, in the layout's pixels (96 per inch)
// from the page's corner.
QRect contorno(const DefinicaoLayout& layout);
// Where the barcode stands, in the layout's pixels (96 per inch) from the page's corner.
QRect caixaCodigo(const DefinicaoLayout& layout);

// The module the label's barcode gets at dpi.
ModuloCodigo modulo(const DefinicaoLayout& layout, int dpi);

// The module line: its text and where it stands, in the layout's pixels from the page's corner, inside
// the outline and clear of the rulers and of the barcode's box. nullopt when no form of it fits.
struct Legenda
{
    QString texto;
    QRectF caixa;
    int pixelsFonte = 7; // Arial, in the layout's pixels
};
std::optional<Legenda> legenda(const DefinicaoLayout& layout, int dpi);

void desenhar(QPainter& painter, const DefinicaoLayout& layout, const DestinoImpressao& destino);
// One page onto a printer or PDF writer; throws std::runtime_error when printing does not start or the
// page cannot be sent.
void imprimir(QPagedPaintDevice& dispositivo, const DefinicaoLayout& layout, const DestinoImpressao& destino);

} // namespace EtiquetaCalibracao
