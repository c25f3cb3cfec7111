#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>

// An exact decimal as Firebird keeps NUMERIC/DECIMAL: an integer and a (non-positive) scale,
// so 12.5 in a NUMERIC(15,1) column is {125, -1}. Never goes through floating point.
struct FbNumeric
{
    qint64 value = 0;
    int scale = 0;

    // Same amount at another scale; digits dropped are rounded half away from zero.
    FbNumeric rescaled(int newScale) const;
    // "12.5", "-0.5", "100" (no thousands separators, '.' as decimal point).
    QString toString() const;
    double toDouble() const;
    bool operator==(const FbNumeric& other) const;
};

Q_DECLARE_METATYPE(FbNumeric)
