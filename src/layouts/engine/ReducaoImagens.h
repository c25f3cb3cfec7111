#pragma once

#include <QImage>
#include <QSize>

// Pictures brought down to the dots they are printed on. A picture larger than its box on the printer
// is reduced once and the same reduced image is handed out for every label that draws it, so a PDF
// (which keeps one copy of an image drawn many times) holds each picture once, at the resolution it
// prints. The last reductions are kept up to a fixed amount of memory; what is handed out is the
// caller's own (shared, never changed), whatever is dropped later.
class ReducaoImagens
{
public:
    static constexpr qsizetype BytesGuardados = 64 * 1024 * 1024;

    // imagem no larger than maximo either way (it is drawn stretched into its box); itself when it
    // already fits or maximo is empty.
    static QImage ate(const QImage& imagem, const QSize& maximo);
};
