#pragma once

#include <QString>

namespace Ean13 {
// GS1's check digit of a 12-digit base: weights 1 and 3 from the left. Throws ErroEtiqueta
// "O código EAN deve conter exatamente 12 dígitos." for another length, and an invalid-integer error
// for a character that is not a digit 0-9.
int digitoVerificador(const QString& base);
} // namespace Ean13
