#include "zebra/ImpressoraCups.h"

#include <cups/cups.h>

namespace {

// Every status of the "successful" class counts (the spooler may take the job while ignoring or
// substituting an attribute); redirections and errors do not.
bool aceito(ipp_status_t status)
{
    return status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

bool enviarAoDestino(cups_dest_t* destino, cups_dinfo_t* info, const ImpressoraRaw::ProximaParte& proxima)
{
    // The options saved for the destination (its instance's, for "fila/instância") go with the job, as lp
    // sends them.
    int trabalho = 0;
    if (!aceito(cupsCreateDestJob(CUPS_HTTP_DEFAULT, destino, info, &trabalho, "ZPL Job",
                                  destino->num_options, destino->options)) ||
        trabalho <= 0)
        return false;
    if (cupsStartDestDocument(CUPS_HTTP_DEFAULT, destino, info, trabalho, "ZPL Job", CUPS_FORMAT_RAW, 0,
                              nullptr, 1) != HTTP_STATUS_CONTINUE) {
        cupsCancelDestJob(CUPS_HTTP_DEFAULT, destino, trabalho);
        return false;
    }
    bool escrito = true;
    bool parado = false;
    QByteArray parte;
    for (;;) {
        parte.clear();
        const bool mais = proxima(parte);
        if (!mais && !parte.isEmpty()) {
            parado = true;
            break;
        }
        if (!parte.isEmpty() &&
            cupsWriteRequestData(CUPS_HTTP_DEFAULT, parte.constData(), size_t(parte.size())) != HTTP_STATUS_CONTINUE) {
            escrito = false;
            break;
        }
        if (!mais)
            break;
    }
    const bool terminado = aceito(cupsFinishDestDocument(CUPS_HTTP_DEFAULT, destino, info));
    if (parado || !escrito || !terminado) {
        cupsCancelDestJob(CUPS_HTTP_DEFAULT, destino, trabalho);
        return false;
    }
    return true;
}

} // namespace

bool ImpressoraCups::enviar(const QString& impressora, const QByteArray& dados)
{
    bool dado = false;
    return enviarEmPartes(impressora, [&](QByteArray& parte) {
        if (dado)
            return false;
        parte = dados;
        dado = true;
        return true;
    });
}

bool ImpressoraCups::enviarEmPartes(const QString& impressora, const ProximaParte& proxima)
{
    // The printer list names an instance "fila/instância"; the job goes to the queue.
    const QByteArray fila = impressora.section(QLatin1Char('/'), 0, 0).toUtf8();
    const QByteArray instancia = impressora.section(QLatin1Char('/'), 1).toUtf8();
    cups_dest_t* destino = cupsGetNamedDest(CUPS_HTTP_DEFAULT, fila.constData(),
                                            instancia.isEmpty() ? nullptr : instancia.constData());
    if (!destino)
        return false;
    cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, destino);
    const bool enviado = info && enviarAoDestino(destino, info, proxima);
    if (info)
        cupsFreeDestInfo(info);
    cupsFreeDests(1, destino);
    return enviado;
}
