#pragma once

#include <QString>
#include <QVariant>

// Turns ":name" parameters into "?" and lists their values in order. Names are matched without regard
// to case; text inside quotes and comments is left alone. A name without a value is an FbError.
namespace FbNamedParams {
struct Bound
{
    QString sql;
    QVariantList values;
};
Bound bind(const QString& sql, const QVariantMap& params);
} // namespace FbNamedParams
