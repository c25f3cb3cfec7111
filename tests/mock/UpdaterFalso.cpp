/*
 * Builds a throwaway updater setup inside a temporary folder. The start-up services are pointed at
 * its programa subfolder, and their ending hook only counts requests. Tests then put a shell
 * script there under the updater's name, can make that folder unwritable, and can put a fake
 * pkexec first on PATH; argumentos() reads back what the script recorded. The destructor undoes
 * the global changes: it clears the service hooks, restores PATH, lifts the immutable flag and
 * gives back the owner's write permission, so QTemporaryDir can delete the folder afterwards.
 */
#include "UpdaterFalso.h"

#include "app/ServicosInicio.h"
#include "services/Atualizacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {
// Sets or clears the Linux immutable attribute on a directory with FS_IOC_GETFLAGS and
// FS_IOC_SETFLAGS, keeping every other attribute bit. It returns false when the folder cannot be
// opened or either ioctl fails, for example without the privilege to change that flag.
bool definirImutavel(const QString& pasta, bool imutavel)
{
    const int fd = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int atributos = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &atributos) == 0;
    if (ok) {
        atributos = imutavel ? (atributos | FS_IMMUTABLE_FL) : (atributos & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &atributos) == 0;
    }
    ::close(fd);
    return ok;
}

// Writes the body after a #!/bin/sh line and leaves the file readable, writable and executable by
// its owner only. It returns false when the file cannot be opened or its mode cannot be set.
bool escreverScript(const QString& caminho, const QByteArray& corpo)
{
    QFile script(caminho);
    if (!script.open(QIODevice::WriteOnly))
        return false;
    script.write("#!/bin/sh\n" + corpo);
    script.close();
    return script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
} // namespace

// m_pasta is declared before m_programa, so the temporary folder exists before its path is taken
// here; swapping the two fields would read an unconstructed QTemporaryDir.
UpdaterFalso::UpdaterFalso() : m_programa(m_pasta.filePath(QStringLiteral("programa")))
{
    QDir().mkpath(m_programa);
    ServicosInicio::setPastaUpdater(m_programa);
    // The ending hook only counts, so a test can check how many times the application asked to end
    // without it ending.
    ServicosInicio::setEncerrador([this] { ++m_pedidosDeFim; });
}

UpdaterFalso::~UpdaterFalso()
{
    ServicosInicio::setPastaUpdater(QString());
    ServicosInicio::setEncerrador({});
    // PATH is put back only when instalarPkexec saved it.
    if (m_trocouPath)
        qputenv("PATH", m_pathAnterior);
    // The immutable flag is lifted first, because a flagged folder also refuses mode changes.
    // Write permission is then restored so the temporary folder and its contents can be removed.
    if (m_imutavel)
        definirImutavel(m_programa, false);
    QFile::setPermissions(m_programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString UpdaterFalso::caminho() const
{
    return m_programa + QLatin1Char('/') + Atualizacao::kNomeUpdater;
}

// argumentos.txt lands in the temporary root, not in programa, so the script can still write it
// after protegerPasta has made programa unwritable.
bool UpdaterFalso::instalar()
{
    // Written to a side file and renamed, so a reader never sees half of it.
    return escreverScript(caminho(), QStringLiteral("d='%1'\n"
                                                    "printf '%s\\n' \"$@\" > \"$d/argumentos.tmp\" && "
                                                    "mv \"$d/argumentos.tmp\" \"$d/argumentos.txt\"\n")
                                         .arg(m_pasta.path())
                                         .toUtf8());
}

bool UpdaterFalso::protegerPasta()
{
    // Mode r-x for owner, group and others: no one without root privilege can add, rename or
    // remove entries.
    QFile::setPermissions(m_programa, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // A folder still writable here means permissions are not enforced, as for root. Only then is
    // the immutable flag tried, and m_imutavel records whether the destructor must clear it.
    if (QFileInfo(m_programa).isWritable())
        m_imutavel = definirImutavel(m_programa, true);
    // Success is judged by the final check, whichever of the two steps achieved it.
    return !QFileInfo(m_programa).isWritable();
}

bool UpdaterFalso::instalarPkexec(const QByteArray& corpo)
{
    const QString bin = m_pasta.filePath(QStringLiteral("bin"));
    if (!QDir().mkpath(bin) || !escreverScript(bin + QStringLiteral("/pkexec"), corpo))
        return false;
    // The original PATH is saved on the first call only. A second call therefore replaces the fake
    // directory instead of stacking it, and the destructor restores the true original.
    if (!m_trocouPath) {
        m_pathAnterior = qgetenv("PATH");
        m_trocouPath = true;
    }
    qputenv("PATH", QFile::encodeName(bin) + ':' + m_pathAnterior);
    return true;
}

QStringList UpdaterFalso::argumentos() const
{
    QFile f(m_pasta.filePath(QStringLiteral("argumentos.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Empty lines are dropped, so an empty argument would not appear. A missing file, meaning the
    // script has not run, gives an empty list.
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
