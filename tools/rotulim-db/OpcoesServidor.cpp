/*
 * Parses the words after "servidor" into an OpcoesServidor and builds its SYSDBA connection
 * settings. Options may come in any order among the positional words. The first positional word is
 * the command, and exactly one more must follow it as the file. Every command-line mistake throws
 * ErroUso.
 */
#include "OpcoesServidor.h"

#include "ArquivoSenha.h"

#include <QFile>
#include <QRegularExpression>

const QString OpcoesServidor::kBancoPadrao = QStringLiteral("/var/lib/firebird/3.0/data/rotulim.fdb");
const QString OpcoesServidor::kSenhaPadrao = QStringLiteral("/etc/firebird/3.0/SYSDBA.password");

OpcoesServidor OpcoesServidor::ler(const QStringList& argumentos)
{
    OpcoesServidor o;
    QStringList posicionais;
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString& a = argumentos[i];
        // Consumes the next word as the option's value and advances i past it; a value that is
        // missing or empty is a usage error.
        auto valor = [&]() {
            if (i + 1 >= argumentos.size() || argumentos[i + 1].isEmpty())
                throw ErroUso(QStringLiteral("a opção %1 precisa de um valor").arg(a));
            return argumentos[++i];
        };
        if (a == QLatin1String("--servidor"))
            o.servidor = valor();
        else if (a == QLatin1String("--banco"))
            o.banco = valor();
        else if (a == QLatin1String("--senha-sysdba"))
            o.arquivoSenha = valor();
        else if (a == QLatin1String("--usuario"))
            o.usuario = valor().toUpper();
        else if (a == QLatin1String("--forcar"))
            o.forcar = true;
        else if (a.startsWith(QLatin1String("--")))
            throw ErroUso(QStringLiteral("opção desconhecida: %1").arg(a));
        else
            posicionais.append(a);
    }
    if (posicionais.isEmpty())
        throw ErroUso(QStringLiteral("falta o comando depois de \"servidor\""));
    o.comando = posicionais.takeFirst();
    static const QStringList comandos = {QStringLiteral("restaurar"), QStringLiteral("importar"),
                                         QStringLiteral("copiar")};
    if (!comandos.contains(o.comando))
        throw ErroUso(QStringLiteral("comando desconhecido: servidor %1").arg(o.comando));
    // Exactly one word may follow the command; no word and extra words get different messages.
    if (posicionais.size() != 1)
        throw ErroUso(posicionais.isEmpty()
                          ? QStringLiteral("falta o arquivo de servidor %1").arg(o.comando)
                          : QStringLiteral("argumentos demais: %1").arg(posicionais.join(QLatin1Char(' '))));
    o.arquivo = posicionais.first();
    if (o.forcar && o.comando != QLatin1String("restaurar"))
        throw ErroUso(QStringLiteral("--forcar vale só para servidor restaurar"));
    // The user's name goes into GRANT statements as an identifier.
    static const QRegularExpression nome(QStringLiteral("^[A-Z][A-Z0-9_$]{0,62}$"));
    // The check also applies to the default, ROTULIM, which passes it: an uppercase letter first,
    // then up to 62 letters, digits, '_' or '$'.
    if (!nome.match(o.usuario).hasMatch())
        throw ErroUso(QStringLiteral("nome de usuário do Firebird não aceito: %1").arg(o.usuario));
    return o;
}

FbConnectionSettings OpcoesServidor::conexaoSysdba() const
{
    return conexaoSysdba(banco);
}

FbConnectionSettings OpcoesServidor::conexaoSysdba(const QString& outroBanco) const
{
    FbConnectionSettings s;
    s.libraryFile = QStringLiteral("libfbclient.so.2");
    s.database = servidor + QLatin1Char(':') + outroBanco;
    s.user = QStringLiteral("SYSDBA");
    // The password file is read again on every call, so each connection uses its current content.
    s.password = lerSenha(arquivoSenha);
    s.embedded = false;
    return s;
}

QString OpcoesServidor::lerSenha(const QString& caminho)
{
    return ArquivoSenha::ler(caminho).senha;
}
