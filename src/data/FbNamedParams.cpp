/*
 * Rewrites SQL written with ":name" parameters into the positional "?" form the Firebird client
 * expects, collecting one value per occurrence in the order they appear. The scan copies quoted
 * text and comments through unchanged so colons inside them are not taken for parameters.
 */
#include "data/FbNamedParams.h"

#include "data/FbError.h"

namespace {
// A name must start with a letter or underscore, so ":1" or ": x" stay as written.
bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}
bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}
} // namespace

FbNamedParams::Bound FbNamedParams::bind(const QString& sql, const QVariantMap& params)
{
    // Keys are upper-cased for matching; keys that differ only in case collapse, and the one later
    // in the map's key order wins.
    QVariantMap byName;
    for (auto it = params.begin(); it != params.end(); ++it)
        byName.insert(it.key().toUpper(), it.value());

    Bound bound;
    bound.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        // The scan goes on to the next matching quote; a doubled quote inside a literal ends one
        // run and starts another, with the same result. An unclosed quote copies the rest of the
        // text.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) { // literal or quoted identifier
            qsizetype j = i + 1;
            while (j < n && sql[j] != c)
                ++j;
            bound.sql += sql.mid(i, j + 1 - i);
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            j = j < 0 ? n : j;
            bound.sql += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            // An unclosed block comment runs to the end of the text.
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            bound.sql += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameStart(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && isNamePart(sql[j]))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            const auto it = byName.constFind(name.toUpper());
            if (it == byName.constEnd())
                throw FbError(QStringLiteral("Parâmetro sem valor: %1").arg(name));
            // Each occurrence adds its own value: "A = :id OR B = :Id" with {id: 5} becomes "A = ?
            // OR B = ?" with values [5, 5].
            bound.values.append(it.value());
            bound.sql += QLatin1Char('?');
            i = j;
        } else {
            bound.sql += c;
            ++i;
        }
    }
    return bound;
}
