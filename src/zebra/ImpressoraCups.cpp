#include "zebra/ImpressoraCups.h"

#include <cups/cups.h>

bool ImpressoraCups::enviar(const QString& impressora, const QByteArray& dados)
{
    const QByteArray destino = impressora.toUtf8();
    const int trabalho = cupsCreateJob(CUPS_HTTP_DEFAULT, destino.constData(), "ZPL Job", 0, nullptr);
    if (trabalho == 0)
        return false;
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, destino.constData(), trabalho, "ZPL Job", CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, destino.constData(), trabalho, 0);
        return false;
    }
    const bool escrito =
        cupsWriteRequestData(CUPS_HTTP_DEFAULT, dados.constData(), size_t(dados.size())) == HTTP_STATUS_CONTINUE;
    const bool terminado = cupsFinishDocument(CUPS_HTTP_DEFAULT, destino.constData()) == IPP_STATUS_OK;
    if (!escrito || !terminado) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, destino.constData(), trabalho, 0);
        return false;
    }
    return true;
}
