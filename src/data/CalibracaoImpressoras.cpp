#include "data/CalibracaoImpressoras.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Printer names become keys as they are, but for the characters a key cannot hold.
QString grupo(const QString& impressora)
{
    return QStringLiteral("impressora-") + QString::fromLatin1(QUrl::toPercentEncoding(impressora));
}

double noPasso(double mm)
{
    const double limitado =
        std::clamp(mm, -CalibracaoImpressoras::kLimiteMm, CalibracaoImpressoras::kLimiteMm);
    return std::round(limitado / CalibracaoImpressoras::kPassoMm) * CalibracaoImpressoras::kPassoMm;
}

void gravar(QSettings& arquivo, const QString& caminho)
{
    // QSettings writes the whole file aside and renames it over the old one.
    arquivo.sync();
    if (arquivo.status() != QSettings::NoError)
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
    const QSettings arquivo(m_caminho, QSettings::IniFormat);
    const QString g = grupo(impressora);
    return {noPasso(arquivo.value(g + QStringLiteral("/horizontal_mm")).toDouble()),
            noPasso(arquivo.value(g + QStringLiteral("/vertical_mm")).toDouble())};
}

void CalibracaoImpressoras::definirDeslocamentoMm(const QString& impressora, const QPointF& mm)
{
    for (const double v : {mm.x(), mm.y()})
        if (!std::isfinite(v) || std::abs(v) > kLimiteMm + 1e-9)
            throw std::invalid_argument("deslocamento fora dos limites");
    QDir().mkpath(QFileInfo(m_caminho).absolutePath());
    QSettings arquivo(m_caminho, QSettings::IniFormat);
    const QString g = grupo(impressora);
    arquivo.setValue(g + QStringLiteral("/horizontal_mm"), QString::number(noPasso(mm.x()), 'f', 1));
    arquivo.setValue(g + QStringLiteral("/vertical_mm"), QString::number(noPasso(mm.y()), 'f', 1));
    gravar(arquivo, m_caminho);
}

int CalibracaoImpressoras::dpiPdf() const
{
    const int dpi = QSettings(m_caminho, QSettings::IniFormat).value(QStringLiteral("pdf/dpi")).toInt();
    return dpi >= 72 && dpi <= 2400 ? dpi : 0;
}

void CalibracaoImpressoras::definirDpiPdf(int dpi)
{
    QDir().mkpath(QFileInfo(m_caminho).absolutePath());
    QSettings arquivo(m_caminho, QSettings::IniFormat);
    if (dpi > 0)
        arquivo.setValue(QStringLiteral("pdf/dpi"), dpi);
    else
        arquivo.remove(QStringLiteral("pdf/dpi"));
    gravar(arquivo, m_caminho);
}
