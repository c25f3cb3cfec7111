#include "zebra/ImprimirEtiquetasZebra.h"

#include "data/Aparar.h"
#include "labels/ErroEtiqueta.h"
#include "zebra/ImpressoraRaw.h"
#include "zebra/LogoZebra.h"
#include "zebra/ZplEtiqueta.h"

QByteArray MontarTrabalhoZebra(const LinhasImpressao& linhas, const QString& campoLogo,
                               bool comCodigoBarras)
{
    // Built in one buffer of the final encoding, sized once: the logo's field is most of every label.
    const QByteArray inicio = Zpl::inicioComLogo(campoLogo);
    QByteArray trabalho;
    trabalho.reserve(linhas.size() * (inicio.size() + 192));
    for (const LinhaImpressao& l : linhas)
        Zpl::acrescentarEtiqueta(trabalho, inicio, comCodigoBarras ? Aparar(l.COD_BARRAS) : QString(),
                                 Aparar(l.REF), Aparar(l.COR), Aparar(l.TAM));
    return trabalho;
}

void ImprimirEtiquetasZebra(const QString& impressora, const LinhasImpressao& linhas,
                            const QImage& logo, bool comCodigoBarras, ImpressoraRaw& saida)
{
    if (Aparar(impressora).isEmpty())
        throw ErroEtiqueta(QStringLiteral("Impressora Zebra não configurada (campo imp_zebra vazio)."));
    if (linhas.isEmpty())
        throw ErroEtiqueta(QStringLiteral("Dataset de etiquetas está vazio."));
    if (logo.isNull() || logo.width() <= 0 || logo.height() <= 0)
        throw ErroEtiqueta(QStringLiteral("Logo inválido. Verifique imgLogo."));
    const QString campoLogo = ConverterLogoParaGFA(PrepararLogoZebra(logo));
    if (campoLogo.isEmpty())
        throw ErroEtiqueta(QStringLiteral("Falha ao converter logo para ZPL (^GFA)."));
    if (!saida.enviar(impressora, MontarTrabalhoZebra(linhas, campoLogo, comCodigoBarras)))
        throw ErroEtiqueta(QStringLiteral("Falha ao enviar ZPL para a impressora: ") + impressora);
}
