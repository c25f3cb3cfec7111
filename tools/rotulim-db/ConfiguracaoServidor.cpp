/*
 * Writes the client settings into a folder. comChaves merges keys into a section of an ini text
 * and keeps every other line. gravar replaces a file through a temporary that has its permissions
 * set before any content, is synced, and is then renamed. escrever sets PATH_BASE and CONEXAO in
 * rotulim.ini, plus URL_BASE_API when it is missing, and writes the user and password, plus a
 * fresh application key when none is stored, to credentials.ini. It returns one report line per
 * file.
 */
#include "ConfiguracaoServidor.h"

#include "data/ArquivoIni.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

namespace {

// A missing file gives an empty array, so comChaves starts a new text; a file that exists but
// cannot be read throws.
QByteArray lerSeExiste(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.exists())
        return {};
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("não foi possível ler %1: %2").arg(caminho, arquivo.errorString()).toStdString());
    return arquivo.readAll();
}

// Replaces the file in one rename; the new file has the given permissions before it holds anything.
void gravar(const QString& caminho, const QByteArray& conteudo, QFileDevice::Permissions permissoes)
{
    QTemporaryFile temporario(caminho + QStringLiteral(".XXXXXX"));
    // The chain stops at the first failing step, and the permissions are set before the content is
    // written.
    const bool escrito = temporario.open() && temporario.setPermissions(permissoes) &&
                         temporario.write(conteudo) == conteudo.size() && temporario.flush() &&
                         ::fsync(temporario.handle()) == 0;
    // A failed write is reported with the file's errorString; a failed rename is reported with
    // errno's strerror.
    if (!escrito || ::rename(QFile::encodeName(temporario.fileName()).constData(),
                             QFile::encodeName(caminho).constData()) != 0)
        throw std::runtime_error(QStringLiteral("não foi possível gravar %1: %2")
                                     .arg(caminho, escrito ? QString::fromLocal8Bit(std::strerror(errno))
                                                           : temporario.errorString())
                                     .toStdString());
    // Only after the rename is auto-removal turned off; on any failure above the temporary is
    // deleted with the object.
    temporario.setAutoRemove(false);
}

QString chaveAleatoria()
{
    // 8 words of 32 bits from the system generator give 32 bytes, written as 64 hex characters.
    quint32 palavras[8];
    QRandomGenerator::system()->fillRange(palavras);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(palavras), sizeof palavras).toHex());
}

} // namespace

