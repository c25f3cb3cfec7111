#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>

// The picture the render benchmarks print as product picture and logo: a photo's size, one shape.
inline QImage FiguraAmostra(const QColor& cor)
{
    QImage imagem(320, 260, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    p.setBrush(cor);
    p.drawEllipse(20, 40, 280, 180);
    return imagem;
}
