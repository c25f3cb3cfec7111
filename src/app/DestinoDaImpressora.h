#pragma once

#include "layouts/engine/DestinoImpressao.h"
#include "printing/CalibracaoImpressoras.h"

class QPrinter;

// What the pages of a layout are drawn for when they go to this printer: a printer's own resolution as
// its spooler reports it, and its calibration; a PDF file gets the resolution chosen for PDF files (each
// layout's default when none was) and no offset.
namespace DestinoDaImpressora {
bool ehArquivoPdf(const QPrinter& impressora);
DestinoImpressao para(const QPrinter& impressora, const DefinicaoLayout& definicao,
                      const CalibracaoImpressoras& calibracao = CalibracaoImpressoras());
} // namespace DestinoDaImpressora
