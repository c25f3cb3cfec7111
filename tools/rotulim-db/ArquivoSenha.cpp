#include "ArquivoSenha.h"

#include <QFile>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace {

// The value of "CHAVE=valor", without the quotes a shell file may put around it; nullopt when the line
// is not that key's (an empty value is still the key's).
std::optional<QString> valor(const QString& linha, const QString& chave)
{
    const qsizetype igual = linha.indexOf(QLatin1Char('='));
    if (igual < 0 || linha.left(igual).trimmed().compare(chave, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    QString v = linha.mid(igual + 1).trimmed();
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) &&
        v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

} // namespace

ArquivoSenha ArquivoSenha::ler(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("não foi possível ler o arquivo de senha %1: %2")
                                     .arg(caminho, arquivo.errorString())
                                     .toStdString());
    const QStringList linhas = QString::fromUtf8(arquivo.readAll()).split(QLatin1Char('\n'));
    ArquivoSenha lido;
    bool comChaves = false;
    for (QString linha : linhas) {
        linha.remove(QLatin1Char('\r'));
        // A key without a value still makes this a file of keys: its first line is no password.
        for (const QString& chave : {QStringLiteral("ISC_PASSWORD"), QStringLiteral("SENHA_BANCO")})
            if (const auto v = valor(linha, chave)) {
                lido.senha = *v;
                comChaves = true;
            }
        if (const auto v = valor(linha, QStringLiteral("USUARIO_BANCO"))) {
            lido.usuario = *v;
            comChaves = true;
        }
        comChaves = comChaves || valor(linha, QStringLiteral("ISC_USER"));
    }
    if (!comChaves && !linhas.isEmpty())
        lido.senha = QString(linhas.first()).remove(QLatin1Char('\r'));
    if (lido.senha.isEmpty())
        throw std::runtime_error(
            QStringLiteral("o arquivo de senha %1 não tem uma senha").arg(caminho).toStdString());
    return lido;
}
