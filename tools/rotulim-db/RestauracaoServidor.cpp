/*
 * Replaces the shop's database on the server with one restored from a backup, and leaves the live
 * file untouched until the restored copy has been checked. executar first reads, as SYSDBA, the
 * database's real path, who is attached and the shop user's rights. It then copies the backup
 * beside the database, restores it into a new file through FbServicos, verifies that file, shuts
 * the old database down, swaps the files by rename and checks that the name now opens the restored
 * database. Every failure after the shutdown renames the files back and brings the database online
 * again. Sobras deletes the temporary files on any exit.
 */
#include "RestauracaoServidor.h"

#include "ConexoesAbertas.h"
#include "PermissoesUsuario.h"
#include "RecusaSysdba.h"
#include "data/FbConnection.h"
#include "data/FbError.h"
#include "data/FbServicos.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// It returns rather than throws, so callers write throw erro(...).
std::runtime_error erro(const QString& texto)
{
    return std::runtime_error(texto.toStdString());
}

QString textoDe(const FbError& e)
{
    return e.textoParaUsuario();
}

QVariant valorUnico(FbConnection& banco, const QString& sql)
{
    FbResultSet rs = banco.query(sql);
    // With no row the result is an empty QVariant, which converts to 0 or to an invalid date.
    const QVariant v = rs.next() ? rs.value(0) : QVariant();
    rs.close();
    return v;
}

// "restoring data for table ETQ" then "   3 records restored": the rows the restore wrote per table.
QMap<QString, qint64> linhasRestauradas(const QStringList& saida)
{
    static const QRegularExpression tabela(QStringLiteral("restoring data for table (\\S+)"));
    static const QRegularExpression linhas(QStringLiteral("(\\d+) records? restored"));
    QMap<QString, qint64> contagens;
    // atual is the table whose count line is awaited. A count with no table before it is ignored,
    // and a table with no count keeps 0.
    QString atual;
    for (const QString& l : saida) {
        const QRegularExpressionMatch t = tabela.match(l);
        if (t.hasMatch()) {
            atual = t.captured(1);
            contagens[atual] = 0;
            continue;
        }
        const QRegularExpressionMatch n = linhas.match(l);
        if (n.hasMatch() && !atual.isEmpty()) {
            // "restoring data for table ETQ" followed by "   3 records restored" gives ETQ = 3.
            // Clearing atual keeps a later stray count from overwriting it.
            contagens[atual] = n.captured(1).toLongLong();
            atual.clear();
        }
    }
    return contagens;
}

bool renomear(const QString& de, const QString& para, QString* motivo = nullptr)
{
    // On POSIX, rename replaces an existing target within one file system.
    if (std::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) == 0)
        return true;
    if (motivo)
        *motivo = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

// The backup, copied beside the database for the server's user to read (the file given may be where
// only root reads).
void copiarParaOServidor(const QString& backup, const QString& copia, const QString& banco)
{
    // Any leftover copy is removed first, because QFile::copy does not overwrite an existing file.
    QFile::remove(copia);
    if (!QFile::copy(backup, copia))
        throw erro(QStringLiteral("não foi possível copiar o backup %1 para %2").arg(backup, copia));
    struct stat dono
    {
    };
    // The copy gets the database file's owner and group, with mode 0640.
    if (::stat(QFile::encodeName(banco).constData(), &dono) == 0) {
        const QByteArray c = QFile::encodeName(copia);
        if (::chown(c.constData(), dono.st_uid, dono.st_gid) != 0 || ::chmod(c.constData(), 0640) != 0) {
            // Not root: the file stays as it was copied, and the server says if it cannot read it.
        }
    }
}

struct Verificacao
{
    // criacao is the restored database's creation time, used after the swap to recognize it at the
    // live name.
    QDateTime criacao;
    QMap<QString, qint64> contagens;
    QStringList permissoesDadas;
};

