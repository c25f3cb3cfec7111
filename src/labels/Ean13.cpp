/*
 * Computes the EAN-13 check digit of a 12-digit base.
 */
#include "labels/Ean13.h"

#include "labels/ErroEtiqueta.h"

int Ean13::digitoVerificador(const QString& base)
{
    if (base.size() != 12)
        throw ErroEtiqueta(QStringLiteral("O código EAN deve conter exatamente 12 dígitos."));
    int soma = 0;
    for (int i = 0; i < 12; ++i) {
        const QChar c = base[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw ErroEtiqueta(QStringLiteral("'%1' não é um valor inteiro válido").arg(c));
        soma += (c.unicode() - '0') * (i % 2 == 0 ? 1 : 3);
    }
    // The outer modulo turns 10 into 0: a sum of 89 gives 1, and a sum of 80 gives 0.
    return (10 - soma % 10) % 10;
}
