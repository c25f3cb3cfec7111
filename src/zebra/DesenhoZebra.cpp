#include "zebra/DesenhoZebra.h"

#include "layouts/engine/SimboloBarras.h"
#include "zebra/CamposZebra.h"
#include "zebra/LogoZebra.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {

// The printer's font 0 is a bold condensed sans serif; its capitals stand this part of the character
// height, from the field's origin down.
constexpr double kCapitaisFonteZero = 17.0 / 22.0;
// The narrow bold face at font 0's capital height, scaled across by the characters' width over their
// height, runs a little wider than font 0: this brings its advances to font 0's.
constexpr double kAvancoFonteZero = 0.955;
// Its dash, in characters' widths across and capitals' heights down.
constexpr double kAvancoTraco = 0.8;
constexpr double kInicioTraco = 0.08;
constexpr double kLarguraTraco = 0.62;
constexpr double kAlturaTraco = 0.53;
constexpr double kEspessuraTraco = 0.1;
// The digits under the bars: this high, this far below them, one every this many dots.
constexpr int kAlturaDigitos = 15;
constexpr int kEspacoDigitos = 5;
constexpr int kPassoDigitos = 12;
// A 13-digit number in automatic mode: start, one digit in subset B, a switch to C, six pairs, check and
// stop.
constexpr int kModulos13Digitos = 123;

const QString kFamiliaTexto = QStringLiteral("Nimbus Sans Narrow");
const QString kFamiliaDigitos = QStringLiteral("DejaVu Sans Mono");

// A font whose capitals (or digits) are `altura` pixels high.
QFont fontePorAltura(const QString& familia, bool negrito, double altura, const QString& amostra)
{
    QFont fonte(familia);
    fonte.setBold(negrito);
    fonte.setPixelSize(100);
    fonte.setHintingPreference(QFont::PreferNoHinting);
    const double medida = QFontMetricsF(fonte).tightBoundingRect(amostra).height();
    fonte.setPixelSize(std::max(1, int(std::lround(100.0 * altura / medida))));
    return fonte;
}

void desenharLogo(QPainter& p, const QImage& logo)
{
    if (logo.isNull())
        return;
    // The dots the graphic field prints.
    const QImage quadrado = PrepararLogoZebra(logo).convertToFormat(QImage::Format_RGB888);
    QImage pontos(quadrado.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < quadrado.height(); ++y) {
        const uchar* de = quadrado.constScanLine(y);
        uchar* para = pontos.scanLine(y);
        for (int x = 0; x < quadrado.width(); ++x, de += 3)
            para[x] = PontoDoLogo(de[0], de[1], de[2]) ? 0 : 255;
    }
    p.drawImage(CamposZebra::kOrigemLogo, pontos);
}

void desenharCodigo(QPainter& p, const CamposZebra& campos)
{
    const auto simbolo = SimboloBarras::recente(Simbologia::Code128Automatico, campos.codigoBarras);
    if (simbolo->vazio())
        return;
    const QPoint o = CamposZebra::kOrigemCodigo;
    for (size_t m = 0; m < simbolo->modulos.size(); ++m)
        if (simbolo->modulos[m])
            p.fillRect(o.x() + int(m) * CamposZebra::kModulo, o.y(), CamposZebra::kModulo,
                       CamposZebra::kAlturaBarras, Qt::black);
    const int largura = int(simbolo->modulos.size()) * CamposZebra::kModulo;
    const QFont fonte = fontePorAltura(kFamiliaDigitos, false, kAlturaDigitos, QStringLiteral("0123456789"));
    const QFontMetricsF m(fonte);
    const double base = o.y() + CamposZebra::kAlturaBarras + kEspacoDigitos -
                        m.tightBoundingRect(QStringLiteral("0123456789")).top();
    // Centred under the bars, each digit in a cell of its own.
    const double inicio = o.x() + (largura - double(kPassoDigitos) * simbolo->texto.size()) / 2;
    p.setFont(fonte);
    for (qsizetype i = 0; i < simbolo->texto.size(); ++i) {
        const QString digito = simbolo->texto.mid(i, 1);
        p.drawText(
            QPointF(inicio + i * kPassoDigitos + (kPassoDigitos - m.horizontalAdvance(digito)) / 2, base),
            digito);
    }
}

void desenharTexto(QPainter& p, const CamposZebra& campos)
{
    const double capitais = CamposZebra::kAlturaTexto * kCapitaisFonteZero;
    const QFont fonte = fontePorAltura(kFamiliaTexto, true, capitais, QStringLiteral("HR"));
    const QFontMetricsF m(fonte);
    // Narrower characters keep their height and lose width.
    const double escalaX = kAvancoFonteZero * campos.larguraCaracteres / CamposZebra::kAlturaTexto;
    const QPointF o = CamposZebra::kOrigemTexto;
    const double base = o.y() - std::round(m.tightBoundingRect(QStringLiteral("HR")).top());
    p.setFont(fonte);
    // Font 0 draws "-" as a dash most of a character wide, at mid height of the capitals.
    double x = o.x();
    const QStringList partes = campos.linha.split(QLatin1Char('-'));
    for (qsizetype i = 0; i < partes.size(); ++i) {
        if (i > 0) {
            const double w = campos.larguraCaracteres;
            p.fillRect(QRectF(x + kInicioTraco * w, o.y() + std::round(kAlturaTraco * capitais),
                              kLarguraTraco * w, std::max(2.0, std::round(kEspessuraTraco * capitais))),
                       Qt::black);
            x += kAvancoTraco * w;
        }
        p.save();
        p.translate(x, base);
        p.scale(escalaX, 1.0);
        p.drawText(QPointF(0, 0), partes[i]);
        p.restore();
        x += m.horizontalAdvance(partes[i]) * escalaX;
    }
}

} // namespace

QImage DesenhoZebra::desenhar(const CamposZebra& campos, const QImage& logo)
{
    QImage etiqueta(CamposZebra::kLargura, CamposZebra::kAltura, QImage::Format_Grayscale8);
    const int pontosPorMetro = int(std::lround(CamposZebra::kDpi / 0.0254));
    etiqueta.setDotsPerMeterX(pontosPorMetro);
    etiqueta.setDotsPerMeterY(pontosPorMetro);
    etiqueta.fill(Qt::white);
    {
        QPainter p(&etiqueta);
        p.setPen(Qt::black);
        desenharLogo(p, logo);
        if (campos.temCodigo())
            desenharCodigo(p, campos);
        desenharTexto(p, campos);
    }
    // A printer's dot is there or not.
    for (int y = 0; y < etiqueta.height(); ++y) {
        uchar* linha = etiqueta.scanLine(y);
        for (int x = 0; x < etiqueta.width(); ++x)
            linha[x] = linha[x] < 128 ? 0 : 255;
    }
    return etiqueta;
}

QRect DesenhoZebra::caixaCodigo(const CamposZebra& campos)
{
    const auto simbolo = SimboloBarras::recente(Simbologia::Code128Automatico, campos.codigoBarras);
    const int modulos = simbolo->vazio() ? kModulos13Digitos : int(simbolo->modulos.size());
    return QRect(
        CamposZebra::kOrigemCodigo,
        QSize(modulos * CamposZebra::kModulo, CamposZebra::kAlturaBarras + kEspacoDigitos + kAlturaDigitos));
}
