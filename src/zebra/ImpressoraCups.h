#pragma once

#include "zebra/ImpressoraRaw.h"

#include <QList>
#include <QPair>

class QPageSize;

// Jobs through the CUPS spooler: create the job, start one document, write it, finish; every stage that
// was started is closed again on every path, and a job that failed part-way is cancelled. A printer named
// "fila/instância" is that queue with the instance's saved options.
class ImpressoraCups : public ImpressoraRaw
{
public:
    using Opcoes = QList<QPair<QByteArray, QByteArray>>;

    bool enviar(const QString& impressora, const QByteArray& dados) override;
    // Each part is written as it comes, so a large job never sits whole in memory.
    bool enviarEmPartes(const QString& impressora, const ProximaParte& proxima) override;

    // A finished PDF file as one document titled titulo, read in pieces; opcoes go with the job over the
    // destination's saved ones. True only when the spooler took the whole file.
    static bool enviarPdf(const QString& impressora, const QString& arquivo, const QString& titulo,
                          const Opcoes& opcoes);
    // The "media" option that gets a job exactly the page a PDF of this size carries, to the point, so
    // the spooler neither centres nor scales what was drawn on the printer's dots.
    static QByteArray midia(const QPageSize& pagina);
};
