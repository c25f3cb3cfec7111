/*
 * Builds a RegistroEtiqueta from an ETQ row given as a column map, reading each column by its
 * upper-case name.
 */
#include "labels/RegistroEtiqueta.h"

RegistroEtiqueta RegistroEtiqueta::deColunas(const QVariantMap& r)
{
    RegistroEtiqueta registro;
    // A missing column gives an empty QVariant, so the field becomes an empty string rather than
    // failing.
    registro.REF = r.value(QStringLiteral("REF")).toString();
    registro.COR = r.value(QStringLiteral("COR")).toString();
    registro.MODELO = r.value(QStringLiteral("MODELO")).toString();
    registro.MATERIAL = r.value(QStringLiteral("MATERIAL")).toString();
    registro.ESTAMPA = r.value(QStringLiteral("ESTAMPA")).toString();
    registro.SKU = r.value(QStringLiteral("SKU")).toString();
    registro.COD_BARRAS = r.value(QStringLiteral("COD_BARRAS")).toString();
    const QVariant preco = r.value(QStringLiteral("PRECO"));
    // The price is taken only when the value holds an FbNumeric; if it is absent or holds any
    // other type, PRECO stays nullopt.
    if (preco.typeId() == qMetaTypeId<FbNumeric>())
        registro.PRECO = preco.value<FbNumeric>();
    return registro;
}
