#include "layouts/engine/DestinoImpressao.h"

#include "layouts/engine/DefinicaoLayout.h"

#include <cmath>

int DestinoImpressao::dpiPadraoPdf(const DefinicaoLayout& definicao)
{
    return definicao.cartaUS ? 300 : 203;
}

QPointF DestinoImpressao::deslocamentoPixels(double dpiX, double dpiY) const
{
    const auto emPontos = [this](double mm, double dpiDispositivo) {
        const double pontosPorPolegada = dpi > 0 ? dpi : dpiDispositivo;
        return std::round(mm / 25.4 * pontosPorPolegada) * pixelsPorPonto(dpiDispositivo);
    };
    return {emPontos(deslocamentoMm.x(), dpiX), emPontos(deslocamentoMm.y(), dpiY)};
}
