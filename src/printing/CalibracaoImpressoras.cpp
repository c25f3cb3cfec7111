#include "printing/CalibracaoImpressoras.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace {

// The file's sections, each with its keys and values.
using Secoes = QMap<QString, QMap<QString, QString>>;

const QString kHorizontal = QStringLiteral("horizontal_mm");
const QString kVertical = QStringLiteral("vertical_mm");
const QString kPdf = QStringLiteral("pdf");
const QString kDpi = QStringLiteral("dpi");

// Printer names become section names as they are, but for the characters a section name cannot hold.
QString secao(const QString& impressora)
{
    return QStringLiteral("impressora-") + QString::fromLatin1(QUrl::toPercentEncoding(impressora));
}

double noPasso(double mm)
{
    const double limitado =
        std::clamp(mm, -CalibracaoImpressoras::kLimiteMm, CalibracaoImpressoras::kLimiteMm);
    return std::round(limitado / CalibracaoImpressoras::kPassoMm) * CalibracaoImpressoras::kPassoMm;
}

struct Leitura
{
    Secoes secoes;
    QList<QByteArray> linhas; // the file as it is, split at each '\n' (a '\r' before it stays in the line)
    bool grandeDemais = false;
    QString problema; // why a file that is there could not be read
};

QString secaoDaLinha(const QByteArray& bruta)
{
    const QString linha = QString::fromUtf8(bruta).trimmed();
    if (linha.startsWith(QLatin1Char('[')) && linha.endsWith(QLatin1Char(']')))
        return linha.mid(1, linha.size() - 2).trimmed();
    return {};
}

// The key and value of a "key=value" line; a null key for any other line.
std::pair<QString, QString> chaveDaLinha(const QByteArray& bruta)
{
    const QString linha = QString::fromUtf8(bruta).trimmed();
    const int igual = linha.indexOf(QLatin1Char('='));
    if (igual <= 0 || linha.startsWith(QLatin1Char(';')) || linha.startsWith(QLatin1Char('#')) ||
        linha.startsWith(QLatin1Char('[')))
        return {};
    return {linha.left(igual).trimmed(), linha.mid(igual + 1).trimmed()};
}

// An INI file: "[section]" lines, "key=value" lines, lines starting with ';' or '#' ignored. A file that
// is not there reads as empty; one that cannot be read, or is too large to be ours, too, with the reason.
Leitura ler(const QString& caminho)
{
    Leitura leitura;
    const QFileInfo info(caminho);
    if (!info.exists())
        return leitura;
    if (info.isDir()) {
        leitura.problema = QStringLiteral("é uma pasta, não um arquivo");
        return leitura;
    }
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        leitura.problema = arquivo.errorString();
        return leitura;
    }
    if (arquivo.size() > CalibracaoImpressoras::kMaiorArquivo) {
        leitura.grandeDemais = true;
        return leitura;
    }
    // A file that grows while it is read stops past the bound all the same, and counts as too large.
    const QByteArray conteudo = arquivo.read(CalibracaoImpressoras::kMaiorArquivo + 1);
    if (conteudo.size() > CalibracaoImpressoras::kMaiorArquivo) {
        leitura.grandeDemais = true;
        return leitura;
    }
    leitura.linhas = conteudo.split('\n');
    QString atual;
    for (const QByteArray& bruta : std::as_const(leitura.linhas)) {
        if (const QString secao = secaoDaLinha(bruta); !secao.isNull())
            atual = secao;
        else if (const auto [chave, valor] = chaveDaLinha(bruta); !chave.isEmpty())
            leitura.secoes[atual].insert(chave, valor);
    }
    return leitura;
}

