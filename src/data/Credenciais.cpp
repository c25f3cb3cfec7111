#include "data/Credenciais.h"

#include "data/ArquivoIni.h"
#include "data/ErroConfiguracao.h"

#include <QFile>
#include <sys/stat.h>

QString Credenciais::arquivo(const QString& pasta)
{
    return pasta + QStringLiteral("/credentials.ini");
}

Credenciais Credenciais::ler(const QString& pasta)
{
    const QString caminho = arquivo(pasta);
    struct stat info{};
    if (::stat(QFile::encodeName(caminho).constData(), &info) != 0)
        return {};
    if (info.st_mode & (S_IRWXG | S_IRWXO))
        throw ErroConfiguracao(
            QStringLiteral("O arquivo de credenciais %1 pode ser lido por outros usuários e não foi usado. "
                           "Deixe-o legível só pelo dono (chmod 600).")
                .arg(caminho));
    const ArquivoIni ini = ArquivoIni::ler(caminho);
    const QString secao = QStringLiteral("CREDENCIAIS");
    return {ini.valor(secao, QStringLiteral("SENHA_BANCO")),
            ini.valor(secao, QStringLiteral("CHAVE_APLICACAO")),
            ini.valor(secao, QStringLiteral("USUARIO_BANCO"))};
}

QString Credenciais::usuario() const
{
    return usuarioBanco.isEmpty() ? QStringLiteral("SYSDBA") : usuarioBanco;
}
