/*
 * Draws the demonstration pictures in memory with QPainter and returns the bytes of the encoded
 * file. produto fills a 480×360 canvas, draws a floor shadow, and draws one shape chosen by Forma
 * in the given colour. It then writes the caption under it. Each shape function paints in fixed
 * canvas coordinates and derives its outlines and shades from the one colour. logo draws a fixed
 * black-on-white mark and name. Both end in gravar, which encodes the image and throws when the
 * format cannot be written.
 */
#include "DesenhoDemo.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <stdexcept>

namespace {

// Every shape function uses coordinates that assume this 480×360 canvas, so changing the size also
// means redrawing the shapes.
constexpr int largura = 480;
constexpr int altura = 360;

// corrida selects the running variant: a white sole instead of a beige one, plus a lighter stripe
// along the side.
void desenharTenis(QPainter& p, const QColor& cor, bool corrida)
{
    // Upper: heel on the left, toe on the right.
    QPainterPath cabedal;
    cabedal.moveTo(70, 230);
    cabedal.lineTo(80, 130);
    cabedal.quadTo(120, 115, 170, 135);
    cabedal.quadTo(230, 150, 290, 170);
    cabedal.quadTo(380, 185, 410, 215);
    cabedal.lineTo(410, 230);
    cabedal.closeSubpath();
    p.setPen(QPen(cor.darker(160), 4));
    p.setBrush(cor);
    p.drawPath(cabedal);

    // Sole.
    p.setBrush(corrida ? QColor(245, 245, 245) : QColor(235, 225, 205));
    p.drawRoundedRect(QRectF(60, 228, 360, 30), 14, 14);

    // Laces.
    p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
    // Four laces, each shifted 28 px to the right and 6 px down; for example, i = 3 runs from
    // (269,160) to (289,186).
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(185 + i * 28, 142 + i * 6), QPointF(205 + i * 28, 168 + i * 6));
    if (corrida) {
        p.setPen(QPen(cor.lighter(170), 8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(110, 205), QPointF(330, 205));
    }
}

void desenharSandalia(QPainter& p, const QColor& cor)
{
    p.setPen(QPen(cor.darker(170), 4));
    // Sole in perspective and a block heel.
    p.setBrush(cor.darker(120));
    // The block heel is drawn before the sole, so the sole covers its top edge.
    p.drawRect(QRectF(85, 215, 45, 70));
    QPainterPath sola;
    sola.moveTo(70, 215);
    sola.quadTo(200, 195, 400, 245);
    sola.lineTo(400, 260);
    sola.quadTo(200, 215, 70, 232);
    sola.closeSubpath();
    p.setBrush(cor.darker(140));
    p.drawPath(sola);
    // Straps.
    p.setBrush(cor);
    p.drawRoundedRect(QRectF(300, 190, 70, 45), 18, 18);
    p.drawRoundedRect(QRectF(95, 150, 30, 70), 12, 12);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(cor, 10, Qt::SolidLine, Qt::RoundCap));
    // Qt gives arc angles in sixteenths of a degree, so 0 to 180*16 is the upper half: the strap
    // over the instep.
    p.drawArc(QRectF(110, 130, 200, 110), 0, 180 * 16);
}

void desenharBota(QPainter& p, const QColor& cor)
{
    QPainterPath bota;
    bota.moveTo(110, 70);
    bota.lineTo(220, 70);
    bota.lineTo(225, 170);
    bota.quadTo(330, 180, 400, 225);
    bota.lineTo(400, 245);
    bota.lineTo(100, 245);
    bota.closeSubpath();
    p.setPen(QPen(cor.darker(170), 4));
    p.setBrush(cor);
    p.drawPath(bota);
    p.setBrush(QColor(60, 45, 35));
    // The first rectangle is the sole and the second is the heel, both in a fixed dark brown
    // whatever the boot's colour.
    p.drawRect(QRectF(95, 243, 310, 22));
    p.drawRect(QRectF(100, 243, 50, 35));
    // Side zip.
    p.setPen(QPen(cor.lighter(150), 3, Qt::DashLine));
    p.drawLine(QPointF(200, 80), QPointF(205, 200));
}

void desenharCamiseta(QPainter& p, const QColor& cor)
{
    QPainterPath camiseta;
    camiseta.moveTo(190, 55);
    camiseta.quadTo(240, 95, 290, 55);
    camiseta.lineTo(380, 90);
    camiseta.lineTo(350, 160);
    camiseta.lineTo(315, 145);
    camiseta.lineTo(315, 290);
    camiseta.lineTo(165, 290);
    camiseta.lineTo(165, 145);
    camiseta.lineTo(130, 160);
    camiseta.lineTo(100, 90);
    camiseta.closeSubpath();
    // On a very dark colour (lightness under 60), a darker outline would not show, so a lighter
    // one is used instead.
    p.setPen(QPen(cor.lightness() < 60 ? cor.lighter(250) : cor.darker(160), 4));
    p.setBrush(cor);
    p.drawPath(camiseta);
}