// The lines with the key of the section set to the value (every line of that key there, in every part of
// the file headed by the section), or, without a value, taken out; everything else as it was. A key not
// yet there goes after the section's last key, a section not yet there at the end.
void editar(QList<QByteArray>& linhas, const QString& secao, const QString& chave,
            const std::optional<QString>& valor)
{
    const bool crlf = !linhas.isEmpty() && linhas.first().endsWith('\r');
    const QByteArray fim = crlf ? QByteArrayLiteral("\r") : QByteArray();
    const QByteArray nova = chave.toUtf8() + '=' + (valor ? valor->toUtf8() : QByteArray()) + fim;
    QString atual;
    bool achada = false;
    qsizetype depoisDaSecao = -1;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        if (const QString s = secaoDaLinha(linhas[i]); !s.isNull()) {
            atual = s;
            if (atual == secao)
                depoisDaSecao = i + 1;
            continue;
        }
        if (atual != secao)
            continue;
        const QString k = chaveDaLinha(linhas[i]).first;
        if (k.isEmpty())
            continue;
        if (k == chave) {
            achada = true;
            if (!valor) {
                linhas.removeAt(i--);
                continue;
            }
            linhas[i] = nova;
        }
        depoisDaSecao = i + 1;
    }
    if (achada || !valor)
        return;
    if (depoisDaSecao >= 0) {
        linhas.insert(depoisDaSecao, nova);
        return;
    }
    // A file that ends with a line break splits into a last empty piece: new lines go before it.
    if (linhas.isEmpty())
        linhas << QByteArray();
    const bool terminaComQuebra = linhas.last().isEmpty();
    if (terminaComQuebra)
        linhas.removeLast();
    if (!linhas.isEmpty() && !linhas.last().trimmed().isEmpty())
        linhas << fim;
    linhas << '[' + secao.toUtf8() + ']' + fim << nova << QByteArray();
}

// A number as the program writes it; nullopt for anything else ("nan", "inf", "1e400", "0,5", "abc", "").
std::optional<double> numero(const QString& texto)
{
    bool ok = false;
    const double valor = QLocale::c().toDouble(texto, &ok);
    if (!ok || !std::isfinite(valor))
        return std::nullopt;
    return valor;
}

std::optional<int> inteiro(const QString& texto)
{
    bool ok = false;
    const int valor = QLocale::c().toInt(texto, &ok);
    return ok ? std::optional<int>(valor) : std::nullopt;
}

// The file's lines, written aside and renamed over the old file only once every byte is on disk: a failed
// or short write (a full disk) leaves the old file as it was.
void gravar(const QString& caminho, const QList<QByteArray>& linhas)
{
    const QByteArray texto = linhas.join('\n');
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QSaveFile arquivo(caminho);
    arquivo.setDirectWriteFallback(false);
    // Flushed before the commit: a commit does not look at what its own flush failed to write.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(texto) != texto.size() || !arquivo.flush() ||
        !arquivo.commit())
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar a calibração da impressora em %1. Verifique se a pasta "
                           "existe e se há permissão de escrita.")
                .arg(QDir::toNativeSeparators(caminho))
                .toStdString());
}

// The file as it is, to be changed: one that could not be read whole is not written over, or what it
// holds would be lost.
QList<QByteArray> lerParaGravar(const QString& caminho)
{
    Leitura leitura = ler(caminho);
    const QString arquivo = QDir::toNativeSeparators(caminho);
    if (leitura.grandeDemais)
        throw std::runtime_error(
            QStringLiteral("O arquivo de calibração %1 tem mais de %2 MB: a calibração não foi gravada, para "
                           "não perder o que ele contém. Reduza o arquivo ou apague-o e salve de novo.")
                .arg(arquivo)
                .arg(CalibracaoImpressoras::kMaiorArquivo / (1024 * 1024))
                .toStdString());
    if (!leitura.problema.isEmpty())
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar a calibração da impressora em %1: %2.")
                .arg(arquivo, leitura.problema)
                .toStdString());
    return leitura.linhas;
}

void verificar(const QPointF& mm)
{
    for (const double v : {mm.x(), mm.y()})
        if (!std::isfinite(v) || std::abs(v) > CalibracaoImpressoras::kLimiteMm + 1e-9)
            throw std::invalid_argument("deslocamento fora dos limites");
}

void colocarDeslocamento(QList<QByteArray>& linhas, const QString& impressora, const QPointF& mm)
{
    editar(linhas, secao(impressora), kHorizontal, QString::number(noPasso(mm.x()), 'f', 1));
    editar(linhas, secao(impressora), kVertical, QString::number(noPasso(mm.y()), 'f', 1));
}

