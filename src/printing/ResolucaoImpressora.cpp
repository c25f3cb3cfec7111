/*
 * Finds a printer's default resolution in dots per inch by asking the spooler for the named
 * destination's info. It reads the default printer-resolution and falls back to the supported one.
 * The spooler is probed first because these library calls wait on it without a bound.
 */
#include "printing/ResolucaoImpressora.h"

#include "printing/ImpressoraCups.h"

#include <cmath>
#include <cups/cups.h>

namespace {

int emDpi(ipp_attribute_t* atributo)
{
    if (!atributo || ippGetValueTag(atributo) != IPP_TAG_RESOLUTION)
        return 0;
    int vertical = 0;
    ipp_res_t unidade = IPP_RES_PER_INCH;
    const int horizontal = ippGetResolution(atributo, 0, &vertical, &unidade);
    if (horizontal <= 0)
        return 0;
    // A resolution given per centimetre is converted, so 118 dpcm gives lround(299.72) = 300 dpi.
    return unidade == IPP_RES_PER_CM ? int(std::lround(horizontal * 2.54)) : horizontal;
}

} // namespace

int ResolucaoImpressora::dpi(const QString& impressora)
{
    // The printer list names an instance "fila/instância".
    const QByteArray fila = impressora.section(QLatin1Char('/'), 0, 0).toUtf8();
    // Taking the part from the first slash to the end keeps any further slashes in the instance. A
    // name without a slash gives an empty instance, so nullptr is passed.
    const QByteArray instancia = impressora.section(QLatin1Char('/'), 1).toUtf8();
    // The library's lookups below wait on the spooler without a bound.
    if (fila.isEmpty() || !ImpressoraCups::responde())
        return 0;
    cups_dest_t* destino = cupsGetNamedDest(CUPS_HTTP_DEFAULT, fila.constData(),
                                            instancia.isEmpty() ? nullptr : instancia.constData());
    if (!destino)
        return 0;
    int resultado = 0;
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, destino)) {
        resultado = emDpi(cupsFindDestDefault(CUPS_HTTP_DEFAULT, destino, info, "printer-resolution"));
        if (resultado == 0) // no default: the only (or first) resolution it supports
            resultado = emDpi(cupsFindDestSupported(CUPS_HTTP_DEFAULT, destino, info, "printer-resolution"));
        cupsFreeDestInfo(info);
    }
    // The destination and its info are both freed before returning, on each path that obtained
    // them.
    cupsFreeDests(1, destino);
    return resultado;
}
