#pragma once

#include <QString>

// How wide a line comes out in the printer's scalable font 0 (^A0), so that a long line can be narrowed
// to fit the label instead of running off its edge.
namespace FonteZero {
// The narrowest characters font 0 draws, in dots.
inline constexpr int kLarguraMinima = 10;

// An upper bound of the width in dots of the text drawn with characters `largura` dots wide.
double larguraEstimada(const QString& texto, int largura);
// The widest character width, at most `maxima`, whose estimate fits in `espaco` dots; the font's
// minimum when not even that fits.
int larguraQueCabe(const QString& texto, int maxima, int espaco);
} // namespace FonteZero
