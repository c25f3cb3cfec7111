#pragma once

class TrabalhoEtiquetas;

// The last step before a job leaves the preview for a printer or a file: its barcodes are read back at
// the printer's resolution; one that does not read as its own data stops the job with a message naming
// the label, and the user prints anyway or cancels.
namespace VerificacaoAntesDeImprimir {
// True when the job may go.
bool liberar(const TrabalhoEtiquetas& trabalho, int dpi);
} // namespace VerificacaoAntesDeImprimir
