#include "layouts/engine/Renderizador.h"

#include "layouts/engine/LayoutEtiqueta.h"
#include "layouts/engine/SimboloBarras.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <cmath>
#include <stdexcept>

namespace {

constexpr double kPxPorMm = 96.0 / 25.4;

QFont fonteDe(const Fonte& f)
{
    QFont fonte(f.familia);
    fonte.setPixelSize(f.px);
    fonte.setBold(f.negrito);
    return fonte;
}

Qt::Alignment alinhamentoQt(Alinhamento a)
{
    switch (a) {
    case Alinhamento::Direita:
        return Qt::AlignRight;
    case Alinhamento::Centro:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

// Left edge of something w wide placed in [esquerda, esquerda + largura) by the alignment.
double alinharX(Alinhamento a, double esquerda, double largura, double w)
{
    switch (a) {
    case Alinhamento::Direita:
        return esquerda + largura - w;
    case Alinhamento::Centro:
        return esquerda + (largura - w) / 2;
    default:
        return esquerda;
    }
}

QString semBrancosNasPontas(const QString& texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto[inicio].unicode() <= 32)
        ++inicio;
    while (fim > inicio && texto[fim - 1].unicode() <= 32)
        --fim;
    return texto.mid(inicio, fim - inicio);
}

void desenharTexto(QPainter& p, const Elemento& e, const QString& texto)
{
    const QFont fonte = fonteDe(e.fonte);
    QRectF caixa = e.caixa;
    if (e.autoSize) {
        const QFontMetricsF fm(fonte);
        const double w = fm.horizontalAdvance(texto);
        const double h = fm.height();
        const double y = e.centroVertical ? caixa.center().y() - h / 2 : caixa.top();
        caixa = QRectF(alinharX(e.alinhamento, caixa.left(), caixa.width(), w), y, w, h);
    }
    if (e.corFundo)
        p.fillRect(caixa, *e.corFundo);
    if (texto.isEmpty())
        return;
    p.save();
    p.setClipRect(caixa, Qt::IntersectClip);
    p.setFont(fonte);
    p.setPen(e.corTexto);
    p.drawText(caixa, int(alinhamentoQt(e.alinhamento) | (e.centroVertical ? Qt::AlignVCenter : Qt::AlignTop) |
                          Qt::TextSingleLine),
               texto);
    p.restore();
}

void desenharTextoGirado(QPainter& p, const Elemento& e, const QString& texto)
{
    const QFont fonte = fonteDe(e.fonte);
    const QFontMetricsF fm(fonte);
    const double w = e.autoSize ? fm.horizontalAdvance(texto) : e.caixa.height();
    const double h = fm.height();
    // Reads from bottom to top; the box keeps its top and grows downwards with the text.
    p.save();
    p.translate(e.caixa.left(), e.caixa.top() + w);
    p.rotate(-90);
    p.setFont(fonte);
    p.setPen(e.corTexto);
    p.drawText(QRectF(0, 0, w, std::max<double>(h, e.caixa.width())), int(Qt::AlignLeft | Qt::AlignTop), texto);
    p.restore();
}

// x of a logical coordinate moved onto the nearest device pixel edge.
double ajustarAoPixel(const QTransform& t, double x)
{
    return (std::round(t.m11() * x + t.dx()) - t.dx()) / t.m11();
}

void desenharCodigo(QPainter& p, const Elemento& e, const QString& valor)
{
    const SimboloBarras simbolo = SimboloBarras::codificar(e.simbologia, semBrancosNasPontas(valor));
    if (simbolo.vazio())
        return; // an empty box
    const QFont fonte = fonteDe(e.fonte);
    const QFontMetricsF fm(fonte);
    const QRectF caixa = e.caixa;
    const QRectF area = caixa.adjusted(kPxPorMm, 0, -kPxPorMm, 0); // 1 mm quiet margin each side
    const double alturaTexto = e.mostrarTexto ? fm.height() : 0;
    const double primeiroDigito = simbolo.ean13 && e.mostrarTexto ? fm.horizontalAdvance(QLatin1Char('0')) + 1 : 0;

    const QTransform t = p.transform();
    const double escala = std::abs(t.m11());
    const auto n = double(simbolo.modulos.size());
    double moduloDispositivo = std::floor((area.width() - primeiroDigito) * escala / n);
    if (moduloDispositivo < 1)
        moduloDispositivo = (area.width() - primeiroDigito) * escala / n; // too small to snap; still drawn
    const double modulo = moduloDispositivo / escala;
    const double larguraSimbolo = modulo * n;
    const double x0 = alinharX(e.alinhamento, area.left(), area.width(), primeiroDigito + larguraSimbolo);
    const double xBarras = ajustarAoPixel(t, x0 + primeiroDigito);
    const double alturaBarras = std::max(1.0, caixa.height() - alturaTexto);

    p.save();
    p.setClipRect(caixa, Qt::IntersectClip);
    p.setRenderHint(QPainter::Antialiasing, false);
    auto guarda = [&](size_t m) { return simbolo.ean13 && (m < 3 || (m >= 45 && m < 50) || m >= 92); };
    for (size_t i = 0; i < simbolo.modulos.size();) {
        if (!simbolo.modulos[i]) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < simbolo.modulos.size() && simbolo.modulos[j])
            ++j;
        const double altura = guarda(i) ? alturaBarras + alturaTexto / 2 : alturaBarras;
        p.fillRect(QRectF(xBarras + double(i) * modulo, caixa.top(), double(j - i) * modulo, altura), Qt::black);
        i = j;
    }
    if (e.mostrarTexto) {
        p.setFont(fonte);
        p.setPen(Qt::black);
        const double y = caixa.top() + alturaBarras;
        const int alinhar = int(Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine);
        if (simbolo.ean13) {
            p.drawText(QRectF(xBarras - primeiroDigito, y, primeiroDigito, alturaTexto),
                       int(Qt::AlignLeft | Qt::AlignTop), simbolo.texto.left(1));
            p.drawText(QRectF(xBarras + 3 * modulo, y, 42 * modulo, alturaTexto), alinhar, simbolo.texto.mid(1, 6));
            p.drawText(QRectF(xBarras + 50 * modulo, y, 42 * modulo, alturaTexto), alinhar, simbolo.texto.mid(7, 6));
        } else {
            p.drawText(QRectF(xBarras, y, larguraSimbolo, alturaTexto), alinhar, simbolo.texto);
        }
    }
    p.restore();
}

void desenharElemento(QPainter& p, const LayoutEtiqueta& layout, const Elemento& e, const LinhaImpressao& linha,
                      const QDate& hoje)
{
    switch (e.tipo) {
    case TipoElemento::TextoDados:
        desenharTexto(p, e, linha.valor(e.conteudo));
        break;
    case TipoElemento::TextoFixo:
        desenharTexto(p, e, e.conteudo);
        break;
    case TipoElemento::Data:
        desenharTexto(p, e, QLocale::system().toString(hoje, QLocale::ShortFormat));
        break;
    case TipoElemento::TextoGirado: {
        const QString texto = layout.texto(e.nome);
        desenharTextoGirado(p, e, texto.isNull() ? e.conteudo : texto);
        break;
    }
    case TipoElemento::CodigoBarras:
        desenharCodigo(p, e, linha.valor(e.conteudo));
        break;
    case TipoElemento::Imagem: {
        const QImage imagem = layout.imagem(e.nome);
        if (!imagem.isNull()) {
            p.save();
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            p.drawImage(QRectF(e.caixa), imagem);
            p.restore();
        }
        break;
    }
    }
}

QRect celula(const DefinicaoLayout& d, int indiceNaPagina)
{
    if (!d.grade)
        return d.banda;
    const Grade& g = *d.grade;
    const int coluna = g.porColuna ? indiceNaPagina / g.linhas : indiceNaPagina % g.colunas;
    const int linha = g.porColuna ? indiceNaPagina % g.linhas : indiceNaPagina / g.colunas;
    return QRect(d.banda.left() + coluna * (g.larguraCelula + g.intervalo), d.banda.top() + linha * g.alturaLinha,
                 g.larguraCelula, g.alturaLinha);
}

QSizeF tamanhoPaginaPx(const DefinicaoLayout& d)
{
    const QSizeF mm = d.cartaUS ? QSizeF(215.9, 279.4) : d.paginaMm;
    return mm * kPxPorMm;
}

} // namespace

