/*
 * Caches fonts by family, pixel size and weight, and shaped single lines by font and text; both
 * caches are thread-local and hand out shared const pointers. A TextoFormatado is built from a
 * FonteResolvida's font, metrics and key, so the font is resolved first. The text cache empties
 * itself wholesale at 4096 entries, while the font cache is never trimmed.
 */
#include "layouts/engine/TextoFormatado.h"

#include <QHash>
#include <QRawFont>
#include <QTextLayout>

namespace {
constexpr qsizetype kMaxTextos = 4096;
}

std::shared_ptr<const FonteResolvida> FonteResolvida::de(const Fonte& f)
{
    thread_local QHash<QString, std::shared_ptr<const FonteResolvida>> cache;
    // Example: family "Sans" at 12 px in bold gives the key "Sans|12b"; without bold it gives
    // "Sans|12".
    const QString chave = f.familia + QLatin1Char('|') + QString::number(f.px) +
                          (f.negrito ? QLatin1String("b") : QLatin1String(""));
    auto it = cache.constFind(chave);
    if (it != cache.constEnd())
        return *it;
    QFont fonte(f.familia);
    fonte.setPixelSize(f.px);
    fonte.setBold(f.negrito);
    return *cache.insert(
        chave, std::make_shared<const FonteResolvida>(FonteResolvida{fonte, QFontMetricsF(fonte), chave}));
}

std::shared_ptr<const TextoFormatado> TextoFormatado::de(const FonteResolvida& f, const QString& texto)
{
    thread_local QHash<QString, std::shared_ptr<const TextoFormatado>> cache;
    const QString chave = f.chave + QLatin1Char('\n') + texto;
    auto it = cache.constFind(chave);
    if (it != cache.constEnd())
        return *it;
    if (cache.size() >= kMaxTextos)
        cache.clear(); // entries still held elsewhere live on with their holders

    auto formatado = std::make_shared<TextoFormatado>();
    QTextLayout layout(texto, f.fonte);
    QTextOption opcao;
    opcao.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(opcao);
    layout.beginLayout();
    QTextLine linha = layout.createLine();
    layout.endLayout();
    // An invalid line leaves no glyphs and a width of 0. The height comes from the font's metrics
    // either way, so an empty text still takes up a line's height.
    if (linha.isValid()) {
        formatado->glifos = linha.glyphRuns();
        formatado->largura = linha.naturalTextWidth();
    }
    formatado->altura = f.metricas.height();
    // The glyphs' own outlines, not the line box: a tall line whose letters fit needs no clip.
    for (const QGlyphRun& g : formatado->glifos) {
        const QRawFont fonte = g.rawFont();
        const QList<quint32> indices = g.glyphIndexes();
        const QList<QPointF> posicoes = g.positions();
        // Each glyph's outline box is moved to the glyph's position and united into tinta. With no
        // glyphs, tinta stays a null rectangle.
        for (qsizetype i = 0; i < indices.size(); ++i)
            formatado->tinta |= fonte.boundingRect(indices[i]).translated(posicoes[i]);
    }
    return *cache.insert(chave, std::move(formatado));
}
