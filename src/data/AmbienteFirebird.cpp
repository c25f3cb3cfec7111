#include "data/AmbienteFirebird.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

QString s_problema;

QString erroDoSistema(int numero)
{
    return QString::fromLocal8Bit(std::strerror(numero));
}

// The home folder of the account, from the user database: the same for every process of the user,
// whatever HOME says.
QString pastaDaConta()
{
    std::vector<char> memoria(16384);
    passwd conta{};
    passwd* achada = nullptr;
    if (::getpwuid_r(::geteuid(), &conta, memoria.data(), memoria.size(), &achada) != 0 || !achada ||
        !achada->pw_dir)
        return {};
    return QFile::decodeName(achada->pw_dir);
}

// The folder, created if missing (its parents with the usual mode, itself with 0700); one that exists
// must be a real folder of this user, closed to others. Empty on success, else why not.
QString pastaPrivada(const QString& caminho)
{
    const QByteArray nome = QFile::encodeName(caminho);
    if (!QDir().mkpath(QFileInfo(caminho).path()))
        return QStringLiteral("não foi possível criar a pasta %1").arg(QFileInfo(caminho).path());
    if (::mkdir(nome.constData(), 0700) != 0 && errno != EEXIST)
        return QStringLiteral("não foi possível criar a pasta %1: %2").arg(caminho, erroDoSistema(errno));
    struct stat dados
    {
    };
    if (::lstat(nome.constData(), &dados) != 0)
        return QStringLiteral("%1: %2").arg(caminho, erroDoSistema(errno));
    if (!S_ISDIR(dados.st_mode) || dados.st_uid != ::geteuid())
        return QStringLiteral("%1 não é uma pasta do usuário").arg(caminho);
    if ((dados.st_mode & 077) != 0 && ::chmod(nome.constData(), 0700) != 0)
        return QStringLiteral("%1: %2").arg(caminho, erroDoSistema(errno));
    if (::access(nome.constData(), W_OK | X_OK) != 0)
        return QStringLiteral("%1: %2").arg(caminho, erroDoSistema(errno));
    return {};
}

// The program's folder for the engine: under the account's cache folder, or, when that cannot be used
// (an account without a writable home), in /tmp under the user id.
QString pastaDoPrograma()
{
    const QString casa = pastaDaConta();
    QString problemaCasa;
    if (!casa.isEmpty()) {
        const QString pasta = casa + QStringLiteral("/.cache/rotulim/firebird");
        problemaCasa = pastaPrivada(pasta);
        if (problemaCasa.isEmpty())
            return pasta;
    }
    const QString pasta = QStringLiteral("/tmp/rotulim-%1").arg(::geteuid());
    const QString problemaTmp = pastaPrivada(pasta);
    if (problemaTmp.isEmpty())
        return pasta;
    s_problema = problemaCasa.isEmpty() ? problemaTmp : problemaCasa + QStringLiteral("; ") + problemaTmp;
    return {};
}

// The system's root folder of the library: where the Debian package keeps it (<libdir>/firebird/<x.y>,
// the version from the library's file name) or the folder above the library's (an installation in
// one folder). Empty when neither holds a firebird.conf and an intl folder.
QString raizDoSistema(const QString& biblioteca)
{
    const QFileInfo arquivo(QFileInfo(biblioteca).canonicalFilePath());
    const QRegularExpression versao(QStringLiteral("\\.so\\.(\\d+\\.\\d+)"));
    QStringList candidatas;
    const QRegularExpressionMatch m = versao.match(arquivo.fileName());
    if (m.hasMatch())
        candidatas << arquivo.path() + QStringLiteral("/firebird/") + m.captured(1);
    candidatas << QFileInfo(arquivo.path()).path();
    for (const QString& c : candidatas)
        if (QFileInfo(c + QStringLiteral("/firebird.conf")).isFile() &&
            QFileInfo(c + QStringLiteral("/intl")).isDir())
            return QDir(c).canonicalPath();
    return {};
}

bool gravarSeDiferente(const QString& arquivo, const QByteArray& conteudo)
{
    QFile atual(arquivo);
    if (atual.open(QIODevice::ReadOnly) && atual.size() == conteudo.size() && atual.readAll() == conteudo)
        return true;
    QSaveFile novo(arquivo);
    return novo.open(QIODevice::WriteOnly) && novo.write(conteudo) == conteudo.size() && novo.commit();
}

