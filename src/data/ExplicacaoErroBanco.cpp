#include "data/ExplicacaoErroBanco.h"

#include "data/AmbienteFirebird.h"
#include "data/FbConnectionSettings.h"
#include "data/FbError.h"

#include <QDir>
#include <cerrno>
#include <ibase.h>

namespace {

const QString kConfira = QStringLiteral("Confira a chave PATH_BASE do arquivo rotulim.ini");

// "servidor/porta:caminho" or "servidor:caminho": the server part; empty for a plain path.
QString servidorDe(const QString& banco)
{
    const int doisPontos = banco.indexOf(QLatin1Char(':'));
    return doisPontos > 0 && !banco.startsWith(QLatin1Char('/')) ? banco.left(doisPontos) : QString();
}

bool servidorInacessivel(const FbError& e)
{
    return e.hasCode(isc_network_error) || e.hasCode(isc_net_connect_err) || e.hasCode(isc_connect_reject) ||
           e.hasCode(isc_net_event_connect_timeout);
}

// The engine could not use its lock folder (it names the folder, with a slash at the end).
bool falhaNaPastaDeTravas(const FbError& e)
{
    if (!e.hasCode(isc_sys_request))
        return false;
    const QString travas = QDir::cleanPath(AmbienteFirebird::pastaTravas());
    return e.message().contains(travas + QLatin1Char('/')) || e.message().endsWith(travas);
}

} // namespace

QString ExplicacaoErroBanco::geral(const FbError& e)
{
    if (e.osError() == ENOSPC || e.osError() == EDQUOT)
        return QStringLiteral(
            "Não há espaço livre no disco do banco de dados: a operação não foi concluída e "
            "nada dela foi gravado. Libere espaço no disco e tente de novo.");
    return {};
}

QString ExplicacaoErroBanco::aoAbrir(const FbError& e, const FbConnectionSettings& s)
{
    if (!e.explicacao().isEmpty()) // the program found out itself what is wrong
        return e.explicacao();
    const QString banco = s.database;
    if (!s.embedded && servidorInacessivel(e))
        return QStringLiteral("Não foi possível conectar ao servidor do banco de dados %1: ele não respondeu "
                              "ou recusou a conexão. Confira se o servidor Firebird está ligado e acessível "
                              "pela rede, e o endereço na chave PATH_BASE do arquivo rotulim.ini.")
            .arg(servidorDe(banco).isEmpty() ? banco : servidorDe(banco));
    if (!s.embedded && (e.hasCode(isc_wirecrypt_incompatible) || e.hasCode(isc_miss_wirecrypt)))
        return QStringLiteral(
                   "O servidor do banco de dados %1 aceita conexões sem criptografia, e o Rotulim não "
                   "envia a senha nem os dados do banco sem ela: a conexão foi recusada. No "
                   "servidor, rode como root \"rotulim-db servidor preparar\" (ele exige a "
                   "criptografia no firebird.conf) e reinicie o Firebird.")
            .arg(servidorDe(banco).isEmpty() ? banco : servidorDe(banco));
    // No login method in common: the server offers only the old one, which cannot encrypt the wire.
    if (!s.embedded && e.hasCode(isc_login_error))
        return QStringLiteral("O servidor do banco de dados %1 não oferece a autenticação Srp, a única com que o "
                              "Rotulim se conecta (a antiga não protege a senha nem os dados na rede): a conexão "
                              "foi recusada. No servidor, rode como root \"rotulim-db servidor preparar\" (ele "
                              "exige a autenticação Srp no firebird.conf) e reinicie o Firebird.")
            .arg(servidorDe(banco).isEmpty() ? banco : servidorDe(banco));
    if (e.hasCode(isc_login))
        return QStringLiteral("O banco de dados %1 recusou o usuário e a senha. Confira a senha do banco no "
                              "arquivo credentials.ini.")
            .arg(banco);
    if (e.hasCode(isc_already_opened))
        return QStringLiteral(
                   "O banco de dados %1 está aberto por um programa que não permite usá-lo ao mesmo "
                   "tempo: um servidor Firebird, uma versão anterior do Rotulim ou o Rotulim de "
                   "outro usuário do sistema. Feche esse programa; se um servidor Firebird usa este "
                   "banco, configure o Rotulim para usá-lo pelo servidor (CONEXAO=Servidor no "
                   "arquivo rotulim.ini).")
            .arg(banco);
    if (falhaNaPastaDeTravas(e)) {
        QString texto = QStringLiteral("O Firebird não pôde usar a sua pasta de travas %1. Dê ao usuário do "
                                       "sistema permissão de escrita nessa pasta ou indique outra pasta na "
                                       "variável de ambiente FIREBIRD_LOCK.")
                            .arg(QDir::cleanPath(AmbienteFirebird::pastaTravas()));
        if (!AmbienteFirebird::problema().isEmpty())
            texto += QStringLiteral(" A pasta própria do Rotulim não pôde ser preparada: %1.")
                         .arg(AmbienteFirebird::problema());
        return texto;
    }
    if (e.osError() == ENOENT)
        return QStringLiteral(
                   "O banco de dados %1 não foi encontrado. %2 ou restaure uma cópia de segurança.")
            .arg(banco, kConfira);
    if (e.osError() == EISDIR)
        return QStringLiteral("%1 é uma pasta, não um arquivo de banco de dados. %2.").arg(banco, kConfira);
    if (e.osError() == EACCES || e.osError() == EPERM || e.osError() == EROFS || e.hasCode(isc_sys_request))
        return QStringLiteral("Sem permissão para abrir o banco de dados %1. Dê ao usuário do sistema "
                              "permissão de leitura e escrita no arquivo e na sua pasta.")
            .arg(banco);
    if (e.hasCode(isc_bad_db_format))
        return QStringLiteral("O arquivo %1 não é um banco de dados do Firebird: é outro tipo de arquivo ou "
                              "está danificado. %2 ou restaure uma cópia de segurança.")
            .arg(banco, kConfira);
    if (e.hasCode(isc_db_corrupt) || (e.hasCode(isc_io_error) && e.hasCode(isc_io_read_err)) ||
        (e.hasCode(isc_io_error) && e.hasCode(isc_random)))
        return QStringLiteral("O banco de dados %1 está danificado ou incompleto (o arquivo é menor do que "
                              "deveria ou não pôde ser lido). Restaure a última cópia de segurança.")
            .arg(banco);
    return geral(e);
}

QString ExplicacaoErroBanco::aoLer(const FbError& e, const QString& banco)
{
    if (e.hasCode(isc_dsql_relation_err) || e.hasCode(isc_dsql_table_not_found) ||
        e.hasCode(isc_dyn_table_not_found))
        return QStringLiteral(
                   "O banco de dados %1 não tem as tabelas do Rotulim: não é um banco deste sistema "
                   "ou está incompleto. %2 ou restaure uma cópia de segurança.")
            .arg(banco, kConfira);
    return geral(e);
}
