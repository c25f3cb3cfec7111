/*
 * Picks the destination for a layout's pages from a QPrinter, sending PDF output to the PDF form
 * and a named printer to the printer form.
 */
#include "app/DestinoDaImpressora.h"

#include <QPrinter>

bool DestinoDaImpressora::ehArquivoPdf(const QPrinter& impressora)
{
    // An unnamed printer counts as PDF output as well.
    return impressora.outputFormat() == QPrinter::PdfFormat || impressora.printerName().isEmpty();
}

DestinoImpressao DestinoDaImpressora::para(const QPrinter& impressora, const DefinicaoLayout& definicao,
                                           const CalibracaoImpressoras& calibracao)
{
    if (ehArquivoPdf(impressora))
        return DestinoImpressao::paraPdf(definicao, calibracao);
    return DestinoImpressao::paraImpressora(impressora.printerName(), definicao, calibracao);
}
