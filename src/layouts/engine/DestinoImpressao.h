#pragma once

#include <QPointF>
#include <QTransform>

class CalibracaoImpressoras;
class QString;
struct DefinicaoLayout;

// The printer a drawing is meant for: the grid of its dots, which every bar edge follows, and the
// calibration that moves its pages.
struct DestinoImpressao
{
    // Dots per inch of the printer; 0 when the drawing device's own pixels are the dots (screens,
    // images).
    int dpi = 0;
    // Moves everything drawn, in millimetres: right and down are positive. Applied in whole dots, so
    // the bars keep to the grid.
    QPointF deslocamentoMm;

    // The resolution a PDF file is drawn for when nobody chose one: the usual thermal printer for roll
    // labels, a laser printer for sheets (a 300-dot grid is also exact at 600 and 1200).
    static int dpiPadraoPdf(const DefinicaoLayout& definicao);
    // A PDF file: the resolution chosen for PDF files (the layout's default when none was), no offset.
    static DestinoImpressao paraPdf(const DefinicaoLayout& definicao,
                                    const CalibracaoImpressoras& calibracao);
    // A printer: its own resolution as its spooler reports it (else the layout's default), and its
    // calibration.
    static DestinoImpressao paraImpressora(const QString& impressora, const DefinicaoLayout& definicao,
                                           const CalibracaoImpressoras& calibracao);

    // Device pixels per dot of this destination on a device of dpiDispositivo.
    double pixelsPorPonto(double dpiDispositivo) const { return dpi > 0 ? dpiDispositivo / dpi : 1.0; }
    // The offset in device pixels, a whole number of dots each way.
    QPointF deslocamentoPixels(double dpiX, double dpiY) const;
};
