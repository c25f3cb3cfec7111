/*
 * Turns print rows into ZPL labels sharing one logo prefix, either as one buffer or streamed in
 * parts to a raw printer. An invalid or unconvertible logo, a cancel and a failed send each end in
 * an exception.
 */
#include "zebra/ImprimirEtiquetasZebra.h"

#include "data/Aparar.h"
#include "labels/ErroEtiqueta.h"
#include "printing/ImpressoraRaw.h"
#include "zebra/CamposZebra.h"
#include "zebra/LogoZebra.h"
#include "zebra/ZplEtiqueta.h"

QByteArray MontarTrabalhoZebra(const LinhasImpressao& linhas, const QString& campoLogo, bool comCodigoBarras)
{
    // Built in one buffer of the final encoding, sized once: the logo's field is most of every label.
    const QByteArray inicio = Zpl::inicioComLogo(campoLogo);
    QByteArray trabalho;
    // The reservation counts the shared prefix plus 192 bytes per label; a longer label only makes
    // the buffer grow.
    trabalho.reserve(linhas.size() * (inicio.size() + 192));
    for (const LinhaImpressao& l : linhas)
        Zpl::acrescentarEtiqueta(trabalho, inicio, CamposZebra::daLinha(l, comCodigoBarras));
    return trabalho;
}

QString CampoLogoZebra(const QImage& logo)
{
    if (logo.isNull() || logo.width() <= 0 || logo.height() <= 0)
        throw ErroEtiqueta(QStringLiteral("Logo inválido. Verifique imgLogo."));
    const QString campoLogo = ConverterLogoParaGFA(PrepararLogoZebra(logo));
    if (campoLogo.isEmpty())
        throw ErroEtiqueta(QStringLiteral("Falha ao converter logo para ZPL (^GFA)."));
    return campoLogo;
}

void ImprimirEtiquetasZebra(const QString& impressora, const LinhasImpressao& linhas, const QImage& logo,
                            bool comCodigoBarras, ImpressoraRaw& saida,
                            const std::function<bool(qsizetype, qsizetype)>& progresso)
{
    if (Aparar(impressora).isEmpty())
        throw ErroEtiqueta(QStringLiteral("Impressora Zebra não configurada (campo imp_zebra vazio)."));
    if (linhas.isEmpty())
        throw ErroEtiqueta(QStringLiteral("Dataset de etiquetas está vazio."));
    // The logo is converted before any job is opened, so a bad logo fails without sending
    // anything.
    const QString campoLogo = CampoLogoZebra(logo);
    // The same bytes as one buffer would hold, built and sent a few labels at a time.
    constexpr qsizetype kEtiquetasPorParte = 64;
    const QByteArray inicio = Zpl::inicioComLogo(campoLogo);
    auto etiqueta = linhas.begin();
    qsizetype feitas = 0;
    bool cancelado = false;
    const bool enviado = saida.enviarEmPartes(impressora, [&](QByteArray& parte) {
        // Progress is asked only once a part has been built, never before the first one; a false
        // answer cancels.
        if (feitas > 0 && progresso && !progresso(feitas, linhas.size())) {
            cancelado = true;
            // For the CUPS writer, a non-empty part returned with false means stopped, so the job
            // is cancelled instead of finished.
            parte = QByteArrayLiteral("cancelado");
            return false;
        }
        for (qsizetype n = 0; n < kEtiquetasPorParte && etiqueta != linhas.end(); ++n, ++etiqueta, ++feitas)
            Zpl::acrescentarEtiqueta(parte, inicio, CamposZebra::daLinha(*etiqueta, comCodigoBarras));
        // Once the rows run out the part stays empty and false ends the document normally: 130
        // rows give parts of 64, 64 and 2, then an empty one.
        return !parte.isEmpty();
    });
    if (cancelado)
        throw ImpressaoCancelada{};
    if (!enviado) {
        QString texto = QStringLiteral("Falha ao enviar ZPL para a impressora: ") + impressora;
        if (const QString motivo = saida.motivoDaFalha(); !motivo.isEmpty())
            texto += QStringLiteral("\r\nMotivo: ") + motivo;
        throw ErroEtiqueta(texto);
    }
}
