#include "app/DestinoDaImpressora.h"

#include "zebra/ResolucaoImpressora.h"

#include <QPrinter>

bool DestinoDaImpressora::ehArquivoPdf(const QPrinter& impressora)
{
    return impressora.outputFormat() == QPrinter::PdfFormat || impressora.printerName().isEmpty();
}

DestinoImpressao DestinoDaImpressora::para(const QPrinter& impressora, const DefinicaoLayout& definicao,
                                           const CalibracaoImpressoras& calibracao)
{
    DestinoImpressao destino;
    if (ehArquivoPdf(impressora)) {
        destino.dpi = calibracao.dpiPdf();
    } else {
        destino.dpi = ResolucaoImpressora::dpi(impressora.printerName());
        destino.deslocamentoMm = calibracao.deslocamentoMm(impressora.printerName());
    }
    if (destino.dpi <= 0)
        destino.dpi = DestinoImpressao::dpiPadraoPdf(definicao);
    return destino;
}
