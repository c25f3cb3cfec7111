#pragma once

#include <QString>

// The resolution a printer prints at by default, as its spooler reports it (the IPP attribute
// printer-resolution-default, which the spooler fills from the driver's own default).
namespace ResolucaoImpressora {
// Dots per inch across the page; 0 when the printer is unknown or does not say.
int dpi(const QString& impressora);
} // namespace ResolucaoImpressora
