#pragma once

#include "zebra/ImpressoraRaw.h"

// Raw jobs through the CUPS spooler: create the job, start one raw document, one write, finish; every
// stage that was started is closed again on every path, and a job that failed part-way is cancelled. A
// printer named "fila/instância" is that queue with the instance's saved options.
class ImpressoraCups : public ImpressoraRaw
{
public:
    bool enviar(const QString& impressora, const QByteArray& dados) override;
    // Each part is written as it comes, so a large job never sits whole in memory.
    bool enviarEmPartes(const QString& impressora, const ProximaParte& proxima) override;
};
