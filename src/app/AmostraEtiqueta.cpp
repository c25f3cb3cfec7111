#include "app/AmostraEtiqueta.h"

#include "data/Tamanhos.h"
#include "labels/LinhasImpressao.h"
#include "labels/TiposEtiqueta.h"
#include "layouts/engine/DestinoImpressao.h"
#include "layouts/engine/LayoutEtiqueta.h"
#include "layouts/engine/Renderizador.h"
#include "layouts/modelos/CatalogoModelos.h"
#include "zebra/CamposZebra.h"
#include "zebra/DesenhoZebra.h"
#include "zebra/FonteZero.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// The largest scale (image pixels per layout pixel) at which a label of that size fits in the bound, its
// sides rounded up.
double escalaMaxima(const QRect& etiqueta)
{
    const double pixels = (etiqueta.width() + 1.0) * (etiqueta.height() + 1.0);
    return std::sqrt(double(AmostraEtiqueta::kPixelsMaximos) / pixels);
}

} // namespace

AmostraEtiqueta::AmostraEtiqueta(GeradorEtiquetas::NumeroDoTamanho numeroConhecido)
    : m_numero(std::move(numeroConhecido)), m_despacho([this] { return m_imagens; })
{
}

AmostraEtiqueta::Desenho AmostraEtiqueta::desenhar(const Entrada& entrada, const QSize& area,
                                                   const QDate& hoje)
{
    Desenho d;
    d.total = GeradorEtiquetas::total(entrada.quantidades);
    m_imagens = entrada.imagens;
    const QString tipo = GeradorEtiquetas::tipoLimpo(entrada.tipoMostrado);
    const DespachoEtiquetas::Resultado r = m_despacho.preparar(tipo);
    if (r.acao == DespachoEtiquetas::Resultado::Acao::Nada) {
        if (!tipo.isEmpty() && !TiposEtiqueta::procurar(tipo))
            d.modeloAusente = CatalogoModelos::mensagemAusente(tipo);
        return d;
    }

    // One label of the first size with a quantity; with none, of the first size of the catalogue.
    GeradorEtiquetas::TextosQuantidade quantidades{};
    InicializarTamanhos();
    size_t primeiro = 0;
    while (primeiro + 1 < Tamanhos.size() && GeradorEtiquetas::quantidade(entrada.quantidades[primeiro]) <= 0)
        ++primeiro;
    if (d.total <= 0)
        primeiro = 0;
    quantidades[primeiro] = QStringLiteral("1");
    const LinhasImpressao linhas = GeradorEtiquetas::expandir(
        entrada.registro, tipo, quantidades, [&](const RegistroEtiqueta& registro, const QString& tamanho) {
            const QString numero = m_numero ? m_numero(registro, tamanho) : QString();
            d.semNumero = numero.trimmed().isEmpty();
            return numero;
        });
    if (linhas.isEmpty())
        return d;
    const LinhaImpressao& linha = linhas[0];
    d.tamanho = linha.TAM;
    if (r.acao == DespachoEtiquetas::Resultado::Acao::Zebra)
        desenharZebra(d, linha, r.comCodigoBarras, entrada.imagens.logo);
    else
        desenharLayout(d, *r.layout, linha, area, hoje);
    return d;
}

void AmostraEtiqueta::desenharLayout(Desenho& d, LayoutEtiqueta& layout, const LinhaImpressao& linha,
                                     const QSize& area, const QDate& hoje)
{
    const QRect etiqueta = Renderizador::etiquetaComPagina(layout.definicao());
    // A label drawn smaller than this would lose its barcode's modules (the renderer then leaves the box
    // empty, as a printer too coarse for them would): it is drawn at this and shown scaled down.
    constexpr double kDpiMinimo = 150;
    const double escala = std::min(
        std::max(std::min(area.width() / double(etiqueta.width()), area.height() / double(etiqueta.height())),
                 kDpiMinimo / 96.0),
        escalaMaxima(etiqueta));
    desenharNaEscala(d, layout, linha, escala, {}, DestinoImpressao::dpiPadraoPdf(layout.definicao()), hoje);
}

