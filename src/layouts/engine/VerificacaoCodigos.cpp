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
    const QImage cinza = imagem.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView vista(cinza.constBits(), cinza.width(), cinza.height(), ZXing::ImageFormat::Lum,
                                 int(cinza.bytesPerLine()));
    ZXing::DecodeHints dicas;
    dicas.setFormats(ZXing::BarcodeFormat::Code128 | ZXing::BarcodeFormat::EAN13);
    dicas.setTryRotate(false);
    // The downscaled copies of a large image find the same symbols again, and this version of the
    // library aborts comparing such repeats.
    dicas.setTryDownscale(false);
    const ZXing::Result lido = ZXing::ReadBarcode(vista, dicas);
    return lido.isValid() ? QString::fromStdString(lido.text()) : QString();
}

QVector<VerificacaoCodigos::Falha> VerificacaoCodigos::falhas(const TrabalhoEtiquetas& trabalho, int dpi)
{
    QVector<const Elemento*> codigos;
    for (const Elemento& e : trabalho.definicao().elementos)
        if (e.visivel && e.tipo == TipoElemento::CodigoBarras)
            codigos << &e;
    QVector<Falha> resultado;
    QSet<QPair<int, QString>> vistos;
    for (const LinhasImpressao::Grupo& grupo : trabalho.linhas().grupos()) {
        const LinhaImpressao& linha = grupo.linha;
        for (int i = 0; i < codigos.size(); ++i) {
            const Elemento& e = *codigos[i];
            const QString valor = Aparar(linha.valor(e.conteudo));
            if (valor.isEmpty() || vistos.contains({i, valor}))
                continue;
            vistos.insert({i, valor});
            // EAN-13 reads back as its 13 digits (zint completes a 12-digit value), the others as given.
            const auto simbolo = SimboloBarras::recente(e.simbologia, valor);
            const QString esperado = simbolo->vazio() ? valor : simbolo->texto;
            const QString lido = ler(Renderizador::codigoIsolado(e, valor, dpi));
            if (lido != esperado)
                resultado.append({linha, e.nome, valor, lido});
        }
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
    if (falhas.size() > 1)
        texto += QStringLiteral("\r\n\r\nOutros %1 códigos de barras deste trabalho têm o mesmo problema.")
                     .arg(falhas.size() - 1);
    return texto;
}
