/*
 * Draws a preview of one label: a grey area holding the image scaled to fit, marks painted over
 * it, and a caption label in a 68-pixel strip below. Each change calls agendar, which restarts a
 * single-shot timer; its timeout runs redesenhar, which builds the drawing from the desenhista (a
 * sample) or from the fonte through the AmostraEtiqueta, then sets the caption and asks for a
 * paint. paintEvent and imagemComMarcas both paint the marks through desenharMarcas, at the view's
 * scale or at 1.
 */
#include "app/VisaoEtiqueta.h"

#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
constexpr int kAlturaLegenda = 68;
constexpr int kMargem = 4;
const QColor kFundo(128, 128, 128);
const QColor kMarca(220, 0, 0);
} // namespace

VisaoEtiqueta::VisaoEtiqueta(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("visaoEtiqueta"));
    m_espera.setSingleShot(true);
    m_espera.setInterval(kEsperaMs);
    connect(&m_espera, &QTimer::timeout, this, &VisaoEtiqueta::redesenhar);
    m_legenda = new QLabel(this);
    m_legenda->setObjectName(QStringLiteral("lblVisaoEtiqueta"));
    m_legenda->setWordWrap(true);
    m_legenda->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_amostra = std::make_unique<AmostraEtiqueta>();
}

void VisaoEtiqueta::definirFonte(std::function<AmostraEtiqueta::Entrada()> fonte,
                                 GeradorEtiquetas::NumeroDoTamanho numeroConhecido)
{
    m_fonte = std::move(fonte);
    // The new AmostraEtiqueta carries the lookup of numbers that sizes already have, for the new
    // source.
    m_amostra = std::make_unique<AmostraEtiqueta>(std::move(numeroConhecido));
    agendar();
}

void VisaoEtiqueta::definirDesenhista(std::function<AmostraEtiqueta::Desenho()> desenhista)
{
    m_desenhista = std::move(desenhista);
    agendar();
}

void VisaoEtiqueta::agendar()
{
    m_espera.start();
}

void VisaoEtiqueta::redesenhar()
{
    // Stopping the timer lets a direct call replace a pending one, so no second redraw follows it.
    m_espera.stop();
    ++m_redesenhos;
    // The image is asked for in device pixels: on a screen with a pixel ratio of 2, an area of 200
    // by 100 logical pixels asks for 400 by 200.
    const QSize area = areaEtiqueta().size() * devicePixelRatioF();
    // A desenhista takes precedence over the fonte; with neither, the drawing is empty. expandedTo
    // keeps the requested size at least 1 by 1 when the widget is smaller than its margins and
    // caption.
    if (m_desenhista)
        m_desenho = m_desenhista();
    else
        m_desenho = m_fonte
                        ? m_amostra->desenhar(m_fonte(), area.expandedTo(QSize(1, 1)), QDate::currentDate())
                        : AmostraEtiqueta::Desenho{};
    m_legenda->setText(legenda());
    update();
}

QString VisaoEtiqueta::legenda() const
{
    // With no image, the caption is the missing-model message when there is one, else the prompt
    // to choose a type.
    if (m_desenho.imagem.isNull())
        return m_desenho.modeloAusente.isEmpty()
                   ? QStringLiteral("Escolha o tipo da etiqueta para vê-la aqui.")
                   : m_desenho.modeloAusente;
    const QLocale local(QLocale::Portuguese, QLocale::Brazil);
    // A sample shows only its size; a source also shows the total in Brazilian number format, with
    // the singular noun only when the total is exactly 1.
    QString texto = m_desenhista ? QStringLiteral("Amostra · tamanho %1").arg(m_desenho.tamanho)
                                 : QStringLiteral("Tamanho %1 · %2 %3 ao gerar")
                                       .arg(m_desenho.tamanho, local.toString(m_desenho.total),
                                            m_desenho.total == 1 ? QStringLiteral("etiqueta")
                                                                 : QStringLiteral("etiquetas"));
    for (const ModuloCodigo& m : m_desenho.modulos)
        texto += u'\n' + m.descricao();
    if (m_desenho.semLogo)
        texto += QStringLiteral("\nLogo não carregada: a etiqueta Zebra não é enviada sem ela.");
    // The missing-number note takes the place of the does-not-fit note, so the two never appear
    // together.
    if (m_desenho.semNumero)
        texto += QStringLiteral("\nCódigo de barras sem número: ele é emitido ao gerar a etiqueta.");
    else if (!m_desenho.textosQueNaoCabem.isEmpty())
        texto += QStringLiteral("\nTexto em vermelho não cabe no espaço da etiqueta.");
    return texto;
}

