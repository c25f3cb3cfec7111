#pragma once

#include <QByteArray>
#include <QString>

struct CamposZebra;

// The ZPL of one 60 × 30 mm label (480 × 240 dots): logo at the top left, Code 128 at the top right when
// there is a number, and "Ref: ...   Cor: ...   Nº ..." at the bottom, in narrower characters when it
// would run past the label's edge. Lines end with CR LF except the final "^XZ". Field data holding "^" or
// "~" is sent in hexadecimal escapes (^FH) so it prints as written instead of being read as a command.
QString MontarZPLEtiqueta(const QString& codigoBarras, const QString& referencia, const QString& cor,
                          const QString& tamanho, const QString& campoLogo);

namespace Zpl {
// "^FD" + data, or "^FH^FD" + escaped data when the data holds a ZPL command character.
QString campo(const QString& dados);
// The start of every label of a job, up to and including the logo's field, in UTF-8.
QByteArray inicioComLogo(const QString& campoLogo);
// Appends one label (the bytes MontarZPLEtiqueta gives) to a job being built.
void acrescentarEtiqueta(QByteArray& saida, const QByteArray& inicio, const CamposZebra& campos);
} // namespace Zpl
