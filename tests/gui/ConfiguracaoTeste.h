/*
 * Points XDG_CONFIG_HOME at a temporary directory while the object lives and creates the rotulim
 * subfolder in it. On destruction the variable gets its old value back, or is unset if it had
 * none. escreverIni and escreverCredenciais write rotulim.ini and credentials.ini through
 * escrever. Copying is deleted, so only one object restores the variable.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

// A settings folder of its own for one test: XDG_CONFIG_HOME points at a temporary folder while the
// object lives. The folder $XDG_CONFIG_HOME/rotulim exists but holds nothing until the test writes it.
class ConfiguracaoTeste
{
public:
    // m_tinha tells an unset variable apart from an empty one, because qgetenv returns an empty
    // array for both.
    ConfiguracaoTeste()
        : m_anterior(qgetenv("XDG_CONFIG_HOME")), m_tinha(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_base.path()));
        QDir().mkpath(pasta());
    }
    ~ConfiguracaoTeste()
    {
        if (m_tinha)
            qputenv("XDG_CONFIG_HOME", m_anterior);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    ConfiguracaoTeste(const ConfiguracaoTeste&) = delete;
    ConfiguracaoTeste& operator=(const ConfiguracaoTeste&) = delete;

    QString base() const { return m_base.path(); }
    QString pasta() const { return m_base.path() + QStringLiteral("/rotulim"); }

    void escreverIni(const QString& pathBase, const QString& path = QString(),
                     const QString& conexao = QStringLiteral("Local")) const
    {
        escrever(
            QStringLiteral("rotulim.ini"),
            QStringLiteral("[ROTULIM]\nPATH_BASE=%1\nPATH=%2\nCONEXAO=%3\n").arg(pathBase, path, conexao));
    }
    // The credentials file gets mode 0600, owner read and write, unless another mode is passed.
    void escreverCredenciais(const QString& senha, const QString& chave, mode_t modo = 0600) const
    {
        const QString arquivo =
            escrever(QStringLiteral("credentials.ini"),
                     QStringLiteral("[CREDENCIAIS]\nSENHA_BANCO=%1\nCHAVE_APLICACAO=%2\n").arg(senha, chave));
        ::chmod(QFile::encodeName(arquivo).constData(), modo);
    }

private:
    QString escrever(const QString& nome, const QString& texto) const
    {
        const QString arquivo = pasta() + QLatin1Char('/') + nome;
        QFile f(arquivo);
        // If the file cannot be opened, nothing is written but the path is still returned.
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(texto.toUtf8());
        return arquivo;
    }

    // QTemporaryDir removes the folder and its files when destroyed, which happens after the
    // destructor body has restored the variable.
    QTemporaryDir m_base;
    QByteArray m_anterior;
    bool m_tinha;
};
