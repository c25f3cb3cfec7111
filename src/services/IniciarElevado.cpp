#include "services/IniciarElevado.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

const char kPkexec[] = "pkexec";
constexpr int kIntervaloMs = 50;

// The command name the system keeps for a process (the second field of /proc/<pid>/stat, readable for
// any process): the file name of the program it runs, so it changes when pkexec execs the program.
QByteArray nomeDoProcesso(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray linha = stat.readAll();
    const qsizetype inicio = linha.indexOf('(');
    const qsizetype fim = linha.lastIndexOf(')');
    return inicio >= 0 && fim > inicio ? linha.mid(inicio + 1, fim - inicio - 1) : QByteArray();
}

// Whether the outcome is known yet, and if so which.
bool decidido(pid_t pid, ResultadoElevacao& resultado)
{
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
        // Ended before it was seen running the program: its own status tells.
        resultado.codigo = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        resultado.iniciado = resultado.codigo == 0;
        return true;
    }
    const QByteArray nome = nomeDoProcesso(pid);
    if (!nome.isEmpty() && nome != kPkexec) {
        resultado.iniciado = true;
        return true;
    }
    return false;
}

} // namespace

ResultadoElevacao IniciarElevado(const QString& programa, const QStringList& argumentos, const QString& pasta)
{
    std::vector<QByteArray> partes{QByteArray(kPkexec), QFile::encodeName(programa)};
    for (const QString& a : argumentos)
        partes.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& p : partes)
        argv.push_back(p.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addchdir_np(&acoes, QFile::encodeName(pasta).constData());
    pid_t pid = 0;
    const int erro = posix_spawnp(&pid, kPkexec, &acoes, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    ResultadoElevacao resultado;
    if (erro != 0) {
        resultado.codigo = 127; // as a shell reports a command it cannot run
        return resultado;
    }

    if (decidido(pid, resultado))
        return resultado;
    QEventLoop espera;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, &espera, [&] {
        if (decidido(pid, resultado))
            espera.quit();
    });
    vigia.start(kIntervaloMs);
    espera.exec(QEventLoop::ExcludeUserInputEvents);
    return resultado;
}
