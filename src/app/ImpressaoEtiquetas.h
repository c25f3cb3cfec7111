#pragma once

class QPrinter;
class QWidget;
class TrabalhoEtiquetas;

// Prints a job from its preview: the pages are drawn for the printer chosen (its resolution and
// calibration), the barcodes are read back first, and then the pages go out one at a time, so memory does
// not grow with the job, under a progress window with "Cancelar". A printer gets the job only once every
// page is written, so a cancelled print sends nothing. The job then goes to the spooler on a worker
// thread, under a progress window with "Cancelar" of its own: the windows answer whatever the spooler
// does, a cancel leaves nothing at the printer, and a queue that is stopped (the job waits there) or
// takes no jobs, or a spooler that is not running, is told in words. A PDF file appears only whole:
// cancelled, or not written to the end (a full disk, a folder that refuses it), it leaves nothing and the
// window says so.
namespace ImpressaoEtiquetas {
enum class Resultado { Impresso, Recusado, Cancelado, Falhou };
Resultado imprimir(const TrabalhoEtiquetas& trabalho, QPrinter& impressora, QWidget* janela);
} // namespace ImpressaoEtiquetas
