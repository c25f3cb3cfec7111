#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// The line of every member and array item of a JSON text, by its path ("elementos[3].caixa.x"), so that a
// message about a value can point at it. QJsonDocument keeps no positions; this reads the text once more.
class LinhasJson
{
public:
    explicit LinhasJson(const QByteArray& texto);

    // The line (from 1) of the path; the nearest enclosing path's line when the path is absent (a missing
    // field is reported at its object); 0 when nothing is known.
    int linha(const QString& caminho) const;

    // The line (from 1) of a byte offset in the text.
    static int linhaDoDeslocamento(const QByteArray& texto, qsizetype deslocamento);

private:
    void valor(const QString& caminho);
    void espacos();
    QString cadeiaLida();

    const QByteArray& m_texto;
    qsizetype m_pos = 0;
    int m_linha = 1;
    QHash<QString, int> m_linhas;
};
