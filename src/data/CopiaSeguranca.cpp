#include "data/CopiaSeguranca.h"

#include "data/FbConnection.h"
#include "data/FbError.h"
#include "data/FbServicos.h"
#include "data/TravaBancoLocal.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// A database name split as Firebird reads it: "host:" or "host/port:" in front of the path, if any.
struct NomeBanco
{
    QString servidor; // the prefix as written, colon included; empty for a bare path or alias
    QString caminho;
    bool local = true; // no server, or the server of this machine
};

NomeBanco separar(const QString& banco)
{
    static const QRegularExpression comServidor(QStringLiteral("^([^:/\\\\]+)(/[0-9]+)?:(.+)$"));
    const QRegularExpressionMatch m = comServidor.match(banco);
    if (!m.hasMatch())
        return {QString(), banco, true};
    const QString servidor = m.captured(1).toLower();
    return {banco.left(m.capturedStart(3)), m.captured(3),
            servidor == QLatin1String("localhost") || servidor == QLatin1String("127.0.0.1")};
}

// The services manager of the server a local name points at: empty for this machine's default one, or
// "127.0.0.1/3051" for a server of this machine on a port of its own.
QString servicoLocal(const NomeBanco& nome)
{
    return nome.local && nome.servidor.contains(QLatin1Char('/')) ? nome.servidor.chopped(1) : QString();
}

QVariant valorUnico(FbConnection& conexao, const QString& sql)
{
    FbResultSet rs = conexao.query(sql);
    rs.next();
    const QVariant valor = rs.value(0);
    rs.close();
    return valor;
}

FbConnectionSettings conexaoCom(const FbConnectionSettings& servicos, const QString& banco)
{
    FbConnectionSettings settings = servicos;
    settings.database = banco;
    return settings;
}

// The database's file as the engine or the server resolves the name: an alias, a relative path and a
// path alike. A database that does not open is looked for where its name says, when that is a path.
QString arquivoDoBanco(const FbConnectionSettings& servicos, const QString& banco)
{
    try {
        FbConnection fb;
        fb.open(conexaoCom(servicos, banco));
        return valorUnico(fb, QStringLiteral("SELECT MON$DATABASE_NAME FROM MON$DATABASE"))
            .toString()
            .trimmed();
    } catch (const FbError& e) {
        const QString caminho = separar(banco).caminho;
        if (QDir::isAbsolutePath(caminho))
            return caminho;
        throw FbError(
            QStringLiteral("Não foi possível abrir o banco de dados %1 para saber em que arquivo ele "
                           "está. Nada foi restaurado.\n%2")
                .arg(banco, e.message()));
    }
}

QString aoLado(const QString& arquivo)
{
    return arquivo + QStringLiteral(".restaurando-%1").arg(::getpid());
}