// The restored database opens, holds the rows the restore wrote and the configuration row, and the
// shop's user gets back the rights it had.
Verificacao verificar(const OpcoesServidor& o, const QString& novo, const QMap<QString, qint64>& esperado,
                      const QStringList& permissoes)
{
    Verificacao v;
    FbConnection fb;
    // This opens the new file by its own path, not the live database.
    fb.open(o.conexaoSysdba(novo));
    v.criacao = valorUnico(fb, QStringLiteral("SELECT MON$CREATION_DATE FROM MON$DATABASE")).toDateTime();
    // Each table the restore reported must hold exactly that many rows; ETQ restored with 3 but
    // counted as 2 is an error.
    for (auto it = esperado.begin(); it != esperado.end(); ++it) {
        const qint64 n =
            valorUnico(fb, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(it.key())).toLongLong();
        if (n != it.value())
            throw erro(QStringLiteral("o banco restaurado tem %1 linhas na tabela %2, e a restauração "
                                      "escreveu %3")
                           .arg(n)
                           .arg(it.key())
                           .arg(it.value()));
        v.contagens[it.key()] = n;
    }
    // Both the TBLCONFIG table and its row with ID 1 must exist.
    if (valorUnico(fb, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = "
                                      "'TBLCONFIG'"))
                .toInt() != 1 ||
        valorUnico(fb, QStringLiteral("SELECT COUNT(*) FROM TBLCONFIG WHERE ID = 1")).toInt() != 1)
        throw erro(QStringLiteral("o backup não tem a linha de configuração (TBLCONFIG, ID 1): não é um "
                                  "banco do Rotulim"));
    // Rights missing in the new file are granted now, before it replaces the old database.
    v.permissoesDadas = PermissoesUsuario::completar(fb, o.usuario, permissoes);
    fb.close();
    return v;
}

// Removes the files this restore made beside the database unless they were put in place.
struct Sobras
{
    // Every path listed is removed on destruction, so taking an entry out keeps that file.
    QStringList arquivos;
    ~Sobras()
    {
        for (const QString& a : arquivos)
            QFile::remove(a);
    }
};

} // namespace

