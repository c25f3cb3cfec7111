#include "zebra/ImpressoraCups.h"

#include <QFile>
#include <QPageSize>
#include <QSize>
#include <cups/cups.h>

namespace {

// Every status of the "successful" class counts (the spooler may take the job while ignoring or
// substituting an attribute); redirections and errors do not.
bool aceito(ipp_status_t status)
{
    return status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

enum class Escrita { Completa, Parada, Falhou };

Escrita escrever(const ImpressoraRaw::ProximaParte& proxima)
{
    QByteArray parte;
    for (;;) {
        parte.clear();
        const bool mais = proxima(parte);
        if (!mais && !parte.isEmpty())
            return Escrita::Parada;
        if (!parte.isEmpty() && cupsWriteRequestData(CUPS_HTTP_DEFAULT, parte.constData(),
                                                     size_t(parte.size())) != HTTP_STATUS_CONTINUE)
            return Escrita::Falhou;
        if (!mais)
            return Escrita::Completa;
    }
}

bool enviarAoDestino(cups_dest_t* destino, cups_dinfo_t* info, const QByteArray& titulo, const char* formato,
                     int nOpcoes, cups_option_t* opcoes, const ImpressoraRaw::ProximaParte& proxima)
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
    const Escrita escrita = escrever(proxima);
    const bool terminado = aceito(cupsFinishDestDocument(CUPS_HTTP_DEFAULT, destino, info));
    if (escrita != Escrita::Completa || !terminado) {
        cupsCancelDestJob(CUPS_HTTP_DEFAULT, destino, trabalho);
        return false;
    }
    return true;
}

// The options saved for the destination (its instance's, for "fila/instância") go with the job, as lp
// sends them, the given ones over them.
bool enviarDocumento(const QString& impressora, const QByteArray& titulo, const char* formato,
                     const ImpressoraCups::Opcoes& extras, const ImpressoraRaw::ProximaParte& proxima)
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
    const bool enviado = info && enviarAoDestino(destino, info, titulo, formato, nOpcoes, opcoes, proxima);
    if (info)
        cupsFreeDestInfo(info);
    cupsFreeOptions(nOpcoes, opcoes);
    cupsFreeDests(1, destino);
    return enviado;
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
    return enviarDocumento(impressora, "ZPL Job", CUPS_FORMAT_RAW, {}, proxima);
}

bool ImpressoraCups::enviarPdf(const QString& impressora, const QString& arquivo, const QString& titulo,
                               const Opcoes& opcoes)
{
    QFile origem(arquivo);
    if (!origem.open(QIODevice::ReadOnly))
        return false;
    bool erro = false;
    const bool enviado =
        enviarDocumento(impressora, titulo.toUtf8(), CUPS_FORMAT_PDF, opcoes, [&](QByteArray& parte) {
            parte = origem.read(64 * 1024);
            erro = origem.error() != QFileDevice::NoError;
            if (erro)
                parte = QByteArrayLiteral("erro"); // stops the job
            return !erro && !parte.isEmpty();
        });
    return enviado && !erro;
}

QByteArray ImpressoraCups::midia(const QPageSize& pagina)
{
    if (pagina.id() != QPageSize::Custom)
        return pagina.key().toUtf8();
    // A PDF page is in whole points. The spooler keeps a custom size in hundredths of a millimetre and
    // hands the driver whole points with the fraction dropped: asking for the page's own millimetres
    // (141.73 points for 50 mm) comes back a point short of the 142 written, and the page is then
    // centred half a point off. The first hundredth above the written points comes back as exactly them.
    const QSize pontos = pagina.sizePoints();
    const auto milimetros = [](int pt) {
        const qint64 centesimos = qint64(pt) * 2540 / 72 + 1;
        return QByteArray::number(centesimos / 100) + '.' +
               QByteArray::number(centesimos % 100).rightJustified(2, '0');
    };
    return "Custom." + milimetros(pontos.width()) + 'x' + milimetros(pontos.height()) + "mm";
}