bool ligar(const QString& alvo, const QString& ligacao)
{
    if (QFileInfo(ligacao).symLinkTarget() == alvo)
        return true;
    QFile::remove(ligacao);
    return QFile::link(alvo, ligacao) || QFileInfo(ligacao).symLinkTarget() == alvo;
}

// The system's firebird.conf with the mode that shares databases between processes.
QByteArray configuracaoCompartilhada(const QString& raizSistema)
{
    QFile sistema(raizSistema + QStringLiteral("/firebird.conf"));
    QByteArray texto = QByteArrayLiteral("# Escrito pelo Rotulim a cada início, a partir de ") +
                       QFile::encodeName(sistema.fileName()) + QByteArrayLiteral(".\n");
    if (sistema.open(QIODevice::ReadOnly))
        for (const QByteArray& linha : sistema.readAll().split('\n'))
            if (!linha.trimmed().startsWith("ServerMode"))
                texto += linha + '\n';
    texto += QByteArrayLiteral("# Vários processos do programa usam o mesmo banco local ao mesmo tempo.\n"
                               "ServerMode = SuperClassic\n");
    return texto;
}

// The root of the program's own: every entry of the system's root linked, but firebird.conf, written,
// and the character set modules, copied (the engine does not load them through a link to another
// folder).
QString montarRaiz(const QString& raiz, const QString& raizSistema)
{
    if (!QDir().mkpath(raiz + QStringLiteral("/intl")))
        return QStringLiteral("não foi possível criar a pasta %1").arg(raiz);
    const QDir sistema(raizSistema);
    for (const QFileInfo& e : sistema.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString nome = e.fileName();
        if (nome == QLatin1String("firebird.conf") || nome == QLatin1String("intl"))
            continue;
        if (!ligar(e.absoluteFilePath(), raiz + QLatin1Char('/') + nome))
            return QStringLiteral("não foi possível criar %1/%2").arg(raiz, nome);
    }
    for (const QFileInfo& e : QDir(raizSistema + QStringLiteral("/intl")).entryInfoList(QDir::Files)) {
        const QString destino = raiz + QStringLiteral("/intl/") + e.fileName();
        bool feito;
        if (e.suffix() == QLatin1String("so")) {
            QFile modulo(e.absoluteFilePath());
            feito = modulo.open(QIODevice::ReadOnly) && gravarSeDiferente(destino, modulo.readAll());
        } else {
            feito = ligar(e.absoluteFilePath(), destino);
        }
        if (!feito)
            return QStringLiteral("não foi possível criar %1").arg(destino);
    }
    if (!gravarSeDiferente(raiz + QStringLiteral("/firebird.conf"), configuracaoCompartilhada(raizSistema)))
        return QStringLiteral("não foi possível gravar %1/firebird.conf").arg(raiz);
    return {};
}

QString s_pasta; // the program's folder for the engine, once preparar() found it

} // namespace

void AmbienteFirebird::preparar()
{
    static std::once_flag umaVez;
    std::call_once(umaVez, [] {
        if (qEnvironmentVariableIsSet("FIREBIRD") && qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
            return;
        s_pasta = pastaDoPrograma();
        if (s_pasta.isEmpty() || qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
            return;
        const QString travas = s_pasta + QStringLiteral("/travas");
        s_problema = pastaPrivada(travas);
        if (s_problema.isEmpty())
            qputenv("FIREBIRD_LOCK", QFile::encodeName(travas));
    });
}

void AmbienteFirebird::prepararRaiz(const QString& biblioteca)
{
    static std::once_flag umaVez;
    std::call_once(umaVez, [&] {
        preparar();
        if (qEnvironmentVariableIsSet("FIREBIRD") || s_pasta.isEmpty())
            return;
        const QString raizSistema = raizDoSistema(biblioteca);
        if (raizSistema.isEmpty())
            return;
        const QString raiz = s_pasta + QStringLiteral("/raiz");
        const QString problemaRaiz = montarRaiz(raiz, raizSistema);
        if (problemaRaiz.isEmpty())
            qputenv("FIREBIRD", QFile::encodeName(raiz));
        else if (s_problema.isEmpty())
            s_problema = problemaRaiz;
    });
}

QString AmbienteFirebird::pastaTravas()
{
    const QString travas = qEnvironmentVariable("FIREBIRD_LOCK");
    return travas.isEmpty() ? QStringLiteral("/tmp/firebird") : travas;
}

QString AmbienteFirebird::problema()
{
    return s_problema;
}
