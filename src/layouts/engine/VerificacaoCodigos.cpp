/*
 * Checks that the barcodes of a print job read back as their data. codigosDistintos collects each
 * pair of visible barcode element and value once, with the first row group that carries it. falhas
 * draws each pair alone through Renderizador at the given dpi, decodes it with ler and compares
 * the result with the encoder's text. mensagem turns the failures into the user's message.
 */
#include "layouts/engine/VerificacaoCodigos.h"

#include "data/Aparar.h"
#include "layouts/engine/DefinicaoLayout.h"
#include "layouts/engine/Renderizador.h"
#include "layouts/engine/SimboloBarras.h"
#include "layouts/engine/TrabalhoEtiquetas.h"

#include <QImage>
#include <QSet>
#include <ZXing/ReadBarcode.h>

QString VerificacaoCodigos::ler(const QImage& imagem)
{
    if (imagem.isNull())
        return {};
    // The image is converted to 8-bit grey so the view can be read as luminance. bytesPerLine is
    // passed as the row stride because QImage rows may be padded.
    const QImage cinza = imagem.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView vista(cinza.constBits(), cinza.width(), cinza.height(), ZXing::ImageFormat::Lum,
                                 int(cinza.bytesPerLine()));
    ZXing::DecodeHints dicas;
    // Only Code 128 and EAN-13 are sought, and only in the image's own orientation.
    dicas.setFormats(ZXing::BarcodeFormat::Code128 | ZXing::BarcodeFormat::EAN13);
    dicas.setTryRotate(false);
    // The downscaled copies of a large image find the same symbols again, and this version of the
    // library aborts comparing such repeats.
    dicas.setTryDownscale(false);
    const ZXing::Result lido = ZXing::ReadBarcode(vista, dicas);
    return lido.isValid() ? QString::fromStdString(lido.text()) : QString();
}

namespace {

// One distinct barcode of a job: the first label that carries it.
struct Codigo
{
    // These point into the job's rows and definition, so they stay valid only while the job lives.
    const LinhaImpressao* linha;
    const Elemento* elemento;
    QString valor;
};

QVector<Codigo> codigosDistintos(const TrabalhoEtiquetas& trabalho)
{
    QVector<const Elemento*> codigos;
    for (const Elemento& e : trabalho.definicao().elementos)
        if (e.visivel && e.tipo == TipoElemento::CodigoBarras)
            codigos << &e;
    QVector<Codigo> resultado;
    QSet<QPair<int, QString>> vistos;
    // The loop runs over row groups, not labels, so a row printed many times is checked once.
    // Values are deduplicated per element index, so the same value in two barcode elements is
    // checked for each.
    for (const LinhasImpressao::Grupo& grupo : trabalho.linhas().grupos()) {
        for (int i = 0; i < codigos.size(); ++i) {
            const QString valor = Aparar(grupo.linha.valor(codigos[i]->conteudo));
            if (valor.isEmpty() || vistos.contains({i, valor}))
                continue;
            vistos.insert({i, valor});
            resultado.append({&grupo.linha, codigos[i], valor});
        }
    }
    return resultado;
}

} // namespace

int VerificacaoCodigos::distintos(const TrabalhoEtiquetas& trabalho)
{
    return int(codigosDistintos(trabalho).size());
}

QVector<VerificacaoCodigos::Falha> VerificacaoCodigos::falhas(const TrabalhoEtiquetas& trabalho, int dpi)
{
    // Without a progress callback the check never stops early, so the optional always holds a
    // value.
    return *falhas(trabalho, dpi, {});
}

std::optional<QVector<VerificacaoCodigos::Falha>>
VerificacaoCodigos::falhas(const TrabalhoEtiquetas& trabalho, int dpi,
                           const std::function<bool(int feitos, int total)>& progresso)
{
    const QVector<Codigo> codigos = codigosDistintos(trabalho);
    QVector<Falha> resultado;
    for (int i = 0; i < codigos.size(); ++i) {
        const Codigo& c = codigos[i];
        // EAN-13 reads back as its 13 digits (zint completes a 12-digit value), the others as given.
        const auto simbolo = SimboloBarras::recente(c.elemento->simbologia, c.valor);
        // A value the encoder refuses is expected to read back exactly as given.
        const QString esperado = simbolo->vazio() ? c.valor : simbolo->texto;
        const QString lido = ler(Renderizador::codigoIsolado(*c.elemento, c.valor, dpi));
        if (lido != esperado)
            resultado.append({*c.linha, c.elemento->nome, c.valor, lido});
        // The callback is told after each distinct barcode, and a false answer discards the
        // failures found so far.
        if (progresso && !progresso(i + 1, int(codigos.size())))
            return std::nullopt;
    }
    return resultado;
}

QString VerificacaoCodigos::mensagem(const QVector<Falha>& falhas, const QString& tipo, int dpi)
{
    if (falhas.isEmpty())
        return {};
    const Falha& f = falhas.first();
    QString texto =
        QStringLiteral("O código de barras %1 da referência %2, tamanho %3, na etiqueta \"%4\" não "
                       "pôde ser lido de volta a %5 dpi: impresso assim, o leitor pode não "
                       "reconhecê-lo.")
            .arg(f.valor, f.linha.REF, f.linha.TAM, tipo)
            .arg(dpi);
    // Example: four failures name the first and add "Outros 3".
    if (falhas.size() > 1)
        texto += QStringLiteral("\r\n\r\nOutros %1 códigos de barras deste trabalho têm o mesmo problema.")
                     .arg(falhas.size() - 1);
    return texto;
}