AmostraEtiqueta::Desenho AmostraEtiqueta::desenharParaImpressora(LayoutEtiqueta& layout,
                                                                 const LinhaImpressao& linha, int dpi,
                                                                 const QDate& hoje)
{
    Desenho d;
    d.tamanho = linha.TAM;
    DestinoImpressao destino;
    destino.dpi = dpiQueCabe(layout.definicao(), dpi);
    desenharNaEscala(d, layout, linha, destino.dpi / 96.0, destino, dpi, hoje);
    return d;
}

int AmostraEtiqueta::dpiQueCabe(const DefinicaoLayout& definicao, int dpi)
{
    const double maximo = 96.0 * escalaMaxima(Renderizador::etiquetaComPagina(definicao));
    return std::max(1, dpi <= maximo ? dpi : int(std::floor(maximo)));
}

void AmostraEtiqueta::desenharNaEscala(Desenho& d, LayoutEtiqueta& layout, const LinhaImpressao& linha,
                                       double escala, const DestinoImpressao& destino, int dpiModulos,
                                       const QDate& hoje)
{
    const QRect etiqueta = Renderizador::etiquetaComPagina(layout.definicao());
    // Where the label's own elements stand in the image.
    const QPoint celula = Renderizador::primeiraEtiqueta(layout.definicao()).topLeft() - etiqueta.topLeft();
    const double dpi = 96.0 * escala;
    d.imagem = QImage(QSize(std::max(1, int(std::lround(etiqueta.width() * escala))),
                            std::max(1, int(std::lround(etiqueta.height() * escala)))),
                      QImage::Format_RGB32);
    const int pontosPorMetro = int(std::lround(dpi / 0.0254));
    d.imagem.setDotsPerMeterX(pontosPorMetro);
    d.imagem.setDotsPerMeterY(pontosPorMetro);
    d.imagem.fill(Qt::white);
    LinhasImpressao uma;
    uma.acrescentar(linha);
    {
        QPainter p(&d.imagem);
        // For a printer, the image starts at a whole dot: its pixels are the dots the page prints.
        const QPointF canto = etiqueta.topLeft() * escala;
        p.translate(destino.dpi > 0 ? -QPointF(std::floor(canto.x()), std::floor(canto.y())) : -canto);
        Renderizador::desenharPagina(p, layout, uma, 0, hoje, destino);
    }
    d.modulos = ModuloCodigo::doLayout(layout.definicao(), linha, dpiModulos);
    const QTransform paraImagem = QTransform::fromScale(escala, escala);
    for (const QRectF& caixa : Renderizador::textosQueNaoCabem(layout, linha, hoje))
        d.textosQueNaoCabem.append(
            paraImagem.mapRect(caixa.translated(celula)).intersected(QRectF(d.imagem.rect())));
    if (!d.semNumero)
        return;
    d.semNumero = false;
    // Elements of the page stand where the page puts them, the label's corner being the image's.
    for (const Elemento& e : layout.definicao().elementos)
        if (e.visivel && e.tipo == TipoElemento::CodigoBarras &&
            e.conteudo.compare(QLatin1String("COD_BARRAS"), Qt::CaseInsensitive) == 0) {
            d.semNumero = true;
            const QRect caixa =
                e.naPagina ? e.caixa.translated(-etiqueta.topLeft()) : e.caixa.translated(celula);
            d.caixaCodigo = paraImagem.mapRect(QRectF(caixa));
            return;
        }
}

void AmostraEtiqueta::desenharZebra(Desenho& d, const LinhaImpressao& linha, bool comCodigo,
                                    const QImage& logo)
{
    d.zebra = true;
    d.semLogo = logo.isNull();
    const CamposZebra campos = CamposZebra::daLinha(linha, comCodigo);
    d.imagem = DesenhoZebra::desenhar(campos, logo);
    d.semNumero = comCodigo && !campos.temCodigo();
    if (d.semNumero)
        d.caixaCodigo = DesenhoZebra::caixaCodigo(campos);
    // At the narrowest characters a line may still run past the label's edge.
    const int espaco = CamposZebra::kLargura - CamposZebra::kOrigemTexto.x();
    if (FonteZero::larguraEstimada(campos.linha, campos.larguraCaracteres) > espaco)
        d.textosQueNaoCabem.append(
            QRectF(CamposZebra::kOrigemTexto, QSizeF(espaco, CamposZebra::kAlturaTexto)));
}
