/*
 * Writes a file for root in two steps so that it appears complete or not at all. The constructor
 * checks the target path and opens a temporary file in the same folder, readable and writable by
 * its owner only. escrever writes and syncs the whole content there, and porNoLugar renames it
 * over the target, so the calls must come in that order. Every failure throws std::runtime_error
 * through falhar, and until the rename succeeds the QTemporaryFile deletes itself with the object.
 */
#include "ArquivoDoRoot.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

namespace {

[[noreturn]] void falhar(const QString& texto)
{
    throw std::runtime_error(texto.toStdString());
}

} // namespace

ArquivoDoRoot::ArquivoDoRoot(const QString& caminho)
    : m_caminho(caminho), m_temporario(QFileInfo(caminho).absolutePath() + QStringLiteral("/.rotulim-XXXXXX"))
{
    const QFileInfo info(caminho);
    if (info.isDir())
        falhar(QStringLiteral("--saida %1 é uma pasta: dê o caminho de um arquivo (por exemplo "
                              "%1/rotulim-servidor.txt). Nada foi mudado no servidor.")
                   .arg(caminho));
    if (!info.absoluteDir().exists())
        falhar(
            QStringLiteral("não foi possível gravar %1: a pasta %2 não existe. Nada foi mudado no servidor.")
                .arg(caminho, info.absolutePath()));
    // Permissions are narrowed right after open, before escrever puts any byte in the file.
    if (!m_temporario.open() ||
        !m_temporario.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        falhar(QStringLiteral("não foi possível gravar %1: %2. Nada foi mudado no servidor.")
                   .arg(caminho, m_temporario.errorString()));
}

void ArquivoDoRoot::escrever(const QByteArray& conteudo)
{
    // A short write, a failed flush or a failed fsync all count as failure; fsync puts the content
    // on disk before porNoLugar can rename it into place.
    if (m_temporario.write(conteudo) != conteudo.size() || !m_temporario.flush() ||
        ::fsync(m_temporario.handle()) != 0)
        falhar(QStringLiteral("não foi possível gravar %1: %2. A senha do usuário não foi trocada.")
                   .arg(m_caminho, m_temporario.errorString()));
}

void ArquivoDoRoot::porNoLugar()
{
    if (::rename(QFile::encodeName(m_temporario.fileName()).constData(),
                 QFile::encodeName(m_caminho).constData()) != 0)
        falhar(QStringLiteral("não foi possível gravar %1: %2")
                   .arg(m_caminho, QString::fromLocal8Bit(std::strerror(errno))));
    // Auto-removal is turned off only after a successful rename; after a failed rename it stays
    // on, so the temporary is deleted with the object.
    m_temporario.setAutoRemove(false);
}
