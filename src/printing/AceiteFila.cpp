/*
 * Asks the local spooler over IPP whether a queue accepts new jobs. It builds the queue's URI from
 * the name, requests only two attributes, and turns a false accepting flag into the spooler's
 * state message, or a fixed sentence when that message is missing.
 */
#include "printing/AceiteFila.h"

#include <cups/cups.h>

QString AceiteFila::recusa(const QString& impressora)
{
    // "etiquetas/grande" asks about queue "etiquetas"; a name without '/' is taken whole.
    const QByteArray fila = impressora.section(QLatin1Char('/'), 0, 0).toUtf8();
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     fila.constData());
    ipp_t* pedido = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char* const atributos[] = {"printer-is-accepting-jobs", "printer-state-message"};
    ippAddStrings(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, atributos);
    ipp_t* resposta = cupsDoRequest(CUPS_HTTP_DEFAULT, pedido, "/"); // frees pedido
    // With no answer the result is empty, the same as for a queue that accepts jobs.
    if (!resposta)
        return {};
    QString texto;
    ipp_attribute_t* aceita = ippFindAttribute(resposta, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    if (aceita && !ippGetBoolean(aceita, 0)) {
        ipp_attribute_t* motivo = ippFindAttribute(resposta, "printer-state-message", IPP_TAG_TEXT);
        const char* mensagem = motivo ? ippGetString(motivo, 0, nullptr) : nullptr;
        // A missing or zero-length message falls back to the fixed sentence.
        texto = mensagem && *mensagem ? QString::fromUtf8(mensagem).trimmed()
                                      : QStringLiteral("a fila foi desativada no servidor de impressão");
    }
    // resposta is freed on each path past the null check; pedido was already freed by
    // cupsDoRequest.
    ippDelete(resposta);
    return texto;
}