QRect VisaoEtiqueta::areaEtiqueta() const
{
    // The label area leaves 4 pixels on every side and the 68-pixel caption strip at the bottom.
    return rect().adjusted(kMargem, kMargem, -kMargem, -kMargem - kAlturaLegenda);
}

void VisaoEtiqueta::resizeEvent(QResizeEvent*)
{
    // The caption covers the bottom strip, and a redraw is scheduled because the image size
    // depends on the area.
    m_legenda->setGeometry(0, height() - kAlturaLegenda, width(), kAlturaLegenda);
    agendar();
}

// The boxes in the drawing are in image pixels; scaling the painter by escala maps them onto the
// view, while the cosmetic pen stays 1 pixel wide at any scale.
void VisaoEtiqueta::desenharMarcas(QPainter& p, double escala) const
{
    p.save();
    p.scale(escala, escala);
    QPen contorno(kMarca);
    contorno.setCosmetic(true);
    contorno.setWidth(1);
    p.setPen(contorno);
    p.setBrush(Qt::NoBrush);
    for (const QRectF& caixa : m_desenho.textosQueNaoCabem)
        p.drawRect(caixa);
    if (m_desenho.semNumero) {
        QPen tracejado(Qt::black);
        tracejado.setCosmetic(true);
        tracejado.setStyle(Qt::DashLine);
        p.setPen(tracejado);
        p.drawRect(m_desenho.caixaCodigo);
        // The painter is restored before the text so that the font size is in view pixels rather
        // than scaled; the code box is therefore mapped by hand.
        p.restore();
        p.save();
        const QRectF caixa = QTransform::fromScale(escala, escala).mapRect(m_desenho.caixaCodigo);
        QFont fonte = p.font();
        // The font is a third of the box height, kept between 8 and 14 pixels: a 30-pixel box
        // gives 10, a 60-pixel box gives 14.
        fonte.setPixelSize(std::clamp(int(caixa.height() / 3), 8, 14));
        p.setFont(fonte);
        p.setPen(Qt::black);
        p.drawText(caixa, Qt::AlignCenter, QStringLiteral("sem número"));
    }
    p.restore();
}

QImage VisaoEtiqueta::imagemComMarcas() const
{
    if (m_desenho.imagem.isNull())
        return {};
    // The marks go on the converted image at scale 1, because the boxes are already in image
    // pixels.
    QImage imagem = m_desenho.imagem.convertToFormat(QImage::Format_RGB32);
    QPainter p(&imagem);
    desenharMarcas(p, 1.0);
    return imagem;
}

QRectF VisaoEtiqueta::retanguloImagem() const
{
    if (m_desenho.imagem.isNull())
        return {};
    const QRect area = areaEtiqueta();
    // The image keeps its aspect ratio and is centred: a 400×200 image in a 300×300 area becomes
    // 300×150, with 75 pixels above and below.
    const QSizeF tamanho = QSizeF(m_desenho.imagem.size()).scaled(QSizeF(area.size()), Qt::KeepAspectRatio);
    return QRectF(area.left() + (area.width() - tamanho.width()) / 2,
                  area.top() + (area.height() - tamanho.height()) / 2, tamanho.width(), tamanho.height());
}

void VisaoEtiqueta::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The grey fill stops above the caption strip.
    p.fillRect(rect().adjusted(0, 0, 0, -kAlturaLegenda), kFundo);
    if (m_desenho.imagem.isNull())
        return;
    const QRectF destino = retanguloImagem();
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(destino, m_desenho.imagem);
    // After the move to the image's corner, the scale is the shown width over the image width, so
    // the marks land on the scaled image.
    p.translate(destino.topLeft());
    desenharMarcas(p, destino.width() / m_desenho.imagem.width());
}
