#pragma once

#include "labels/GeradorEtiquetas.h"

// The record the render benchmarks and sample pages print: texts of a usual length, accents, a price
// and its own EAN-13, so the database plays no part.
inline RegistroEtiqueta RegistroAmostra()
{
    RegistroEtiqueta registro;
    registro.REF = QStringLiteral("A1020");
    registro.COR = QStringLiteral("Marrom Café");
    registro.MODELO = QStringLiteral("Tênis Casual Couro");
    registro.MATERIAL = QStringLiteral("Couro legítimo");
    registro.ESTAMPA = QStringLiteral("Lisa");
    registro.SKU = QStringLiteral("TCC-A1020-MC");
    registro.COD_BARRAS = QStringLiteral("2000000000015");
    registro.PRECO = FbNumeric{2999, -1};
    return registro;
}
