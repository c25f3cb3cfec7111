#pragma once

#include <QByteArray>
#include <QtGlobal>

// The bounds of a model file: the one set the reader, the model editor and "rotulim-db modelos verificar"
// hold every model to. A file past any of them is refused, its message naming the bound. Each is far above
// what a label needs (the program's own models stay under a tenth of every one), and together they keep
// the reading of any file a shop puts in its folder, its drawing and its messages small.
namespace LimitesModelo {

// The file: never read past this many bytes (the program's models take under 6 KB).
constexpr qint64 kBytes = 1024 * 1024;
// Each side of the page, in millimetres.
constexpr double kPaginaMm = 1000;
// The position and the size of every box (band, grid cells, elements) in the model's pixels at 96 per
// inch: the side of the largest page.
constexpr int kPixels = 3780;
static_assert(kPixels >= kPaginaMm / 25.4 * 96 && kPixels < kPaginaMm / 25.4 * 96 + 1);
// A font's character height, in pixels.
constexpr int kFontePx = 1000;
constexpr int kElementos = 300;
// The types of one model (a model gives one or two), and the image rules of one type.
constexpr int kTipos = 50;
constexpr int kImagens = 50;
// Columns of a grid, and rows.
constexpr int kCelulas = 100;
// Objects and lists one inside another (the format needs four).
constexpr int kAninhamento = 10;
// Messages about one file; the others are counted in one more line.
constexpr int kMensagens = 20;

// The offset of the first bracket that opens an object or list deeper than kAninhamento in a JSON text;
// -1 when none does.
qsizetype alemDoAninhamento(const QByteArray& texto);

} // namespace LimitesModelo
