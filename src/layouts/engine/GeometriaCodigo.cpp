#include "layouts/engine/GeometriaCodigo.h"

#include "layouts/engine/SimboloBarras.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPxPorMm = 96.0 / 25.4;

// An EAN-13 symbol: 3 guard modules, 42 of the left digits, 5 of the centre guard, 42 of the right
// digits, 3 guard modules.
constexpr int kInicioGrupoEsquerdo = 3;
constexpr int kInicioGrupoDireito = 50;
constexpr int kModulosGrupo = 42;
// The smallest digits worth printing; a group that does not fit even so is left out.
constexpr int kMenorFontePx = 3;

// x of a logical coordinate moved onto the nearest edge of the grid's dots.
double ajustarAoPixel(const QTransform& t, double x)
{
    return (std::round(t.m11() * x + t.dx()) - t.dx()) / t.m11();
}

bool guarda(const SimboloBarras& s, size_t m)
{
    return s.ean13 && (m < 3 || (m >= 45 && m < 50) || m >= 92);
}

// A text placed in a strip by its advance, as any text of the layouts.
GeometriaCodigo::Texto colocar(std::shared_ptr<const TextoFormatado> t, const QRectF& faixa, Alinhamento a)
{
    const double x = alinharX(a, faixa.left(), faixa.width(), t->largura);
    return {std::move(t), QPointF(x, faixa.top())};
}

// The largest font, up to the element's own, whose digits' ink fits between the two guards (half a
// module clear of each). Null when none does.
std::shared_ptr<const FonteResolvida> fonteQueCabe(const Fonte& original, const QString& grupo1,
                                                   const QString& grupo2, double larguraLivre)
{
    Fonte f = original;
    for (; f.px >= kMenorFontePx; --f.px) {
        auto fonte = FonteResolvida::de(f);
        const double w1 = TextoFormatado::de(*fonte, grupo1)->tinta.width();
        const double w2 = TextoFormatado::de(*fonte, grupo2)->tinta.width();
        if (std::max(w1, w2) <= larguraLivre)
            return fonte;
    }
    return nullptr;
}

// The box less 1 mm of quiet margin each side.
QRectF areaDasBarras(const Elemento& e)
{
    return QRectF(e.caixa).adjusted(kPxPorMm, 0, -kPxPorMm, 0);
}

// The room an EAN-13 symbol's first digit takes before the bars (one pixel clear of them).
double larguraPrimeiroDigito(const Elemento& e, const SimboloBarras& simbolo)
{
    return simbolo.ean13 && e.mostrarTexto
               ? FonteResolvida::de(e.fonte)->metricas.horizontalAdvance(QLatin1Char('0')) + 1
               : 0;
}

double moduloEmPontos(const QRectF& area, double primeiroDigito, const SimboloBarras& simbolo, double escala)
{
    const auto n = double(simbolo.modulos.size());
    // A small tolerance, so a box that holds exactly k dots per module is not read as k - 1.
    return std::floor((area.width() - primeiroDigito) * escala / n + 1e-6);
}

} // namespace

int GeometriaCodigo::modulo(const Elemento& e, const SimboloBarras& simbolo, double escala)
{
    if (simbolo.vazio())
        return 0;
    const double pontos =
        moduloEmPontos(areaDasBarras(e), larguraPrimeiroDigito(e, simbolo), simbolo, std::abs(escala));
    return pontos < 1 ? 0 : int(pontos);
}

GeometriaCodigo GeometriaCodigo::calcular(const Elemento& e, const SimboloBarras& simbolo,
                                          const QTransform& t)
{
    GeometriaCodigo g;
    if (simbolo.vazio())
        return g;
    const auto fonte = FonteResolvida::de(e.fonte);
    const QRectF caixa = e.caixa;
    const QRectF area = areaDasBarras(e);
    const double alturaTexto = e.mostrarTexto ? fonte->metricas.height() : 0;
    const double primeiroDigito = larguraPrimeiroDigito(e, simbolo);

    const double escala = std::abs(t.m11());
    const auto n = double(simbolo.modulos.size());
    const double moduloDispositivo = moduloEmPontos(area, primeiroDigito, simbolo, escala);
    if (moduloDispositivo < 1)
        return g; // less than a dot per module: no symbol a scanner could read, an empty box instead
    const double modulo = moduloDispositivo / escala;
    g.pontosPorModulo = int(moduloDispositivo);
    const double larguraSimbolo = modulo * n;
    const double x0 = alinharX(e.alinhamento, area.left(), area.width(), primeiroDigito + larguraSimbolo);
    const double xBarras = ajustarAoPixel(t, x0 + primeiroDigito);
    const double alturaBarras = std::max(1.0, caixa.height() - alturaTexto);

    for (size_t i = 0; i < simbolo.modulos.size();) {
        if (!simbolo.modulos[i]) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < simbolo.modulos.size() && simbolo.modulos[j])
            ++j;
        const double altura = guarda(simbolo, i) ? alturaBarras + alturaTexto / 2 : alturaBarras;
        g.barras.emplace_back(xBarras + double(i) * modulo, caixa.top(), double(j - i) * modulo, altura);
        i = j;
    }

    if (e.mostrarTexto) {
        const double y = caixa.top() + alturaBarras;
        if (simbolo.ean13) {
            const QString grupo1 = simbolo.texto.mid(1, 6);
            const QString grupo2 = simbolo.texto.mid(7, 6);
            const double folga = modulo / 2;
            if (const auto f = fonteQueCabe(e.fonte, grupo1, grupo2, kModulosGrupo * modulo - 2 * folga)) {
                // The first digit keeps one pixel clear of the first bar, however small it got.
                auto primeiro = TextoFormatado::de(*f, simbolo.texto.left(1));
                g.textos.push_back(colocar(
                    std::move(primeiro), QRectF(xBarras - primeiroDigito, y, primeiroDigito - 1, alturaTexto),
                    Alinhamento::Direita));
                for (const auto& [texto, inicio] :
                     {std::pair{grupo1, kInicioGrupoEsquerdo}, std::pair{grupo2, kInicioGrupoDireito}}) {
                    auto formatado = TextoFormatado::de(*f, texto);
                    // Centred by the ink, so the margin to each guard is the same.
                    const double centro = xBarras + (inicio + kModulosGrupo / 2.0) * modulo;
                    const QRectF tinta = formatado->tinta;
                    g.textos.push_back({std::move(formatado), QPointF(centro - tinta.center().x(), y)});
                }
            }
        } else {
            g.textos.push_back(colocar(TextoFormatado::de(*fonte, simbolo.texto),
                                       QRectF(xBarras, y, larguraSimbolo, alturaTexto), Alinhamento::Centro));
        }
    }
    g.tinta = QRectF(xBarras, caixa.top(), larguraSimbolo, alturaBarras + alturaTexto / 2);
    for (const Texto& tx : g.textos)
        g.tinta |= tx.tinta();
    return g;
}
