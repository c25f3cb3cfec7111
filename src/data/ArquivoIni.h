#pragma once

#include <QHash>
#include <QString>

// A Windows-style INI file read as text: "[SECTION]" lines and "key=value" lines. Section and key names
// are matched without regard to case, blanks around names and values are dropped, and values are
// taken literally (a trailing backslash in a folder name stays). UTF-8, or Windows-1252 when the
// file is not valid UTF-8.
class ArquivoIni
{
public:
    static ArquivoIni ler(const QString& arquivo); // a missing or unreadable file reads as empty
    static ArquivoIni deTexto(const QByteArray& conteudo);

    QString valor(const QString& secao, const QString& chave) const; // empty when missing

private:
    QHash<QString, QString> m_valores; // "SECTION\nKEY" in upper case
};