void colocarDpi(QList<QByteArray>& linhas, int dpi)
{
    editar(linhas, kPdf, kDpi, dpi > 0 ? std::optional<QString>(QString::number(dpi)) : std::nullopt);
}

// A value as a message shows it: control characters (a NUL would end the text where it stands) written
// as codes.
QString legivel(const QString& valor)
{
    QString texto;
    for (const QChar c : valor)
        texto += c.unicode() < 0x20 || c.unicode() == 0x7f
                     ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                     : QString(c);
    return texto;
}

} // namespace

QString CalibracaoImpressoras::caminhoPadrao()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/rotulim/impressoras.ini");
}

CalibracaoImpressoras::CalibracaoImpressoras(QString caminho) : m_caminho(std::move(caminho)) {}

QPointF CalibracaoImpressoras::deslocamentoMm(const QString& impressora) const
{
    const QMap<QString, QString> valores = ler(m_caminho).secoes.value(secao(impressora));
    const auto mm = [&valores](const QString& chave) {
        return noPasso(numero(valores.value(chave, QStringLiteral("0"))).value_or(0));
    };
    return {mm(kHorizontal), mm(kVertical)};
}

QStringList CalibracaoImpressoras::avisos() const
{
    const Leitura leitura = ler(m_caminho);
    const QString arquivo = QDir::toNativeSeparators(m_caminho);
    if (leitura.grandeDemais)
        return {QStringLiteral("O arquivo de calibração %1 tem mais de %2 MB e não foi lido: todas as "
                               "impressoras ficam sem calibração até que ele seja reduzido ou apagado.")
                    .arg(arquivo)
                    .arg(kMaiorArquivo / (1024 * 1024))};
    if (!leitura.problema.isEmpty())
        return {
            QStringLiteral("O arquivo de calibração %1 não pôde ser lido (%2): todas as impressoras ficam "
                           "sem calibração.")
                .arg(arquivo, leitura.problema)};
    QStringList avisos;
    const auto avisar = [&](const QString& secao, const QString& chave, const QString& valor) {
        avisos << QStringLiteral("O valor \"%1\" de %2 na seção [%3] do arquivo %4 não é um número e foi "
                                 "lido como 0.")
                      .arg(legivel(valor), legivel(chave), legivel(secao), arquivo);
    };
    for (auto s = leitura.secoes.cbegin(); s != leitura.secoes.cend(); ++s) {
        if (s.key().startsWith(QStringLiteral("impressora-"))) {
            for (const QString& chave : {kHorizontal, kVertical})
                if (s->contains(chave) && !numero(s->value(chave)))
                    avisar(s.key(), chave, s->value(chave));
        } else if (s.key() == kPdf && s->contains(kDpi) && !inteiro(s->value(kDpi))) {
            avisar(s.key(), kDpi, s->value(kDpi));
        }
    }
    return avisos;
}

void CalibracaoImpressoras::definirDeslocamentoMm(const QString& impressora, const QPointF& mm)
{
    verificar(mm);
    QList<QByteArray> linhas = lerParaGravar(m_caminho);
    colocarDeslocamento(linhas, impressora, mm);
    gravar(m_caminho, linhas);
}

int CalibracaoImpressoras::dpiPdf() const
{
    const int dpi = inteiro(ler(m_caminho).secoes.value(kPdf).value(kDpi)).value_or(0);
    return dpi >= 72 && dpi <= 2400 ? dpi : 0;
}

void CalibracaoImpressoras::definirDpiPdf(int dpi)
{
    QList<QByteArray> linhas = lerParaGravar(m_caminho);
    colocarDpi(linhas, dpi);
    gravar(m_caminho, linhas);
}

void CalibracaoImpressoras::definir(const QString& impressora, const QPointF& mm, int dpiPdf)
{
    verificar(mm);
    QList<QByteArray> linhas = lerParaGravar(m_caminho);
    colocarDeslocamento(linhas, impressora, mm);
    colocarDpi(linhas, dpiPdf);
    gravar(m_caminho, linhas);
}