// Copies that restores of this database left beside it when their program died part-way
// ("<file>.restaurando-<pid>" whose process no longer exists). A copy whose process still runs may be
// being written, and is left alone.
QStringList sobrasDeRestauracoes(const QString& alvo)
{
    const QFileInfo info(alvo);
    const QString prefixo = info.fileName() + QStringLiteral(".restaurando-");
    QStringList sobras;
    const QStringList nomes = info.dir().entryList({prefixo + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
    for (const QString& nome : nomes) {
        bool numero = false;
        const qint64 pid = nome.mid(prefixo.size()).toLongLong(&numero);
        if (!numero || pid <= 0 || pid == ::getpid())
            continue;
        if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            sobras << info.dir().filePath(nome);
    }
    return sobras;
}

// Embedded: this process is the engine, and its files are this process's.
void restaurarNoArquivo(const FbConnectionSettings& servicos, const QString& alvo, const QString& arquivo)
{
    // Not while another system user's engine has the file: the switch would leave it writing to the old one.
    const TravaBancoLocal trava(alvo);
    const QString novo = aoLado(alvo);
    QFile::remove(novo);
    for (const QString& sobra : sobrasDeRestauracoes(alvo))
        QFile::remove(sobra);
    try {
        FbServicos s(servicos);
        s.restaurar(arquivo, novo, true);
    } catch (...) {
        QFile::remove(novo);
        throw;
    }
    // Same folder, same file system: the switch is atomic.
    if (std::rename(QFile::encodeName(novo).constData(), QFile::encodeName(alvo).constData()) != 0) {
        const QString motivo = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(novo);
        throw FbError(QStringLiteral("O backup foi restaurado, mas não pôde substituir o banco %1: %2")
                          .arg(alvo, motivo));
    }
}

void apagarBanco(const FbConnectionSettings& servicos, const QString& banco)
{
    FbConnection fb;
    fb.open(conexaoCom(servicos, banco));
    fb.dropDatabase();
}

// Through a server: every file is the server's, created, replaced and deleted by it.
void restaurarPeloServidor(const FbConnectionSettings& servicos, const NomeBanco& nome, const QString& alvo,
                           const QString& arquivo)
{
    const QString prova = aoLado(alvo);
    // The services manager of this machine opens a file here by its path, one elsewhere through its server.
    const QString noServico = nome.local ? QString() : nome.servidor;
    // Leftovers of this machine's dead restores are the server's files: it drops those it can open.
    if (nome.local)
        for (const QString& sobra : sobrasDeRestauracoes(alvo))
            try {
                apagarBanco(servicos, nome.servidor + sobra);
            } catch (const FbError&) {
            }
    try {
        FbServicos(servicos, servicoLocal(nome)).restaurar(arquivo, noServico + prova, false);
        FbServicos(servicos, servicoLocal(nome)).restaurar(arquivo, noServico + alvo, true);
    } catch (...) {
        try {
            apagarBanco(servicos, nome.servidor + prova);
        } catch (const FbError&) {
            // Nothing to drop: the first restore failed before it made the database.
        }
        throw;
    }
    apagarBanco(servicos, nome.servidor + prova);
}

} // namespace

QString CopiaSeguranca::nomeSugerido(const QDateTime& agora)
{
    return QStringLiteral("backup_") + agora.toString(QStringLiteral("yyyyMMdd_HHmmss"));
}

QString CopiaSeguranca::arquivoLocal(const QString& banco)
{
    const NomeBanco nome = separar(banco);
    return nome.local ? nome.caminho : QString();
}

void CopiaSeguranca::exigirPermissao(const FbConnectionSettings& servicos, bool restauracao)
{
    if (servicos.embedded || servicos.user.compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) == 0)
        return;
    FbError erro(
        restauracao
            ? QStringLiteral("O usuário %1 não pode restaurar o banco do servidor.").arg(servicos.user)
            : QStringLiteral("O usuário %1 não pode fazer backup do banco do servidor.").arg(servicos.user));
    erro.definirExplicacao(
        restauracao
            ? QStringLiteral("A restauração do banco de dados é feita no computador do servidor: lá, como "
                             "root, rode\r\n    rotulim-db servidor restaurar ARQUIVO.fbk\r\nNada foi "
                             "alterado.")
            : QStringLiteral("O backup do banco de dados é feito no computador do servidor: lá, como root, "
                             "rode\r\n    rotulim-db servidor copiar ARQUIVO.fbk"));
    throw erro;
}

void CopiaSeguranca::fazerBackup(const FbConnectionSettings& servicos, const QString& banco,
                                 const QString& arquivo)
{
    exigirPermissao(servicos, false);
    FbServicos s(servicos, servicoLocal(separar(banco)));
    const QString local = arquivoLocal(banco);
    s.backup(local.isEmpty() ? banco : local, arquivo);
}

void CopiaSeguranca::restaurar(const FbConnectionSettings& servicos, const QString& banco,
                               const QString& arquivo)
{
    exigirPermissao(servicos, true);
    const QString alvo = arquivoDoBanco(servicos, banco);
    if (servicos.embedded)
        restaurarNoArquivo(servicos, alvo, arquivo);
    else
        restaurarPeloServidor(servicos, separar(banco), alvo, arquivo);
}

QDateTime CopiaSeguranca::criacao(FbConnection& conexao)
{
    return valorUnico(conexao, QStringLiteral("SELECT MON$CREATION_DATE FROM MON$DATABASE")).toDateTime();
}
