/*
 * Turns one barcode element into a ModuloCodigo. de builds the symbol from the element's symbology
 * and value, or from a typical 13-digit number when the value is blank. It asks GeometriaCodigo
 * for whole dots per module at dpi/96 dots per layout pixel. The text methods convert pontos and
 * dpi into millimetres, compare them with GS1's minimum and format them with Brazilian Portuguese
 * decimals.
 */
#include "layouts/engine/ModuloCodigo.h"

#include "labels/LinhaImpressao.h"
#include "layouts/engine/DefinicaoLayout.h"
#include "layouts/engine/GeometriaCodigo.h"
#include "layouts/engine/SimboloBarras.h"

#include <QLocale>

namespace {
const QString kNumeroTipico = QStringLiteral("7891234567895");

QString emMm(double mm)
{
    // Three decimals with a comma separator: 0.264 becomes "0,264 mm".
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(mm, 'f', 3) + QStringLiteral(" mm");
}
} // namespace

double ModuloCodigo::minimoGs1Mm() const
{
    return simbologia == Simbologia::Ean13 ? 0.264 : 0.250;
}

QString ModuloCodigo::descricao() const
{
    // Checked first because mm() would be 0 here and always fall below the minimum.
    if (pontos == 0)
        return QStringLiteral("Código de barras sem espaço para um ponto por módulo a %1 dpi").arg(dpi);
    const QString modulo = QStringLiteral("Módulo do código: %1 a %2 dpi").arg(emMm(mm())).arg(dpi);
    if (abaixoDoMinimo())
        return modulo + QStringLiteral(" — abaixo do mínimo GS1 (%1)").arg(emMm(minimoGs1Mm()));
    return modulo + QStringLiteral(" — atende ao mínimo GS1 (%1)").arg(emMm(minimoGs1Mm()));
}

QString ModuloCodigo::resumo() const
{
    if (pontos == 0)
        return QStringLiteral("Código sem um ponto por módulo a %1 dpi").arg(dpi);
    return QStringLiteral("Módulo %1 a %2 dpi %3 mín. GS1 %4")
        .arg(emMm(mm()))
        .arg(dpi)
        .arg(abaixoDoMinimo() ? QStringLiteral("<") : QStringLiteral("≥"))
        .arg(emMm(minimoGs1Mm()));
}

QString ModuloCodigo::minimo() const
{
    if (pontos == 0)
        return QStringLiteral("Módulo < 1 ponto");
    return QStringLiteral("X %1 %2 GS1 %3")
        .arg(emMm(mm()))
        .arg(abaixoDoMinimo() ? QStringLiteral("<") : QStringLiteral("≥"))
        .arg(emMm(minimoGs1Mm()));
}

ModuloCodigo ModuloCodigo::de(const Elemento& e, const QString& valor, int dpi)
{
    ModuloCodigo m;
    m.simbologia = e.simbologia;
    m.dpi = dpi;
    const auto simbolo =
        SimboloBarras::recente(e.simbologia, valor.trimmed().isEmpty() ? kNumeroTipico : valor);
    // A non-positive dpi or an empty symbol leaves pontos at 0, which the texts report as no room
    // for a dot.
    if (dpi <= 0 || simbolo->vazio())
        return m;
    // At 300 dpi the scale is 3.125; three dots per module give 3 × 25.4 / 300 = 0.254 mm, below
    // EAN-13's 0.264 but not Code 128's 0.250.
    m.pontos = GeometriaCodigo::modulo(e, *simbolo, dpi / 96.0);
    return m;
}

QVector<ModuloCodigo> ModuloCodigo::doLayout(const DefinicaoLayout& d, const LinhaImpressao& linha, int dpi)
{
    QVector<ModuloCodigo> modulos;
    // Hidden elements and other types are skipped, so positions in the result do not match
    // positions in d.elementos.
    for (const Elemento& e : d.elementos)
        if (e.visivel && e.tipo == TipoElemento::CodigoBarras)
            modulos << de(e, linha.valor(e.conteudo), dpi);
    return modulos;
}
