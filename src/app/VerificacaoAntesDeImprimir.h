#pragma once

class QWidget;
class TrabalhoEtiquetas;

// The last step before a job leaves the preview for a printer or a file: its barcodes are read back at
// the printer's resolution; one that does not read as its own data stops the job with a message naming
// the label, and the user prints anyway or cancels. A job with many distinct barcodes is read on another
// thread under a progress window with "Cancelar", so the windows keep answering; cancelling it prints
// nothing.
namespace VerificacaoAntesDeImprimir {
enum class Decisao { Liberado, Recusado, Cancelado };

// Up to this many distinct barcodes are read at once, without a window: about a millisecond each.
constexpr int kLerSemJanelaAte = 100;

Decisao liberar(const TrabalhoEtiquetas& trabalho, int dpi, QWidget* janela);
} // namespace VerificacaoAntesDeImprimir
