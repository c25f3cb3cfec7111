/*
 * Makes firebird.conf demand an encrypted wire and SRP logins. The file is split into lines and
 * each key's active lines are found with a regex. The last active RemoteBindAddress sets soLocal.
 * For WireCrypt and AuthServer, a last value that is not accepted gets all of that key's lines
 * commented out and the required line added after the last one. Nothing is written unless
 * something changed, and then only after a timestamped copy of the original is made; the new text
 * replaces the file through QSaveFile.
 */
#include "ConfFirebird.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <optional>
#include <stdexcept>

namespace {

// indice is the position in the split lines, so that line can be edited in place; valor is the
// captured value.
struct Linha
{
    qsizetype indice;
    QString valor;
};

QRegularExpression linhaDaChave(const QString& chave)
{
    // A line matches only when the key comes first after optional spaces, so commented-out lines
    // never count. The value is everything before a '#', trimmed: "WireCrypt = Enabled # x" gives
    // "Enabled". The key goes into the pattern unescaped.
    return QRegularExpression(QStringLiteral("^\\s*%1\\s*=\\s*([^#]*?)\\s*(#.*)?$").arg(chave),
                              QRegularExpression::CaseInsensitiveOption);
}

std::vector<Linha> ativas(const QStringList& linhas, const QString& chave)
{
    const QRegularExpression re = linhaDaChave(chave);
    std::vector<Linha> achadas;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QRegularExpressionMatch m = re.match(linhas[i]);
        if (m.hasMatch())
            achadas.push_back({i, m.captured(1)});
    }
    return achadas;
}

// Accepts only lists made wholly of Srp and Srp256 in any case and with any separators: "Srp256,
// Srp" is accepted, "Srp, Legacy_Auth" is not, and an empty value is not.
bool soSrp(const QString& valor)
{
    const QStringList plugins =
        valor.split(QRegularExpression(QStringLiteral("[\\s,;]+")), Qt::SkipEmptyParts);
    if (plugins.isEmpty())
        return false;
    for (const QString& p : plugins)
        if (p.compare(QLatin1String("Srp"), Qt::CaseInsensitive) != 0 &&
            p.compare(QLatin1String("Srp256"), Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

} // namespace

ConfFirebird::Ajuste ConfFirebird::exigirCifraESrp(const QString& arquivo)
{
    QFile entrada(arquivo);
    if (!entrada.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("não foi possível ler %1: %2").arg(arquivo, entrada.errorString()).toStdString());
    const QByteArray original = entrada.readAll();
    entrada.close();
    QStringList linhas = QString::fromUtf8(original).split(QLatin1Char('\n'));

    Ajuste ajuste;
    const std::vector<Linha> enderecos = ativas(linhas, QStringLiteral("RemoteBindAddress"));
    if (!enderecos.empty()) {
        // As with the other keys, the last active line is the one taken as in effect.
        const QString e = enderecos.back().valor;
        ajuste.soLocal = e == QLatin1String("localhost") || e.startsWith(QLatin1String("127.")) ||
                         e == QLatin1String("::1");
    }

    struct Exigencia
    {
        QString chave;
        QString valor;
        bool (*aceita)(const QString&);
    };
    const Exigencia exigencias[] = {
        {QStringLiteral("WireCrypt"), QStringLiteral("Required"),
         [](const QString& v) { return v.compare(QLatin1String("Required"), Qt::CaseInsensitive) == 0; }},
        {QStringLiteral("AuthServer"), QStringLiteral("Srp256, Srp"), soSrp},
    };
    for (const Exigencia& x : exigencias) {
        const std::vector<Linha> achadas = ativas(linhas, x.chave);
        // No line: the server's defaults, Required and Srp, already are what is wanted.
        if (achadas.empty() || x.aceita(achadas.back().valor))
            continue;
        for (const Linha& l : achadas)
            linhas[l.indice] = QStringLiteral("#") + linhas[l.indice];
        // The new lines are appended to the last commented line with embedded '\n', so they become
        // lines of their own when the list is joined.
        linhas[achadas.back().indice] +=
            QStringLiteral("\n# Exigido pelo Rotulim (rotulim-db servidor preparar):\n%1 = %2")
                .arg(x.chave, x.valor);
        ajuste.mudancas << QStringLiteral("%1 = %2 (era %3)").arg(x.chave, x.valor, achadas.back().valor);
    }
    if (ajuste.mudancas.isEmpty())
        return ajuste;

    // The copy is named after the file plus ".antes-rotulim-" and the local time as
    // yyyyMMdd-HHmmss.
    ajuste.copia = arquivo + QStringLiteral(".antes-rotulim-") +
                   QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // An existing copy of that name is never overwritten; on any failure here the configuration
    // file has not been touched yet.
    if (QFile::exists(ajuste.copia) || !QFile::copy(arquivo, ajuste.copia))
        throw std::runtime_error(QStringLiteral("não foi possível guardar a cópia %1; %2 não foi mudado")
                                     .arg(ajuste.copia, arquivo)
                                     .toStdString());
    QSaveFile saida(arquivo);
    const QByteArray texto = linhas.join(QLatin1Char('\n')).toUtf8();
    // QSaveFile replaces the original only at commit, after the whole text was written.
    if (!saida.open(QIODevice::WriteOnly) || saida.write(texto) != texto.size() || !saida.commit())
        throw std::runtime_error(
            QStringLiteral("não foi possível gravar %1: %2").arg(arquivo, saida.errorString()).toStdString());
    return ajuste;
}