void RestauracaoServidor::executar(const OpcoesServidor& o, QTextStream& saida)
{
    const QFileInfo infoBackup(o.arquivo);
    if (!infoBackup.isFile())
        throw erro(QStringLiteral("o arquivo de backup %1 não existe").arg(o.arquivo));
    const QString backup = infoBackup.absoluteFilePath();

    // The database as the server resolves its name, who is on it, and the rights of the shop's user.
    QString alvo;
    QStringList permissoes;
    {
        FbConnection fb;
        try {
            fb.open(o.conexaoSysdba());
        } catch (FbError& e) {
            RecusaSysdba::explicar(e, o.arquivoSenha, o.servidor);
            throw erro(QStringLiteral("não foi possível abrir o banco %1 no servidor %2. Nada foi "
                                      "restaurado.\n%3")
                           .arg(o.banco, o.servidor, textoDe(e)));
        }
        // The path the server actually opened drives every file operation below.
        alvo =
            valorUnico(fb, QStringLiteral("SELECT MON$DATABASE_NAME FROM MON$DATABASE")).toString().trimmed();
        const QStringList outros = ConexoesAbertas::listar(fb);
        // Attached connections stop the restore unless forcar is set.
        if (!outros.isEmpty() && !o.forcar)
            throw erro(ConexoesAbertas::recusa(outros));
        permissoes = PermissoesUsuario::ler(fb, o.usuario);
        fb.close();
    }
    // Files are renamed locally, so that path has to exist on this computer.
    if (!QFileInfo::exists(alvo))
        throw erro(QStringLiteral("o banco %1 não está neste computador: rode o comando no computador do "
                                  "servidor. Nada foi restaurado.")
                       .arg(alvo));

    // The process id keeps the temporary names of two runs apart.
    const QString marca = QStringLiteral(".%1").arg(::getpid());
    const QString copia = alvo + QStringLiteral(".backup") + marca;
    const QString novo = alvo + QStringLiteral(".restaurando") + marca;
    Sobras sobras;
    // Both names are registered before the files exist, so any throw below removes them.
    sobras.arquivos << copia << novo;

    copiarParaOServidor(backup, copia, alvo);
    FbConnectionSettings servicos = o.conexaoSysdba();
    // The services connection needs no database name.
    servicos.database.clear();
    QStringList linhas;
    try {
        linhas = FbServicos(servicos, o.servidor).restaurar(copia, novo, false);
    } catch (const FbError& e) {
        throw erro(QStringLiteral("a restauração de %1 falhou; o banco %2 não foi alterado.\n%3")
                       .arg(backup, alvo, textoDe(e)));
    }
    Verificacao v;
    try {
        // The expected counts come from the restore's own output.
        v = verificar(o, novo, linhasRestauradas(linhas), permissoes);
    } catch (const FbError& e) {
        throw erro(QStringLiteral("o banco restaurado de %1 não passou na verificação; o banco %2 não foi "
                                  "alterado.\n%3")
                       .arg(backup, alvo, textoDe(e)));
    } catch (const std::runtime_error& e) {
        throw erro(
            QStringLiteral("%1; o banco %2 não foi alterado.").arg(QString::fromStdString(e.what()), alvo));
    }
    // The copy is no longer needed once the restored file has passed its checks.
    QFile::remove(copia);

    // The server closes the database and lets nobody in until it is online again; without --forcar it
    // refuses while someone is attached (a computer that connected since the check above).
    try {
        // From here on the live database is shut down, so each failure path below calls religar.
        FbServicos(servicos, o.servidor).desligar(alvo, o.forcar);
    } catch (const FbError& e) {
        QStringList outros;
        try {
            FbConnection fb;
            fb.open(o.conexaoSysdba());
            outros = ConexoesAbertas::listar(fb);
        } catch (const FbError&) {
        }
        // When someone is attached, the refusal lists them in place of the server's text. If
        // listing fails, the generic message is used.
        throw erro(outros.isEmpty()
                       ? QStringLiteral("o servidor não fechou o banco %1 para substituí-lo; ele "
                                        "não foi alterado.\n%2")
                             .arg(alvo, textoDe(e))
                       : ConexoesAbertas::recusa(outros));
    }
    // A failure to bring a database online is only a warning, so it never replaces the error being
    // thrown.
    auto religar = [&](const QString& banco) {
        try {
            FbServicos(servicos, o.servidor).religar(banco);
        } catch (const FbError& e) {
            saida << "Aviso: o banco " << banco << " ficou desligado no servidor: " << textoDe(e) << Qt::endl;
        }
    };

    // A rename replaces what is at its target: a name no earlier restore left.
    const QString nomeAnterior = alvo + QStringLiteral(".anterior-") +
                                 QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString anterior = nomeAnterior;
    // If alvo.anterior-<stamp> already exists, "-2", "-3" and so on are tried until a name is
    // free.
    for (int n = 2; QFileInfo::exists(anterior); ++n)
        anterior = nomeAnterior + QStringLiteral("-%1").arg(n);
    QString motivo;
    if (!renomear(alvo, anterior, &motivo)) {
        religar(alvo);
        throw erro(QStringLiteral("não foi possível renomear o banco %1 para %2: %3. Ele não foi alterado.")
                       .arg(alvo, anterior, motivo));
    }
    if (!renomear(novo, alvo, &motivo)) {
        // When the second rename fails, the old file is moved back before being brought online.
        renomear(anterior, alvo);
        religar(alvo);
        throw erro(QStringLiteral("não foi possível pôr o banco restaurado no lugar de %1: %2. O banco "
                                  "anterior voltou ao lugar.")
                       .arg(alvo, motivo));
    }
    // The restored file is now the database, so Sobras must not delete it.
    sobras.arquivos.removeAll(novo);

    // What opens at the database's name now is the restored database.
    QString falha;
    try {
        FbConnection fb;
        fb.open(o.conexaoSysdba());
        // Matching creation times confirm that the file at the name is the restored one.
        if (valorUnico(fb, QStringLiteral("SELECT MON$CREATION_DATE FROM MON$DATABASE")).toDateTime() !=
            v.criacao)
            falha = QStringLiteral("outro banco abriu no lugar do restaurado");
        fb.close();
    } catch (const FbError& e) {
        falha = textoDe(e);
    }
    if (!falha.isEmpty()) {
        // The restored file goes back to its temporary name and to Sobras, and the old file
        // returns to its place.
        renomear(alvo, novo);
        sobras.arquivos << novo;
        renomear(anterior, alvo);
        religar(alvo);
        throw erro(QStringLiteral("o banco restaurado não abriu no lugar de %1 (%2). O banco anterior voltou "
                                  "ao lugar.")
                       .arg(alvo, falha));
    }
    // The old database is brought online under its new name rather than left shut down.
    religar(anterior);

    saida << "Backup restaurado em " << alvo << ":" << Qt::endl;
    // QMap iterates by key, so the tables are listed in name order.
    for (auto it = v.contagens.begin(); it != v.contagens.end(); ++it)
        saida << "  " << it.key() << ": " << it.value() << " linhas" << Qt::endl;
    for (const QString& p : v.permissoesDadas)
        saida << "Permissão devolvida ao usuário " << o.usuario << ": " << p << Qt::endl;
    saida << "O banco anterior ficou em " << anterior << " (apague-o quando não precisar mais dele)."
          << Qt::endl;
}
