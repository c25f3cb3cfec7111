#pragma once

#include <QString>

// The ZPL of one 60 × 30 mm label (480 × 240 dots): logo at the top left, Code 128 at the top right when
// there is a number, and "Ref: ...   Cor: ...   Nº ..." at the bottom. Lines end with CR LF except the
// final "^XZ". Field data holding "^" or "~" is sent in hexadecimal escapes (^FH) so it prints as
// written instead of being read as a command.
QString MontarZPLEtiqueta(const QString& codigoBarras, const QString& referencia, const QString& cor,
                          const QString& tamanho, const QString& campoLogo);

namespace Zpl {
// "^FD" + data, or "^FH^FD" + escaped data when the data holds a ZPL command character.
QString campo(const QString& dados);
} // namespace Zpl
