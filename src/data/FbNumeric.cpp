/*
 * Exact decimal arithmetic on a 64-bit integer and a power-of-ten scale. rescaled() is the base of
 * comparison: equality brings both sides to the finer scale and compares integers.
 */
#include "data/FbNumeric.h"

#include <stdexcept>

namespace {
// Ten to the n by repeated multiplication; 0 or less gives 1.
qint64 powerOfTen(int n)
{
    qint64 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}
} // namespace

FbNumeric FbNumeric::rescaled(int newScale) const
{
    if (newScale == scale)
        return *this;
    if (newScale < scale) { // more decimal places: multiply
        // Moving to a finer scale multiplies: {125, -1} at scale -3 is {12500, -3}; overflow
        // throws std::overflow_error.
        const qint64 factor = powerOfTen(scale - newScale);
        qint64 result = 0;
        if (__builtin_mul_overflow(value, factor, &result))
            throw std::overflow_error("numeric overflow");
        return {result, newScale};
    }
    const qint64 factor = powerOfTen(newScale - scale);
    qint64 quotient = value / factor;
    const qint64 remainder = value % factor;
    // Division truncates toward zero and the remainder keeps the value's sign, so halves round
    // away from zero: {125, -1} to scale 0 gives 13, {-125, -1} gives -13.
    if (remainder * 2 >= factor)
        ++quotient;
    else if (remainder * 2 <= -factor)
        --quotient;
    return {quotient, newScale};
}

QString FbNumeric::toString() const
{
    if (scale >= 0)
        return QString::number(value * powerOfTen(scale));
    const qint64 factor = powerOfTen(-scale);
    const qint64 magnitude = value < 0 ? -value : value;
    // The fraction is padded to the full scale: {1, -3} gives "001", so "0.001"; {-5, -1} gives
    // "-0.5".
    QString fraction = QString::number(magnitude % factor).rightJustified(-scale, QLatin1Char('0'));
    return QStringLiteral("%1%2.%3")
        .arg(value < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / factor)
        .arg(fraction);
}

double FbNumeric::toDouble() const
{
    return scale >= 0 ? double(value) * double(powerOfTen(scale)) : double(value) / double(powerOfTen(-scale));
}

bool FbNumeric::operator==(const FbNumeric& other) const
{
    const int common = std::min(scale, other.scale);
    // Compared at the finer scale, so {125, -1} equals {1250, -2}.
    return rescaled(common).value == other.rescaled(common).value;
}
