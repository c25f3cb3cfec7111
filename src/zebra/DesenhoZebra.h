#pragma once

#include <QImage>

struct CamposZebra;

// The Zebra label as the printer prints it, one pixel per dot (480 × 240, white and black only): the logo
// as its graphic field prints it, the Code 128 symbol in automatic mode with its digits under the bars,
// and the text line in a condensed bold face of the height and width the fields give.
namespace DesenhoZebra {
QImage desenhar(const CamposZebra& campos, const QImage& logo);
// Where the barcode goes, in dots: the symbol's own box, or for no number the box a 13-digit number takes.
QRect caixaCodigo(const CamposZebra& campos);
} // namespace DesenhoZebra
