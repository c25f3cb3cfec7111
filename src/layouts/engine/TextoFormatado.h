#pragma once

#include "layouts/engine/Elemento.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QList>
#include <QRectF>
#include <memory>

// A font and its metrics, looked up once per face, size and weight: the font database is slow to ask.
struct FonteResolvida
{
    QFont fonte;
    QFontMetricsF metricas;
    QString chave;

    // Shared entries: a holder keeps its entry alive whatever the cache does afterwards.
    static std::shared_ptr<const FonteResolvida> de(const Fonte& f);
};

// A line of text shaped once: its glyphs placed from the line's top-left corner, its advance, and where
// its ink falls. Labels of one generation repeat the same few texts, so shaping is kept in a bounded
// cache; what it hands out stays valid for as long as the caller holds it, even after the cache drops it.
struct TextoFormatado
{
    QList<QGlyphRun> glifos;
    double largura = 0;
    double altura = 0;
    QRectF tinta;

    static std::shared_ptr<const TextoFormatado> de(const FonteResolvida& f, const QString& texto);
};
