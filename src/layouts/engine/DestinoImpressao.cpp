/*
 * Chooses a destination's dot grid and offset for PDF output or for a named printer. When no
 * positive resolution is known, it falls back to the layout's default. It also turns the
 * millimetre offset into device pixels snapped to whole dots.
 */
#include "layouts/engine/DestinoImpressao.h"

#include "layouts/engine/DefinicaoLayout.h"
#include "printing/CalibracaoImpressoras.h"
#include "printing/ResolucaoImpressora.h"

#include <cmath>

int DestinoImpressao::dpiPadraoPdf(const DefinicaoLayout& definicao)
{
    return definicao.cartaUS ? 300 : 203;
}

DestinoImpressao DestinoImpressao::paraPdf(const DefinicaoLayout& definicao,
                                           const CalibracaoImpressoras& calibracao)
{
    DestinoImpressao destino;
    destino.dpi = calibracao.dpiPdf();
    if (destino.dpi <= 0)
        destino.dpi = dpiPadraoPdf(definicao);
    return destino;
}

DestinoImpressao DestinoImpressao::paraImpressora(const QString& impressora, const DefinicaoLayout& definicao,
                                                  const CalibracaoImpressoras& calibracao)
{
    DestinoImpressao destino;
    destino.dpi = ResolucaoImpressora::dpi(impressora);
    // Only printers get the calibration's offset; PDF destinations keep a zero offset.
    destino.deslocamentoMm = calibracao.deslocamentoMm(impressora);
    if (destino.dpi <= 0)
        destino.dpi = dpiPadraoPdf(definicao);
    return destino;
}

QPointF DestinoImpressao::deslocamentoPixels(double dpiX, double dpiY) const
{
    const auto emPontos = [this](double mm, double dpiDispositivo) {
        const double pontosPorPolegada = dpi > 0 ? dpi : dpiDispositivo;
        // Example: 1 mm at 203 dpi is 7.99 dots, rounded to 8. On a 600 dpi device that is 8 ×
        // 600/203 ≈ 23.6 px. When dpi is 0, the device's own dpi is used with one pixel per dot.
        return std::round(mm / 25.4 * pontosPorPolegada) * pixelsPorPonto(dpiDispositivo);
    };
    return {emPontos(deslocamentoMm.x(), dpiX), emPontos(deslocamentoMm.y(), dpiY)};
}