int Renderizador::etiquetasPorPagina(const DefinicaoLayout& definicao)
{
    return definicao.grade ? definicao.grade->colunas * definicao.grade->linhas : 1;
}

int Renderizador::paginas(const DefinicaoLayout& definicao, int linhas)
{
    const int porPagina = etiquetasPorPagina(definicao);
    return (linhas + porPagina - 1) / porPagina;
}

QPageLayout Renderizador::layoutPagina(const DefinicaoLayout& definicao)
{
    const QPageSize tamanho = definicao.cartaUS
                                  ? QPageSize(QPageSize::Letter)
                                  : QPageSize(definicao.paginaMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(tamanho, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void Renderizador::desenharPagina(QPainter& p, LayoutEtiqueta& layout, const QVector<LinhaImpressao>& linhas,
                                  int pagina, const QDate& hoje)
{
    const DefinicaoLayout& d = layout.definicao();
    const int porPagina = etiquetasPorPagina(d);
    p.save();
    p.scale(p.device()->logicalDpiX() / 96.0, p.device()->logicalDpiY() / 96.0);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (int k = 0; k < porPagina; ++k) {
        const int indice = pagina * porPagina + k;
        if (indice >= linhas.size())
            break;
        const LinhaImpressao& linha = linhas[indice];
        layout.antesDaBanda(linha);
        const QRect c = celula(d, k);
        p.save();
        p.translate(c.topLeft());
        p.setClipRect(QRect(QPoint(0, 0), c.size()));
        for (const Elemento& e : d.elementos)
            if (e.visivel && !e.naPagina)
                desenharElemento(p, layout, e, linha, hoje);
        p.restore();
        // Elements that belong to the page follow the row printed on it.
        p.save();
        p.setClipRect(QRectF(QPointF(0, 0), tamanhoPaginaPx(d)));
        for (const Elemento& e : d.elementos)
            if (e.visivel && e.naPagina)
                desenharElemento(p, layout, e, linha, hoje);
        p.restore();
    }
    p.restore();
}

void Renderizador::imprimir(QPagedPaintDevice& dispositivo, LayoutEtiqueta& layout, const QVector<LinhaImpressao>& linhas,
                            const QDate& hoje, const std::function<bool(int, int)>& progresso)
{
    if (auto* impressora = dynamic_cast<QPrinter*>(&dispositivo))
        impressora->setFullPage(true);
    dispositivo.setPageLayout(layoutPagina(layout.definicao()));
    QPainter p;
    if (!p.begin(&dispositivo))
        throw std::runtime_error("Não foi possível iniciar a impressão das etiquetas.");
    const int total = paginas(layout.definicao(), int(linhas.size()));
    for (int i = 0; i < total; ++i) {
        if (i > 0)
            dispositivo.newPage();
        desenharPagina(p, layout, linhas, i, hoje);
        if (progresso && !progresso(i + 1, total))
            break;
    }
    p.end();
}
