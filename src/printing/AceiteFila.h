#pragma once

#include <QString>

// Whether a print queue takes new jobs now, as its spooler says.
namespace AceiteFila {
// Empty when the queue accepts jobs (or the spooler does not say); otherwise the spooler's reason, or a
// sentence of ours when it gives none. A name "fila/instância" is that queue.
QString recusa(const QString& impressora);
} // namespace AceiteFila
