/*
 * Turns an image into the text of a ZPL ^GFA graphic field. PrepararLogoZebra stretches the logo
 * onto a white 105 × 105 square, and ConverterLogoParaGFA reads its pixels left to right, one bit
 * each. The bits are packed into hex digits and preceded by the byte counts the command needs.
 */
#include "zebra/LogoZebra.h"

#include <QPainter>

QImage PrepararLogoZebra(const QImage& logo)
{
    QImage quadrado(105, 105, QImage::Format_RGB888);
    quadrado.fill(Qt::white);
    QPainter p(&quadrado);
    p.drawImage(QRect(0, 0, 105, 105), logo);
    p.end();
    return quadrado;
}

QString ConverterLogoParaGFA(const QImage& bitmap)
{
    if (bitmap.isNull() || bitmap.width() <= 0 || bitmap.height() <= 0)
        return {};
    static const char kHex[] = "0123456789ABCDEF";
    const QImage rgb = bitmap.convertToFormat(QImage::Format_RGB888);
    // Each row is padded to whole bytes: a width of 105 gives (105 + 7) / 8 = 14 bytes a row, so
    // 105 rows make 1470 bytes, written as 2940 digits.
    const int porLinha = (rgb.width() + 7) / 8;
    const int total = rgb.height() * porLinha;
    QString digitos;
    digitos.reserve(total * 2);
    auto acrescentar = [&](unsigned byte) {
        digitos += QLatin1Char(kHex[(byte >> 4) & 0xF]);
        digitos += QLatin1Char(kHex[byte & 0xF]);
    };
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* pixel = rgb.constScanLine(y);
        unsigned acumulador = 0;
        int bits = 0;
        for (int x = 0; x < rgb.width(); ++x, pixel += 3) {
            acumulador = (acumulador << 1) | (PontoDoLogo(pixel[0], pixel[1], pixel[2]) ? 1u : 0u);
            if (++bits == 8) {
                acrescentar(acumulador);
                acumulador = 0;
                bits = 0;
            }
        }
        // A row's leftover bits go to the high end of its last byte. With 105 pixels, 1 bit is
        // left and is shifted by 7; the zeros that follow print no dot.
        if (bits > 0)
            acrescentar(acumulador << (8 - bits));
    }
    return QStringLiteral("^GFA,%1,%1,%2,").arg(total).arg(porLinha) + digitos;
}
