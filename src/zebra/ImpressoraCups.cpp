#include "zebra/ImpressoraCups.h"

#include <QBuffer>
#include <QFile>
#include <cups/cups.h>

namespace {

// Every status of the "successful" class counts (the spooler may take the job while ignoring or
// substituting an attribute); redirections and errors do not.
bool aceito(ipp_status_t status)
{
    return status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

bool escrever(QIODevice& origem)
{
    char pedaco[64 * 1024];
    for (;;) {
        const qint64 lidos = origem.read(pedaco, sizeof pedaco);
        if (lidos < 0)
            return false;
        if (lidos == 0)
            return true;
        if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, pedaco, size_t(lidos)) != HTTP_STATUS_CONTINUE)
            return false;
    }
}

bool enviarAoDestino(cups_dest_t* destino, cups_dinfo_t* info, const QByteArray& titulo, const char* formato,
                     int nOpcoes, cups_option_t* opcoes, QIODevice& origem)
{
    int trabalho = 0;
    if (!aceito(cupsCreateDestJob(CUPS_HTTP_DEFAULT, destino, info, &trabalho, titulo.constData(), nOpcoes,
                                  opcoes)) ||
        trabalho <= 0)
        return false;
    if (cupsStartDestDocument(CUPS_HTTP_DEFAULT, destino, info, trabalho, titulo.constData(), formato, 0,
                              nullptr, 1) != HTTP_STATUS_CONTINUE) {
        cupsCancelDestJob(CUPS_HTTP_DEFAULT, destino, trabalho);
        return false;
    }
    const bool escrito = escrever(origem);
    const bool terminado = aceito(cupsFinishDestDocument(CUPS_HTTP_DEFAULT, destino, info));
    if (!escrito || !terminado) {
        cupsCancelDestJob(CUPS_HTTP_DEFAULT, destino, trabalho);
        return false;
    }
    return true;
}

// The options saved for the destination (its instance's, for "fila/instância") go with the job, as lp
// sends them, the given ones over them.
bool enviarDocumento(const QString& impressora, const QByteArray& titulo, const char* formato,
                     const ImpressoraCups::Opcoes& extras, QIODevice& origem)
{
    // The printer list names an instance "fila/instância"; the job goes to the queue.
    const QByteArray fila = impressora.section(QLatin1Char('/'), 0, 0).toUtf8();
    const QByteArray instancia = impressora.section(QLatin1Char('/'), 1).toUtf8();
    cups_dest_t* destino = cupsGetNamedDest(CUPS_HTTP_DEFAULT, fila.constData(),
                                            instancia.isEmpty() ? nullptr : instancia.constData());
    if (!destino)
        return false;
    int nOpcoes = 0;
    cups_option_t* opcoes = nullptr;
    for (int i = 0; i < destino->num_options; ++i)
        nOpcoes = cupsAddOption(destino->options[i].name, destino->options[i].value, nOpcoes, &opcoes);
    for (const auto& [nome, valor] : extras)
        nOpcoes = cupsAddOption(nome.constData(), valor.constData(), nOpcoes, &opcoes);
    cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, destino);
    const bool enviado = info && enviarAoDestino(destino, info, titulo, formato, nOpcoes, opcoes, origem);
    if (info)
        cupsFreeDestInfo(info);
    cupsFreeOptions(nOpcoes, opcoes);
    cupsFreeDests(1, destino);
    return enviado;
}

} // namespace

bool ImpressoraCups::enviar(const QString& impressora, const QByteArray& dados)
{
    QBuffer origem;
    origem.setData(dados);
    origem.open(QIODevice::ReadOnly);
    return enviarDocumento(impressora, "ZPL Job", CUPS_FORMAT_RAW, {}, origem);
}

bool ImpressoraCups::enviarPdf(const QString& impressora, const QString& arquivo, const QString& titulo,
                               const Opcoes& opcoes)
{
    QFile origem(arquivo);
    return origem.open(QIODevice::ReadOnly) &&
           enviarDocumento(impressora, titulo.toUtf8(), CUPS_FORMAT_PDF, opcoes, origem);
}
