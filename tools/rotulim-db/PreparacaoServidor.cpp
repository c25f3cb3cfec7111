/*
 * Sets up the shop's Firebird server as SYSDBA. preparar edits firebird.conf, opens or creates the
 * database, grants the shop user its rights, gives the user a fresh random password and writes the
 * connection lines to an output file. atualizar only upgrades the schema and grants the rights
 * again. Both use comoSysdba for the connection settings, abrir to tell a missing database from
 * other failures, and concederDireitos, which revokes everything before granting. In preparar the
 * order of steps matters: the output file is prepared before any change, the rights are granted
 * before the password, and the file is put in place only after the password is set.
 */
#include "PreparacaoServidor.h"

#include "ArquivoDoRoot.h"
#include "ArquivoSenha.h"
#include "ConfFirebird.h"
#include "RecusaSysdba.h"
#include "data/AtualizadorBanco.h"
#include "data/CriadorBanco.h"
#include "data/FbConnection.h"
#include "data/FbError.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <ibase.h>
#include <stdexcept>

namespace {

[[noreturn]] void falhar(const QString& texto)
{
    // Failures meant for the user leave as std::runtime_error, with the Portuguese text as the
    // message.
    throw std::runtime_error(texto.toStdString());
}

FbConnectionSettings comoSysdba(const PreparacaoServidor::Opcoes& o)
{
    FbConnectionSettings s;
    s.libraryFile = QStringLiteral("libfbclient.so.2");
    s.database = o.servidor + QLatin1Char(':') + o.banco;
    s.user = QStringLiteral("SYSDBA");
    // The SYSDBA password comes from the file named in the options.
    s.password = ArquivoSenha::ler(o.arquivoSenhaSysdba).senha;
    s.embedded = false;
    return s;
}

// Opens the shop's database as SYSDBA; false when there is no such file on the server.
bool abrir(FbConnection& conexao, const FbConnectionSettings& s, const PreparacaoServidor::Opcoes& o)
{
    try {
        conexao.open(s);
        return true;
    } catch (FbError& e) {
        // A refused SYSDBA login is rethrown with its explanation set, before the checks below can
        // mistake it for a missing file.
        if (RecusaSysdba::explicar(e, o.arquivoSenhaSysdba, o.servidor))
            throw;
        // Through a server the system's error comes as text.
        if (e.osError() == ENOENT || e.message().contains(QLatin1String("No such file or directory")))
            return false;
        // A wire-encryption mismatch is reported as the server still running with its old
        // settings. The text asks the user to restart it so it reads the edited firebird.conf.
        if (e.hasCode(isc_wirecrypt_incompatible) || e.hasCode(isc_miss_wirecrypt))
            falhar(
                QStringLiteral("o servidor ainda aceita conexões sem criptografia: reinicie o Firebird para "
                               "que ele leia %1 (systemctl restart firebird3.0) e rode o comando de novo")
                    .arg(o.firebirdConf));
        // Any other error propagates unchanged.
        throw;
    }
}

bool usuarioExiste(FbConnection& conexao, const QString& usuario)
{
    // Only users of the Srp plugin count, because that is the plugin preparar creates the user
    // with.
    FbResultSet rs = conexao.query(
        QStringLiteral("SELECT 1 FROM SEC$USERS WHERE SEC$USER_NAME = ? AND SEC$PLUGIN = 'Srp'"), {usuario});
    const bool existe = rs.next();
    // The cursor is closed before the same connection runs other statements.
    rs.close();
    return existe;
}

QString aspas(const QString& identificador)
{
    return QLatin1Char('"') + QString(identificador).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// Exactly what the program does: records are read, written and deleted in the window; numbers and the
// configuration row are read and written; both generators are advanced; any procedure of the schema is
// called. Whatever the user held before in this database is taken back first.
QStringList concederDireitos(FbConnection& conexao, const QString& usuario)
{
    // Each entry is a template with %1 for the user name, filled in below. The REVOKE comes first
    // so that rights left from earlier runs are removed. It stays at index 0 of the returned list,
    // which relatarDireitos skips.
    QStringList instrucoes = {
        QStringLiteral("REVOKE ALL ON ALL FROM USER %1"),
        QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ETQ TO USER %1"),
        QStringLiteral("GRANT SELECT, INSERT, UPDATE ON COD_BARRAS TO USER %1"),
        QStringLiteral("GRANT SELECT, INSERT, UPDATE ON TBLCONFIG TO USER %1"),
        QStringLiteral("GRANT USAGE ON SEQUENCE GEN_ETQ TO USER %1"),
        QStringLiteral("GRANT USAGE ON SEQUENCE GEN_CODBARRAS TO USER %1"),
    };
    // Only user procedures are selected (system flag 0 or null). They are ordered by name so the
    // report stays stable from run to run.
    FbResultSet rs = conexao.query(QStringLiteral("SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES "
                                                  "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"));
    // The procedure name is quoted now and "%1" is put back as the argument, so the user name
    // fills it in the loop below like every other template.
    while (rs.next())
        instrucoes << QStringLiteral("GRANT EXECUTE ON PROCEDURE %1 TO USER %2")
                          .arg(aspas(rs.value(0).toString()), QStringLiteral("%1"));
    rs.close();
    QStringList feitas;
    // feitas records the SQL actually executed, with the user name filled in.
    for (const QString& modelo : instrucoes) {
        const QString sql = modelo.arg(usuario);
        conexao.execute(sql);
        feitas << sql;
    }
    return feitas;
}

void atualizarEsquema(FbConnection& conexao, QTextStream& saida)
{
    const QStringList feitas = AtualizadorBanco::AtualizarBancoIfNeeded(conexao);
    // An empty list from the upgrader means nothing needed changing.
    if (feitas.isEmpty())
        saida << "Estrutura do banco: já está atualizada." << Qt::endl;
    for (const QString& sql : feitas)
        saida << "Estrutura do banco atualizada: " << sql.trimmed() << Qt::endl;
}

void relatarDireitos(const QStringList& feitas, const QString& usuario, QTextStream& saida)
{
    saida << "Direitos do usuário " << usuario
          << " neste banco (nenhum outro, nem em outros bancos):" << Qt::endl;
    // mid(1) skips the leading REVOKE, so only the grants are listed.
    for (const QString& sql : feitas.mid(1))
        saida << "  " << sql << Qt::endl;
}

QString senhaAleatoria()
{
    // Five 32-bit words from the system generator, hex-encoded, give 160 bits as 40 lowercase hex
    // digits. The result never contains a quote.
    quint32 palavras[5];
    QRandomGenerator::system()->fillRange(palavras);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(palavras), sizeof palavras).toHex());
}

