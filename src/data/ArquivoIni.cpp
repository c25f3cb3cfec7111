/*
 * Parses INI text into one hash whose key is the trimmed, upper-cased section and key joined by a
 * newline. valor builds the same key for lookup, so case and surrounding blanks never affect a
 * match.
 */
#include "data/ArquivoIni.h"

#include "data/Win1252.h"

#include <QFile>
#include <QStringDecoder>

namespace {
QString chaveInterna(const QString& secao, const QString& chave)
{
    return secao.trimmed().toUpper() + QLatin1Char('\n') + chave.trimmed().toUpper();
}
} // namespace

ArquivoIni ArquivoIni::ler(const QString& arquivo)
{
    QFile file(arquivo);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return deTexto(file.readAll());
}

ArquivoIni ArquivoIni::deTexto(const QByteArray& conteudo)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8.decode(conteudo);
    // The whole content is decoded again as Windows-1252 if any byte is invalid UTF-8; the two
    // encodings are never mixed within one file.
    if (utf8.hasError())
        texto = Win1252::decode(conteudo);
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);

    ArquivoIni ini;
    QString secao;
    for (const QString& bruta : texto.split(QLatin1Char('\n'))) {
        const QString linha = bruta.trimmed();
        if (linha.isEmpty() || linha.startsWith(QLatin1Char(';')) || linha.startsWith(QLatin1Char('#')))
            continue;
        if (linha.startsWith(QLatin1Char('[')) && linha.endsWith(QLatin1Char(']'))) {
            // The section name is stored raw; chaveInterna trims and upper-cases it for each key.
            // Keys that come before any section go under the empty section.
            secao = linha.mid(1, linha.size() - 2);
            continue;
        }
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        // Skips lines with no '=' and lines that start with '=', since those have an empty key.
        if (igual <= 0)
            continue;
        const QString chave = chaveInterna(secao, linha.left(igual));
        if (!ini.m_valores.contains(chave)) // the first occurrence wins, as on Windows
            ini.m_valores.insert(chave, linha.mid(igual + 1).trimmed());
    }
    return ini;
}

QString ArquivoIni::valor(const QString& secao, const QString& chave) const
{
    return m_valores.value(chaveInterna(secao, chave));
}