QByteArray ConfiguracaoServidor::comChaves(const QByteArray& texto, const QString& secao,
                                           const QList<QPair<QString, QString>>& chaves)
{
    QStringList linhas = QString::fromUtf8(texto).split(QLatin1Char('\n'));
    // The empty piece left by a final newline is dropped here, and the newline is added back once
    // at the end of the text.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    QList<bool> postas(chaves.size(), false);
    // Also set right after the section header, so keys go just below an empty section.
    qsizetype fimDaSecao = -1; // where missing keys go: after the section's last non-blank line
    bool naSecao = false;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QString l = linhas[i].trimmed();
        if (l.startsWith(QLatin1Char('[')) && l.endsWith(QLatin1Char(']'))) {
            // Any later header ends the section. If the section appears twice, missing keys go at
            // the end of its last occurrence.
            naSecao = l.mid(1, l.size() - 2).trimmed().compare(secao, Qt::CaseInsensitive) == 0;
            if (naSecao)
                fimDaSecao = i + 1;
            continue;
        }
        if (!naSecao)
            continue;
        // Blank lines do not move the end, so new keys go above the blank line that separates the
        // section from the next one.
        if (!l.isEmpty())
            fimDaSecao = i + 1;
        const qsizetype igual = l.indexOf(QLatin1Char('='));
        if (igual < 0)
            continue;
        const QString nome = l.left(igual).trimmed();
        // Every matching line is rewritten, duplicates included, using the key's spelling from
        // chaves and dropping any spaces around '='.
        for (qsizetype k = 0; k < chaves.size(); ++k)
            if (nome.compare(chaves[k].first, Qt::CaseInsensitive) == 0) {
                linhas[i] = chaves[k].first + QLatin1Char('=') + chaves[k].second;
                postas[k] = true;
            }
    }
    // A section not found is appended at the end, after a blank line when the text has content.
    if (fimDaSecao < 0) {
        if (!linhas.isEmpty())
            linhas << QString();
        linhas << QLatin1Char('[') + secao + QLatin1Char(']');
        fimDaSecao = linhas.size();
    }
    QStringList novas;
    for (qsizetype k = 0; k < chaves.size(); ++k)
        if (!postas[k])
            novas << chaves[k].first + QLatin1Char('=') + chaves[k].second;
    // Inserting in reverse at one index leaves the new keys in the order of chaves: PATH_BASE then
    // CONEXAO both go to fimDaSecao, CONEXAO first.
    for (qsizetype k = novas.size() - 1; k >= 0; --k)
        linhas.insert(fimDaSecao, novas[k]);
    return (linhas.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

QStringList ConfiguracaoServidor::escrever(const QString& pasta, const QString& servidor,
                                           const QString& banco, const QString& usuario, const QString& senha)
{
    if (!QDir().mkpath(pasta))
        throw std::runtime_error(
            QStringLiteral("não foi possível criar a pasta %1").arg(pasta).toStdString());
    QStringList relatorio;

    const QString ini = pasta + QStringLiteral("/rotulim.ini");
    const QByteArray iniAntes = lerSeExiste(ini);
    // The earlier PATH_BASE is read only for the report line.
    const QString pathBaseAntes =
        ArquivoIni::deTexto(iniAntes).valor(QStringLiteral("ROTULIM"), QStringLiteral("PATH_BASE"));
    QByteArray iniNovo = comChaves(iniAntes, QStringLiteral("ROTULIM"),
                                   {{QStringLiteral("PATH_BASE"), servidor + QLatin1Char(':') + banco},
                                    {QStringLiteral("CONEXAO"), QStringLiteral("Servidor")}});
    // An existing URL_BASE_API is left as it is; the default is added only when the value is
    // missing or empty.
    if (ArquivoIni::deTexto(iniNovo)
            .valor(QStringLiteral("SERVICOS"), QStringLiteral("URL_BASE_API"))
            .isEmpty())
        iniNovo = comChaves(iniNovo, QStringLiteral("SERVICOS"),
                            {{QStringLiteral("URL_BASE_API"), QStringLiteral("https://127.0.0.1:8443")}});
    // Mode 0644: readable by everyone, writable only by its owner.
    gravar(ini, iniNovo,
           QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
               QFileDevice::ReadOther);
    relatorio
        << (pathBaseAntes.isEmpty()
                ? QStringLiteral("gravado %1: PATH_BASE=%2:%3, CONEXAO=Servidor").arg(ini, servidor, banco)
                : QStringLiteral("gravado %1: PATH_BASE=%2:%3 (antes %4), CONEXAO=Servidor")
                      .arg(ini, servidor, banco, pathBaseAntes));

    const QString credenciais = pasta + QStringLiteral("/credentials.ini");
    const QByteArray credenciaisAntes = lerSeExiste(credenciais);
    QList<QPair<QString, QString>> chaves = {{QStringLiteral("USUARIO_BANCO"), usuario},
                                             {QStringLiteral("SENHA_BANCO"), senha}};
    // An application key already stored is kept, so a new random one is made only when there is
    // none.
    if (ArquivoIni::deTexto(credenciaisAntes)
            .valor(QStringLiteral("CREDENCIAIS"), QStringLiteral("CHAVE_APLICACAO"))
            .isEmpty())
        chaves.append({QStringLiteral("CHAVE_APLICACAO"), chaveAleatoria()});
    // Mode 0600, since this file holds the database password; the report line names the user but
    // not the password.
    gravar(credenciais, comChaves(credenciaisAntes, QStringLiteral("CREDENCIAIS"), chaves),
           QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    relatorio
        << QStringLiteral("gravado %1 (modo 0600): USUARIO_BANCO=%2 e a senha").arg(credenciais, usuario);
    return relatorio;
}
