/*
 * Writes an installation's first rotulim.ini and credentials.ini, each only when it does not exist
 * yet, and reports for each file whether it was created or kept. escreverNovo performs the
 * create-only write with the requested permissions. chaveAleatoria supplies the application key.
 * bancoPadrao gives the default database path under the XDG data folder.
 */
#include "PrimeiraConfiguracao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <stdexcept>

namespace {

// Written only when the file does not exist: NewOnly fails on an existing one, even one made meanwhile.
bool escreverNovo(const QString& caminho, const QByteArray& conteudo, QFileDevice::Permissions permissoes)
{
    // An existing file is reported as kept and is never opened.
    if (QFile::exists(caminho))
        return false;
    QFile arquivo(caminho);
    // The permissions apply to the newly created file. A short write or a failed flush throws with
    // the file's error text.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly, permissoes) ||
        arquivo.write(conteudo) != conteudo.size() || !arquivo.flush())
        throw std::runtime_error(QStringLiteral("não foi possível escrever %1: %2")
                                     .arg(caminho, arquivo.errorString())
                                     .toStdString());
    return true;
}

QByteArray chaveAleatoria()
{
    // Eight 32-bit words give 256 random bits, which become 64 hex digits.
    quint32 palavras[8];
    QRandomGenerator::system()->fillRange(palavras);
    return QByteArray(reinterpret_cast<const char*>(palavras), sizeof palavras).toHex();
}

} // namespace

QStringList PrimeiraConfiguracao::escrever(const QString& pastaConfiguracao, const QString& banco)
{
    // The database's folder too, so that "rotulim-db demo <banco>" can follow.
    for (const QString& pasta : {pastaConfiguracao, QFileInfo(banco).absolutePath()})
        if (!QDir().mkpath(pasta))
            throw std::runtime_error(
                QStringLiteral("não foi possível criar a pasta %1").arg(pasta).toStdString());
    QStringList relatorio;
    // Each file adds one line: "criado <path><nota>" or "mantido <path> (já existia)".
    auto relatar = [&](bool escrito, const QString& caminho, const QString& nota) {
        relatorio << (escrito ? QStringLiteral("criado %1%2").arg(caminho, nota)
                              : QStringLiteral("mantido %1 (já existia)").arg(caminho));
    };

    // PATH is joined directly with "libfbclient.so.2": empty means the system's library path.
    const QString ini = pastaConfiguracao + QStringLiteral("/rotulim.ini");
    // Mode 0644: the owner reads and writes, group and others only read.
    relatar(escreverNovo(ini,
                         QStringLiteral("[ROTULIM]\nPATH_BASE=%1\nPATH=\nCONEXAO=Local\n\n"
                                        "[SERVICOS]\nURL_BASE_API=https://127.0.0.1:8443\n")
                             .arg(banco)
                             .toUtf8(),
                         QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                             QFileDevice::ReadOther),
            ini, QString());

    // The embedded engine needs no database password.
    const QString credenciais = pastaConfiguracao + QStringLiteral("/credentials.ini");
    // The file is owner-only because it holds the application key. SENHA_BANCO stays empty for the
    // local engine.
    relatar(escreverNovo(credenciais,
                         "[CREDENCIAIS]\nSENHA_BANCO=\nCHAVE_APLICACAO=" + chaveAleatoria() + '\n',
                         QFileDevice::ReadOwner | QFileDevice::WriteOwner),
            credenciais, QStringLiteral(" (modo 0600)"));
    return relatorio;
}

QString PrimeiraConfiguracao::bancoPadrao()
{
    // An unset or empty XDG_DATA_HOME falls back to ~/.local/share, giving
    // ~/.local/share/rotulim/rotulim.fdb.
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/rotulim/rotulim.fdb");
}
