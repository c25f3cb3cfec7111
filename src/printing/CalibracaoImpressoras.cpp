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
    bool grandeDemais = false;
};

// An INI file: "[section]" lines, "key=value" lines, lines starting with ';' or '#' ignored. A file that
// cannot be read reads as empty, and so does one too large to be ours.
Leitura ler(const QString& caminho)
{
    Leitura leitura;
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        return leitura;
    if (arquivo.size() > CalibracaoImpressoras::kMaiorArquivo) {
        leitura.grandeDemais = true;
        return leitura;
    }
    // A file that grows while it is read stops at the bound all the same.
    const QByteArray conteudo = arquivo.read(CalibracaoImpressoras::kMaiorArquivo);
    QString atual;
    for (const QByteArray& bruta : conteudo.split('\n')) {
        const QString linha = QString::fromUtf8(bruta).trimmed();
        if (linha.startsWith(QLatin1Char('[')) && linha.endsWith(QLatin1Char(']')))
            atual = linha.mid(1, linha.size() - 2).trimmed();
        else if (const int igual = linha.indexOf(QLatin1Char('='));
                 igual > 0 && !linha.startsWith(QLatin1Char(';')) && !linha.startsWith(QLatin1Char('#')))
            leitura.secoes[atual].insert(linha.left(igual).trimmed(), linha.mid(igual + 1).trimmed());
    }
    return leitura;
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

// The whole file anew, written aside and renamed over the old one only once every byte is on disk: a
// failed or short write (a full disk) leaves the old file as it was.
void gravar(const QString& caminho, const Secoes& secoes)
{
    QByteArray texto;
    for (auto s = secoes.cbegin(); s != secoes.cend(); ++s) {
        if (s->isEmpty())
            continue;
        texto += '[' + s.key().toUtf8() + "]\n";
        for (auto c = s->cbegin(); c != s->cend(); ++c)
            texto += c.key().toUtf8() + '=' + c.value().toUtf8() + '\n';
        texto += '\n';
    }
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

void verificar(const QPointF& mm)
{
    for (const double v : {mm.x(), mm.y()})
        if (!std::isfinite(v) || std::abs(v) > CalibracaoImpressoras::kLimiteMm + 1e-9)
            throw std::invalid_argument("deslocamento fora dos limites");
}

void colocarDeslocamento(Secoes& secoes, const QString& impressora, const QPointF& mm)
{
    QMap<QString, QString>& valores = secoes[secao(impressora)];
    valores.insert(kHorizontal, QString::number(noPasso(mm.x()), 'f', 1));
    valores.insert(kVertical, QString::number(noPasso(mm.y()), 'f', 1));
}

void colocarDpi(Secoes& secoes, int dpi)
{
    if (dpi > 0)
        secoes[kPdf].insert(kDpi, QString::number(dpi));
    else
        secoes[kPdf].remove(kDpi);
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
                               "impressoras ficam sem calibração até que ele seja salvo de novo.")
                    .arg(arquivo)
                    .arg(kMaiorArquivo / (1024 * 1024))};
    QStringList avisos;
    const auto avisar = [&](const QString& secao, const QString& chave, const QString& valor) {
        avisos << QStringLiteral("O valor \"%1\" de %2 na seção [%3] do arquivo %4 não é um número e foi "
                                 "lido como 0.")
                      .arg(valor, chave, secao, arquivo);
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
    Secoes secoes = ler(m_caminho).secoes;
    colocarDeslocamento(secoes, impressora, mm);
    gravar(m_caminho, secoes);
}

int CalibracaoImpressoras::dpiPdf() const
{
    const int dpi = inteiro(ler(m_caminho).secoes.value(kPdf).value(kDpi)).value_or(0);
    return dpi >= 72 && dpi <= 2400 ? dpi : 0;
}

void CalibracaoImpressoras::definirDpiPdf(int dpi)
{
    Secoes secoes = ler(m_caminho).secoes;
    colocarDpi(secoes, dpi);
    gravar(m_caminho, secoes);
}

void CalibracaoImpressoras::definir(const QString& impressora, const QPointF& mm, int dpiPdf)
{
    verificar(mm);
    Secoes secoes = ler(m_caminho).secoes;
    colocarDeslocamento(secoes, impressora, mm);
    colocarDpi(secoes, dpiPdf);
    gravar(m_caminho, secoes);
}
