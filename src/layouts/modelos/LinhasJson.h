#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

// The line of every member and array item of a JSON text, by its path ("elementos[3].caixa.x"), so that a
// message about a value can point at it. QJsonDocument keeps no positions; this reads the text once more,
// on the first question: a file without messages is never read twice.
class LinhasJson
{
public:
    LinhasJson() = default;
    explicit LinhasJson(const QByteArray& texto); // valid JSON; keeps a (shared) copy of it

    // The line (from 1) of the path; the nearest enclosing path's line when the path is absent (a missing
    // field is reported at its object); 0 when nothing is known.
    int linha(const QString& caminho) const;

    // The line (from 1) of a byte offset in the text.
    static int linhaDoDeslocamento(const QByteArray& texto, qsizetype deslocamento);

private:
    const QHash<QString, int>& linhas() const;

    QByteArray m_texto;
    mutable std::optional<QHash<QString, int>> m_linhas;
};
