#include "zebra/FonteZero.h"

#include <cmath>

namespace {

// Font 0 is a bold condensed sans serif whose em is the character height and whose advances stretch with
// the character width: drawn w dots wide, a character of advance a (in thousandths of an em) takes
// a × w / 1000 dots. The printer's exact metrics are not published, so every character counts here at
// the advance of the full-width bold face of the same design (the Helvetica Bold metrics), which is wider
// than the condensed face for every letter and digit: on a line of mixed text the estimate runs some
// 15-30 % over what prints, room also for the printer rounding each advance to whole dots. The few marks
// that font 0 renderers draw wider than that face are raised to what they draw: "*", ",", ".", and "-",
// which comes out as a 0.8 em dash.
constexpr short kAvanco[95] = {
    278, 333, 474, 556, 556, 889, 722, 278, 333, 333, 500, 584, 333, 800, 333, 278, // space to /
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611, // 0 to ?
    975, 722, 722, 722, 722, 667, 611, 778, 722, 278, 556, 722, 611, 833, 722, 778, // @ to O
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 333, 278, 333, 584, 556, // P to _
    333, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556, 278, 889, 611, 611, // ` to o
    611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584,      // p to ~
};
// A character with no entry (and no letter of the table under its accent) counts a whole em.
constexpr int kAvancoDesconhecido = 1000;

int avanco(QChar c)
{
    if (c.unicode() < 32 || c.unicode() > 126) {
        const QString base = c.decomposition(); // "Ç" is "C" and a cedilla, "º" a raised "o"
        if (base.isEmpty() || base.at(0) == c)
            return kAvancoDesconhecido;
        c = base.at(0);
        if (c.unicode() < 32 || c.unicode() > 126)
            return kAvancoDesconhecido;
    }
    return kAvanco[c.unicode() - 32];
}

int avancoTotal(const QString& texto)
{
    int total = 0;
    for (QChar c : texto)
        total += avanco(c);
    return total;
}

} // namespace

double FonteZero::larguraEstimada(const QString& texto, int largura)
{
    return avancoTotal(texto) * double(largura) / 1000.0;
}

int FonteZero::larguraQueCabe(const QString& texto, int maxima, int espaco)
{
    const int total = avancoTotal(texto);
    if (total <= 0)
        return maxima;
    const int cabe = int(std::floor(double(espaco) * 1000.0 / total));
    return qBound(kLarguraMinima, cabe, maxima);
}
