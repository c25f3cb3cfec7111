/*
 * Checks an output path before the job runs, and each refusal is thrown as an ErroComando carrying
 * ErroSaida. arquivo, pastaPaginas and pasta find the nearest existing folder with pastaExistente.
 * provarGravacao then creates a temporary file there and writes 4096 bytes to it; pastaPaginas
 * also refuses a folder that already holds pagina-*.png files. desfazerPastas removes the empty
 * folders that were created below the one pastaExistente returned. motivo turns a file error into
 * the clause that is added to these messages.
 */
#include "cli/ConferenciaSaida.h"

#include "cli/ComandoEtiquetas.h"
#include "cli/ErroComando.h"
#include "printing/ArquivoRaw.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

[[noreturn]] void falhar(const QString& mensagem)
{
    throw ErroComando{ComandoEtiquetas::ErroSaida, mensagem};
}

// A file is made in the folder and a block written to it: a folder that takes no files (/proc, a
// read-only mount) or a full disk is found before anything is issued.
void provarGravacao(const QString& pasta)
{
    QTemporaryFile prova(QDir(pasta).filePath(QStringLiteral(".rotulim-prova-XXXXXX")));
    bool gravou = prova.open();
    if (gravou) {
        const QByteArray bloco(4096, '\0');
        // A short write or a failed flush counts as a failure, as happens on a full disk. The
        // probe file is auto-removed when prova is destroyed, and this also happens during
        // unwinding when falhar throws.
        gravou = prova.write(bloco) == bloco.size() && prova.flush();
    }
    if (!gravou)
        falhar(
            QStringLiteral("Não é possível gravar na pasta %1%2.")
                .arg(QDir::toNativeSeparators(pasta),
                     ConferenciaSaida::motivo(prova.error(), ArquivoRaw::semEspaco(prova.error(), pasta))));
}

} // namespace

QString ConferenciaSaida::pastaExistente(const QString& pasta)
{
    QFileInfo info(QDir::cleanPath(QDir(pasta).absolutePath()));
    // Climbs one level at a time until something exists. For example, with /tmp/a/b/c where only
    // /tmp exists, it checks /tmp/a/b, then /tmp/a, then /tmp. It stops at the root.
    while (!info.exists() && !info.isRoot())
        info = QFileInfo(info.absolutePath());
    // The nearest existing entry may be a file, as in relatorio.pdf/paginas where relatorio.pdf is
    // a file. Such a path could never be created, so it is refused.
    if (!info.isDir())
        falhar(
            QStringLiteral("%1 é um arquivo, não uma pasta.").arg(QDir::toNativeSeparators(info.filePath())));
    return info.absoluteFilePath();
}

void ConferenciaSaida::arquivo(const QString& caminho)
{
    const QFileInfo info(caminho);
    if (info.isDir())
        falhar(QStringLiteral("%1 é uma pasta: informe o nome do arquivo.").arg(caminho));
    if (info.exists() && !info.isWritable())
        falhar(QStringLiteral("Sem permissão para gravar o arquivo %1.").arg(caminho));
    provarGravacao(pastaExistente(info.absolutePath()));
}

void ConferenciaSaida::pastaPaginas(const QString& pasta)
{
    const QString existente = pastaExistente(pasta);
    // Pages left by an earlier job would be taken for this job's.
    const QStringList antigas =
        QDir(pasta).entryList({QStringLiteral("pagina-*.png")}, QDir::Files | QDir::Hidden, QDir::Name);
    // Only a folder that exists can hold old pages. Hidden files count, and the list is sorted by
    // name, so the message always cites the same first file plus the total count.
    if (QFileInfo(pasta).isDir() && !antigas.isEmpty()) {
        const QString quais =
            antigas.size() == 1
                ? QStringLiteral("a página %1").arg(antigas.first())
                : QStringLiteral("%1 páginas (%2 ...)").arg(antigas.size()).arg(antigas.first());
        falhar(QStringLiteral("A pasta %1 já tem %2 de outro trabalho: esvazie a pasta ou escolha outra.")
                   .arg(pasta, quais));
    }
    // The probe goes into existente because pasta itself may not exist yet.
    provarGravacao(existente);
}

void ConferenciaSaida::pasta(const QString& pasta)
{
    provarGravacao(pastaExistente(pasta));
}

void ConferenciaSaida::desfazerPastas(const QString& pasta, const QString& existente)
{
    QString atual = QDir::cleanPath(QDir(pasta).absolutePath());
    // Stops on reaching existente, on leaving it (startsWith), or on the first rmdir that fails,
    // as it does for a folder that is not empty. For example, with pasta /x/a/b and existente /x,
    // it removes /x/a/b, then /x/a, then stops at /x.
    while (atual != existente && atual.startsWith(existente) && QDir().rmdir(atual))
        atual = QFileInfo(atual).absolutePath();
}

QString ConferenciaSaida::motivo(QFileDevice::FileError erro, bool semEspaco)
{
    // A full disk is reported ahead of a permission error when both apply.
    if (semEspaco)
        return QStringLiteral(": não há espaço livre no disco");
    if (erro == QFileDevice::PermissionsError)
        return QStringLiteral(": sem permissão de gravação");
    return {};
}
