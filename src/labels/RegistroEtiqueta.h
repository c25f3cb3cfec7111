#pragma once

#include "data/FbNumeric.h"

#include <QString>
#include <QVariantMap>
#include <optional>

// What a generation reads of the current label record (besides the quantities, which come from the
// editors as shown).
struct RegistroEtiqueta
{
    QString REF;
    QString COR;
    QString MODELO;
    QString MATERIAL;
    QString ESTAMPA;
    QString SKU;
    QString COD_BARRAS; // the record's own EAN, as stored
    std::optional<FbNumeric> PRECO;

    // From a row of ETQ, its columns by name.
    static RegistroEtiqueta deColunas(const QVariantMap& colunas);
};
