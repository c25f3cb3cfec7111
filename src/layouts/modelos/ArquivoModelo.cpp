/*
 * Reads a model file's bytes under a size bound, and only from a regular file. Resource paths go
 * through QFile. Any other path is looked at with lstat; a link is resolved and must stay inside
 * its own folder, and the type and size are checked. The file is then opened without blocking or
 * following links and checked again on the open descriptor before lerAberto reads it. Every
 * refusal gives empty bytes and a message.
 */
#include "layouts/modelos/ArquivoModelo.h"

#include "layouts/modelos/LimitesModelo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

ArquivoModelo::Lido falha(const QString& erro)
{
    return {{}, erro};
}

ArquivoModelo::Lido naoLido(int erro)
{
    return falha(QStringLiteral("não foi possível ler o arquivo (%1).")
                     .arg(QString::fromLocal8Bit(std::strerror(erro))));
}

QString especie(mode_t modo)
{
    if (S_ISDIR(modo))
        return QStringLiteral("uma pasta");
    if (S_ISFIFO(modo))
        return QStringLiteral("um pipe");
    if (S_ISCHR(modo) || S_ISBLK(modo))
        return QStringLiteral("um dispositivo");
    if (S_ISSOCK(modo))
        return QStringLiteral("um socket");
    return QStringLiteral("um arquivo especial");
}

ArquivoModelo::Lido especial(mode_t modo)
{
    return falha(QStringLiteral("não é um arquivo comum (é %1): não foi lido.").arg(especie(modo)));
}

ArquivoModelo::Lido grandeDemais(const QString& tamanho)
{
    return falha(QStringLiteral("o arquivo tem %1; um modelo tem no máximo %2 bytes (1 MB): não foi lido.")
                     .arg(tamanho)
                     .arg(LimitesModelo::kBytes));
}

// The bytes of an open file, up to one past the bound.
ArquivoModelo::Lido lerAberto(QFile& arquivo)
{
    QByteArray texto;
    // At most kBytes + 1 bytes are read in all, and the extra byte tells a file at the bound from
    // a larger one. With a bound N, a file grown to N + 5 bytes is read up to N + 1 and refused.
    // An empty read ends the loop, whether at end of file or on an error.
    while (texto.size() <= LimitesModelo::kBytes) {
        const QByteArray parte = arquivo.read(LimitesModelo::kBytes + 1 - texto.size());
        if (parte.isEmpty())
            break;
        texto += parte;
    }
    // The error is checked after the loop because an empty read alone does not tell an error from
    // end of file.
    if (arquivo.error() != QFileDevice::NoError)
        return falha(QStringLiteral("não foi possível ler o arquivo (%1).").arg(arquivo.errorString()));
    if (texto.size() > LimitesModelo::kBytes)
        return grandeDemais(QStringLiteral("mais de %1 bytes").arg(LimitesModelo::kBytes));
    return {texto, {}};
}

} // namespace

ArquivoModelo::Lido ArquivoModelo::ler(const QString& caminho)
{
    // Resource paths exist only in Qt's resource system and not on disk, so the system calls below
    // could not see them.
    if (caminho.startsWith(QLatin1String(":/"))) { // compiled into the program
        QFile arquivo(caminho);
        if (!arquivo.open(QIODevice::ReadOnly))
            return falha(QStringLiteral("não foi possível ler o arquivo (%1).").arg(arquivo.errorString()));
        return lerAberto(arquivo);
    }
    QByteArray alvo = QFile::encodeName(caminho);
    struct stat info = {};
    // lstat looks at the path itself, so a link is seen as a link and not as its target.
    if (::lstat(alvo.constData(), &info) != 0)
        return naoLido(errno);
    if (S_ISLNK(info.st_mode)) {
        const QFileInfo link(caminho);
        const QString destino = link.canonicalFilePath();
        if (destino.isEmpty())
            return falha(QStringLiteral("é um link para um arquivo que não existe: não foi lido."));
        // The link's folder is made canonical too, so both paths are compared in the same form.
        // The added slash stops a sibling folder with the same prefix from passing: for folder
        // /a/m, a target /a/mx/f is refused.
        const QString pasta = QFileInfo(link.absolutePath()).canonicalFilePath();
        if (!destino.startsWith(pasta + QLatin1Char('/')))
            return falha(QStringLiteral("é um link para fora da pasta do modelo (%1): não foi lido.")
                             .arg(QDir::toNativeSeparators(destino)));
        alvo = QFile::encodeName(destino);
        if (::stat(alvo.constData(), &info) != 0)
            return naoLido(errno);
    }
    if (!S_ISREG(info.st_mode))
        return especial(info.st_mode);
    // Size is checked before opening, so the message can give the exact size. A file that grows
    // afterwards is still bounded by lerAberto.
    if (info.st_size > LimitesModelo::kBytes)
        return grandeDemais(QStringLiteral("%1 bytes").arg(qint64(info.st_size)));

    // Without waiting and without following a link: whatever took the file's place since it was looked at
    // neither blocks the reading nor leads it elsewhere.
    const int fd = ::open(alvo.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return naoLido(errno);
    QFile arquivo;
    // If QFile does not adopt the descriptor, it is closed here. Once adopted, AutoCloseHandle
    // closes it together with arquivo, including on the returns below.
    if (!arquivo.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return falha(QStringLiteral("não foi possível ler o arquivo (%1).").arg(arquivo.errorString()));
    }
    // fstat checks what was actually opened, which the earlier stat did not see if the path
    // changed between the two calls.
    if (::fstat(fd, &info) != 0)
        return naoLido(errno);
    if (!S_ISREG(info.st_mode))
        return especial(info.st_mode);
    return lerAberto(arquivo);
}
