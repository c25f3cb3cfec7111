#include "data/CalibracaoImpressoras.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <cmath>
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

// An INI file: "[section]" lines, "key=value" lines, lines starting with ';' or '#' ignored. A file that
// cannot be read reads as empty.
Secoes ler(const QString& caminho)
{
    Secoes secoes;
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        return secoes;
    QString atual;
    while (!arquivo.atEnd()) {
        const QString linha = QString::fromUtf8(arquivo.readLine()).trimmed();
        if (linha.startsWith(QLatin1Char('[')) && linha.endsWith(QLatin1Char(']')))
            atual = linha.mid(1, linha.size() - 2).trimmed();
        else if (const int igual = linha.indexOf(QLatin1Char('='));
                 igual > 0 && !linha.startsWith(QLatin1Char(';')) && !linha.startsWith(QLatin1Char('#')))
            secoes[atual].insert(linha.left(igual).trimmed(), linha.mid(igual + 1).trimmed());
    }
    return secoes;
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

} // namespace

QString CalibracaoImpressoras::caminhoPadrao()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/rotulim/impressoras.ini");
}

CalibracaoImpressoras::CalibracaoImpressoras(QString caminho) : m_caminho(std::move(caminho)) {}

QPointF CalibracaoImpressoras::deslocamentoMm(const QString& impressora) const
{
    const QMap<QString, QString> valores = ler(m_caminho).value(secao(impressora));
    return {noPasso(valores.value(kHorizontal).toDouble()), noPasso(valores.value(kVertical).toDouble())};
}

void CalibracaoImpressoras::definirDeslocamentoMm(const QString& impressora, const QPointF& mm)
{
    for (const double v : {mm.x(), mm.y()})
        if (!std::isfinite(v) || std::abs(v) > kLimiteMm + 1e-9)
            throw std::invalid_argument("deslocamento fora dos limites");
    Secoes secoes = ler(m_caminho);
    QMap<QString, QString>& valores = secoes[secao(impressora)];
    valores.insert(kHorizontal, QString::number(noPasso(mm.x()), 'f', 1));
    valores.insert(kVertical, QString::number(noPasso(mm.y()), 'f', 1));
    gravar(m_caminho, secoes);
}

int CalibracaoImpressoras::dpiPdf() const
{
    const int dpi = ler(m_caminho).value(kPdf).value(kDpi).toInt();
    return dpi >= 72 && dpi <= 2400 ? dpi : 0;
}

void CalibracaoImpressoras::definirDpiPdf(int dpi)
{
    Secoes secoes = ler(m_caminho);
    if (dpi > 0)
        secoes[kPdf].insert(kDpi, QString::number(dpi));
    else
        secoes[kPdf].remove(kDpi);
    gravar(m_caminho, secoes);
}