void desenharVestido(QPainter& p, const QColor& cor)
{
    QPainterPath vestido;
    vestido.moveTo(205, 50);
    vestido.quadTo(240, 75, 275, 50);
    vestido.lineTo(290, 130);
    vestido.quadTo(275, 150, 285, 160);
    vestido.lineTo(350, 295);
    vestido.quadTo(240, 310, 130, 295);
    vestido.lineTo(195, 160);
    vestido.quadTo(205, 150, 190, 130);
    vestido.closeSubpath();
    p.setPen(QPen(cor.darker(160), 4));
    p.setBrush(cor);
    p.drawPath(vestido);
    // A few flowers for the print.
    p.setPen(Qt::NoPen);
    const QPointF flores[] = {{220, 200}, {270, 230}, {200, 265}, {300, 275}, {245, 120}};
    for (const QPointF& f : flores) {
        p.setBrush(QColor(250, 130, 150));
        for (int i = 0; i < 4; ++i)
            p.drawEllipse(f + QPointF(i % 2 ? 6 : -6, i / 2 ? 6 : -6), 6, 6);
        p.setBrush(QColor(250, 220, 90));
        p.drawEllipse(f, 4, 4);
    }
}

void desenharBolsa(QPainter& p, const QColor& cor)
{
    p.setPen(QPen(cor.darker(170), 6));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(140, 140), QPointF(250, 40));
    p.drawLine(QPointF(340, 140), QPointF(250, 40));
    p.setPen(QPen(cor.darker(170), 4));
    p.setBrush(cor);
    p.drawRoundedRect(QRectF(110, 130, 260, 160), 22, 22);
    p.setBrush(cor.darker(115));
    QPainterPath aba;
    aba.moveTo(110, 155);
    aba.quadTo(110, 130, 135, 130);
    aba.lineTo(345, 130);
    aba.quadTo(370, 130, 370, 155);
    aba.lineTo(370, 200);
    aba.lineTo(110, 200);
    aba.closeSubpath();
    p.drawPath(aba);
    p.setBrush(QColor(212, 175, 55));
    p.drawRoundedRect(QRectF(225, 190, 30, 22), 4, 4);
}

// Encodes into a QByteArray through a QBuffer, so no file is written.
QByteArray gravar(const QImage& imagem, const char* formato)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG at a good quality; PNG at the default compression (its "quality" means less compression).
    const int qualidade = qstrcmp(formato, "JPG") == 0 ? 90 : -1;
    // An unsupported format name makes save return false, which ends in an exception rather than
    // in empty bytes.
    if (!imagem.save(&buffer, formato, qualidade))
        throw std::runtime_error(std::string("não foi possível gravar a imagem no formato ") + formato);
    return bytes;
}

} // namespace

QByteArray DesenhoDemo::produto(Forma forma, const QColor& cor, const QString& legenda, const char* formato)
{
    // RGB32 has no alpha channel, so the background fill is opaque.
    QImage imagem(largura, altura, QImage::Format_RGB32);
    imagem.fill(QColor(248, 246, 242));
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);

    // A soft floor shadow under every product.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(225, 220, 212));
    // The shadow is centred horizontally at x = 240, y = 285, with radii of 190 by 18.
    p.drawEllipse(QPointF(largura / 2.0, 285), 190, 18);

    // A Forma value outside the enumerators draws no shape, leaving only the shadow and the
    // caption.
    switch (forma) {
    case Forma::Tenis:
        desenharTenis(p, cor, false);
        break;
    case Forma::TenisCorrida:
        desenharTenis(p, cor, true);
        break;
    case Forma::Sandalia:
        desenharSandalia(p, cor);
        break;
    case Forma::Bota:
        desenharBota(p, cor);
        break;
    case Forma::Camiseta:
        desenharCamiseta(p, cor);
        break;
    case Forma::Vestido:
        desenharVestido(p, cor);
        break;
    case Forma::Bolsa:
        desenharBolsa(p, cor);
        break;
    }

    QFont fonte(QStringLiteral("DejaVu Sans"));
    fonte.setPixelSize(22);
    fonte.setBold(true);
    p.setFont(fonte);
    p.setPen(QColor(60, 60, 60));
    // The caption box is the bottom band: y from 302 to 352, 10 px in from each side, with the
    // text centred in it.
    p.drawText(QRectF(10, altura - 58, largura - 20, 50), Qt::AlignCenter, legenda);
    // Painting is ended before the image is encoded.
    p.end();
    return gravar(imagem, formato);
}

QByteArray DesenhoDemo::logo()
{
    // A wide 360×120 strip: the mark on the left, and the name with its tagline to its right.
    QImage imagem(360, 120, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);

    // A footprint-like mark: a sole and three toes.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(22, 38, 44, 70));
    p.drawEllipse(QRectF(24, 14, 14, 18));
    p.drawEllipse(QRectF(41, 10, 14, 18));
    p.drawEllipse(QRectF(58, 16, 12, 16));

    QFont nome(QStringLiteral("DejaVu Sans"));
    nome.setPixelSize(40);
    nome.setBold(true);
    p.setFont(nome);
    p.setPen(Qt::black);
    p.drawText(QRectF(85, 12, 270, 56), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Passo Certo"));
    QFont linha(QStringLiteral("DejaVu Sans"));
    linha.setPixelSize(20);
    p.setFont(linha);
    p.drawText(QRectF(88, 68, 270, 36), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Calçados & Moda"));
    p.end();
    return gravar(imagem, "PNG");
}