bool loopback(const QString& endereco)
{
    const QString host = endereco.section(QLatin1Char('/'), 0, 0);
    return host == QLatin1String("localhost") || host.startsWith(QLatin1String("127.")) ||
           host == QLatin1String("::1");
}

} // namespace

QString PreparacaoServidor::nomeDoUsuario(const QString& nome)
{
    // The name must start with a letter, followed by up to 30 letters, digits or underscores, for
    // at most 31 ASCII characters. Nothing in it needs quoting.
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,30}$"));
    if (!identificador.match(nome).hasMatch())
        falhar(
            QStringLiteral("nome de usuário inválido: %1 (use letras sem acento, algarismos e _, começando "
                           "por uma letra, até 31 caracteres)")
                .arg(nome));
    // Folding to upper case makes "rotulim" and "ROTULIM" the same user. The SYSDBA check comes
    // after the fold, so "sysdba" is refused too.
    const QString maiusculo = nome.toUpper();
    if (maiusculo == QLatin1String("SYSDBA"))
        falhar(QStringLiteral("o usuário da loja não pode ser o SYSDBA"));
    return maiusculo;
}

void PreparacaoServidor::preparar(const Opcoes& o, QTextStream& saida)
{
    const QString usuario = nomeDoUsuario(o.usuario);
    const FbConnectionSettings sysdba = comoSysdba(o);
    const QString arquivoSaida =
        o.saida.isEmpty() ? QDir::homePath() + QStringLiteral("/rotulim-servidor.txt") : o.saida;
    // The address written for the other computers falls back to the address this computer uses.
    const QString endereco = o.endereco.isEmpty() ? o.servidor : o.endereco;
    // Before anything changes: the user's new password must have a place to go.
    ArquivoDoRoot arquivo(arquivoSaida);

    // firebird.conf is edited before connecting. The reported changes take effect only after a
    // restart.
    const ConfFirebird::Ajuste ajuste = ConfFirebird::exigirCifraESrp(o.firebirdConf);
    if (ajuste.mudancas.isEmpty()) {
        saida << o.firebirdConf << ": já exige criptografia na rede e autenticação Srp." << Qt::endl;
    } else {
        saida << o.firebirdConf << " mudado (cópia do anterior em " << ajuste.copia << "):" << Qt::endl;
        for (const QString& m : ajuste.mudancas)
            saida << "  " << m << Qt::endl;
        saida << "REINICIE o servidor Firebird para valer (systemctl restart firebird3.0)." << Qt::endl;
    }

    FbConnection conexao;
    // An existing database is kept and upgraded. Only when abrir reports no such file is it
    // created and then opened with the same settings.
    if (abrir(conexao, sysdba, o)) {
        saida << "O banco " << sysdba.database << " já existe: não foi recriado nem apagado." << Qt::endl;
        atualizarEsquema(conexao, saida);
    } else {
        CriadorBanco::criar(sysdba);
        conexao.open(sysdba);
        saida << "Banco criado pelo servidor: " << sysdba.database
              << " (tabelas, geradores e a linha de configuração)" << Qt::endl;
    }

    // This is what each client puts in PATH_BASE: the address other computers use, joined to the
    // database path by ':'.
    const QString pathBase = endereco + QLatin1Char(':') + o.banco;
    // The password file is named by its bare file name, because each computer works from its own
    // copy of it.
    const QString comando = QStringLiteral("rotulim-db configurar --servidor %1 --banco %2 --usuario %3 "
                                           "--senha-arquivo %4")
                                .arg(endereco, o.banco, usuario, QFileInfo(arquivoSaida).fileName());
    // Builds one text for both the file and the screen. Only the password line differs: the real
    // password, or a note saying where it is.
    auto linhas = [&](const QString& senhaMostrada) {
        QString texto;
        QTextStream t(&texto);
        t << "# Rotulim: banco " << o.banco << " no servidor " << endereco << ", usuário " << usuario
          << Qt::endl
          << "# rotulim.ini de cada computador, seção [ROTULIM]:" << Qt::endl
          << "PATH_BASE=" << pathBase << Qt::endl
          << "CONEXAO=Servidor" << Qt::endl
          << "# credentials.ini de cada computador, seção [CREDENCIAIS] (modo 0600):" << Qt::endl
          << "USUARIO_BANCO=" << usuario << Qt::endl
          << "SENHA_BANCO=" << senhaMostrada << Qt::endl
          << "# Em cada computador, com uma cópia deste arquivo (apague a cópia depois):" << Qt::endl
          << comando << Qt::endl;
        return texto;
    };

    // This is asked before CREATE OR ALTER, so the report can tell a new user from one that only
    // received a new password.
    const bool existia = usuarioExiste(conexao, usuario);
    // The rights go to the name: in place before the password, so a password shown below is usable.
    const QStringList direitos = concederDireitos(conexao, usuario);
    // Every run makes a new password, so a rerun replaces the one each computer was given before.
    const QString senha = senhaAleatoria();
    // The password goes into the file before the server gets it. arquivo.porNoLugar runs only
    // after both user statements succeed.
    arquivo.escrever(linhas(senha).toUtf8());
    bool trocada = false;
    try {
        // Neither the name (checked above) nor the password (hexadecimal digits) can hold a quote.
        conexao.execute(QStringLiteral("CREATE OR ALTER USER %1 PASSWORD '%2' ACTIVE USING PLUGIN Srp")
                            .arg(usuario, senha));
        // trocada marks that the server now holds the new password. If CREATE OR ALTER itself
        // fails, the old password stays in effect and nothing is shown.
        trocada = true;
        // Removes the admin role whether the user was just created or already existed.
        conexao.execute(QStringLiteral("ALTER USER %1 REVOKE ADMIN ROLE USING PLUGIN Srp").arg(usuario));
        arquivo.porNoLugar();
    } catch (...) {
        // The server has the new password and the file does not: shown this once, or nobody could
        // connect as the shop's user any more.
        if (trocada)
            saida << Qt::endl
                  << "ATENÇÃO: o usuário " << usuario
                  << " já recebeu uma senha nova no servidor, mas ela não "
                  << "foi gravada em " << arquivoSaida << " (o erro vem abaixo). Ela aparece só aqui, esta "
                  << "vez: copie as linhas a seguir para um arquivo legível só pelo root e use-o no lugar de "
                  << arquivoSaida << " (apague-o depois). Ou rode \"rotulim-db servidor preparar\" de novo "
                  << "com um --saida que possa ser gravado: o usuário recebe outra senha, gravada nele."
                  << Qt::endl
                  << linhas(senha) << Qt::endl;
        // The error is rethrown after the password has been shown.
        throw;
    }
    saida << (existia ? "Usuário " + usuario +
                            " já existia: recebeu uma senha nova (reconfigure cada computador)."
                      : "Usuário " + usuario + " criado, com uma senha aleatória.")
          << Qt::endl;
    relatarDireitos(direitos, usuario, saida);
    conexao.close();

    // The screen repeats the file's lines, with a note in place of the password.
    saida << Qt::endl
          << linhas(QStringLiteral("(a senha está só em %1, legível só pelo root)").arg(arquivoSaida));
    // A loopback address written for the clients only works on this machine.
    if (loopback(endereco))
        saida << "Atenção: " << endereco << " só serve neste computador; para os outros, rode de novo com "
              << "--endereco e o endereço deste servidor na rede." << Qt::endl;
    // soLocal comes from the firebird.conf check and warns that remote clients are blocked.
    if (ajuste.soLocal)
        saida
            << "Atenção: " << o.firebirdConf << " tem RemoteBindAddress apontando para este computador: os "
            << "outros não conseguem conectar. Comente essa linha (e libere a porta 3050 no firewall só para "
            << "a rede da loja) e reinicie o Firebird." << Qt::endl;
}

void PreparacaoServidor::atualizar(const Opcoes& o, QTextStream& saida)
{
    // Unlike preparar, this never creates the database or the user and never changes the password;
    // either one missing is an error.
    const QString usuario = nomeDoUsuario(o.usuario);
    const FbConnectionSettings sysdba = comoSysdba(o);
    FbConnection conexao;
    if (!abrir(conexao, sysdba, o))
        falhar(
            QStringLiteral("o banco %1 não existe no servidor; crie-o com \"rotulim-db servidor preparar\"")
                .arg(sysdba.database));
    // The schema is upgraded before the rights, so procedures added by the upgrade also get
    // EXECUTE.
    atualizarEsquema(conexao, saida);
    if (!usuarioExiste(conexao, usuario))
        falhar(
            QStringLiteral("o usuário %1 não existe no servidor; crie-o com \"rotulim-db servidor preparar\"")
                .arg(usuario));
    relatarDireitos(concederDireitos(conexao, usuario), usuario, saida);
    conexao.close();
}
