/*
 * Makes a copy of the shop's database on this computer. It checks the destination, then asks the
 * server, as SYSDBA, where the database file really is, and requires that path to exist here. The
 * server's backup service writes the copy under a temporary name beside the database, and the copy
 * is then moved to ARQUIVO and made readable only by its owner. Every failure removes the
 * temporary file and ends in a std::runtime_error whose message is meant for the user.
 */
#include "CopiaServidor.h"

#include "RecusaSysdba.h"
#include "data/FbConnection.h"
#include "data/FbError.h"
#include "data/FbServicos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace {

std::runtime_error erro(const QString& texto)
{
    return std::runtime_error(texto.toStdString());
}

} // namespace

void CopiaServidor::executar(const OpcoesServidor& o, QTextStream& saida)
{
    // An existing file is refused rather than overwritten.
    const QFileInfo destino(o.arquivo);
    if (destino.exists())
        throw erro(
            QStringLiteral("o arquivo %1 já existe; escolha outro nome").arg(destino.absoluteFilePath()));
    if (!destino.absoluteDir().exists())
        throw erro(QStringLiteral("a pasta %1 não existe").arg(destino.absolutePath()));

    QString banco;
    try {
        FbConnection fb;
        fb.open(o.conexaoSysdba());
        // MON$DATABASE_NAME gives the file path as the server itself sees it, which need not match
        // the text in o.banco.
        FbResultSet rs = fb.query(QStringLiteral("SELECT MON$DATABASE_NAME FROM MON$DATABASE"));
        rs.next();
        banco = rs.value(0).toString().trimmed();
        rs.close();
        fb.close();
    } catch (FbError& e) {
        RecusaSysdba::explicar(e, o.arquivoSenha, o.servidor);
        throw erro(QStringLiteral("não foi possível abrir o banco %1 no servidor %2.\n%3")
                       .arg(o.banco, o.servidor, e.textoParaUsuario()));
    }
    // This test runs on this computer, so a database that is only on another machine stops here.
    if (!QFileInfo::exists(banco))
        throw erro(QStringLiteral("o banco %1 não está neste computador: rode o comando no computador do "
                                  "servidor")
                       .arg(banco));

    // The process ID keeps two runs from sharing a temporary name, e.g.
    // "rotulim.fdb.copiando.4242" beside the database.
    const QString temporario = banco + QStringLiteral(".copiando.%1").arg(::getpid());
    FbConnectionSettings servicos = o.conexaoSysdba();
    // The backup goes through the server rather than through one database, so the database part of
    // the settings is cleared.
    servicos.database.clear();
    try {
        FbServicos(servicos, o.servidor).backup(banco, temporario);
    } catch (const FbError& e) {
        // A failed backup may leave a partial file behind.
        QFile::remove(temporario);
        throw erro(QStringLiteral("o backup de %1 falhou.\n%2").arg(banco, e.textoParaUsuario()));
    }
    // A rename when both are on the same file system; else a copy.
    if (!QFile::rename(temporario, destino.absoluteFilePath())) {
        QFile::remove(temporario);
        throw erro(QStringLiteral("não foi possível gravar o backup em %1").arg(destino.absoluteFilePath()));
    }
    // Whoever ran the command owns the backup, and only they read it.
    const QByteArray caminho = QFile::encodeName(destino.absoluteFilePath());
    if (::chown(caminho.constData(), ::getuid(), ::getgid()) != 0) {
        // Not root: the file is already this user's.
    }
    // Mode 0600.
    QFile::setPermissions(destino.absoluteFilePath(), QFile::ReadOwner | QFile::WriteOwner);
    saida << "Backup de " << banco << " gravado em " << destino.absoluteFilePath() << Qt::endl;
}
