#pragma once

#include <QImage>
#include <QString>

// The shop's logo as a ZPL graphic field: 105 × 105 dots on white, stretched, one dot per pixel printed
// when the plain average of red, green and blue is below 128.
QImage PrepararLogoZebra(const QImage& logo);
// Whether the printer prints a dot for a pixel of the prepared logo.
inline bool PontoDoLogo(int vermelho, int verde, int azul)
{
    return (vermelho + verde + azul) / 3 < 128;
}
// "^GFA,<total>,<total>,<bytes per row>,<hex digits>"; empty for a null or empty image.
QString ConverterLogoParaGFA(const QImage& bitmap);
