/*
 * Finds the settings folder and file and copies the keys of rotulim.ini into a Configuracao, all
 * read through ArquivoIni.
 */
#include "data/Configuracao.h"

#include "data/ArquivoIni.h"

#include <QDir>
#include <QStandardPaths>

QString Configuracao::pasta()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An unset XDG_CONFIG_HOME and an empty one both fall back to ~/.config.
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/rotulim");
}

QString Configuracao::arquivo()
{
    return pasta() + QStringLiteral("/rotulim.ini");
}

Configuracao Configuracao::ler(const QString& arquivo)
{
    const ArquivoIni ini = ArquivoIni::ler(arquivo);
    const QString secao = QStringLiteral("ROTULIM");
    Configuracao c;
    c.pathBase = ini.valor(secao, QStringLiteral("PATH_BASE"));
    c.path = ini.valor(secao, QStringLiteral("PATH"));
    c.conexao = ini.valor(secao, QStringLiteral("CONEXAO"));
    c.micro = ini.valor(secao, QStringLiteral("MICRO"));
    c.servidor = ini.valor(secao, QStringLiteral("SERVIDOR"));
    c.urlBaseApi = ini.valor(QStringLiteral("SERVICOS"), QStringLiteral("URL_BASE_API"));
    return c;
}

bool Configuracao::conexaoLocal() const
{
    // The comparison is case-sensitive, so "local" or "LOCAL" selects a server connection.
    return conexao == QLatin1String("Local");
}

QString Configuracao::bibliotecaCliente() const
{
    // PATH must end in '/' itself: "/opt/fb/" gives "/opt/fb/libfbclient.so.2", but "/opt/fb"
    // gives "/opt/fblibfbclient.so.2".
    return path + QStringLiteral("libfbclient.so.2");
}
