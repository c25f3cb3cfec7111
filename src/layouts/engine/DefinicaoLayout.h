#pragma once

#include "layouts/engine/Elemento.h"

#include <QMarginsF>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QVector>
#include <optional>

// Cells across a band: one print row per cell. Cells are larguraCelula wide, intervalo apart, and
// linhas rows of alturaLinha pixels fit on a page.
struct Grade
{
    int colunas = 2;
    int larguraCelula = 0;
    int intervalo = 0;
    int linhas = 1;
    int alturaLinha = 0;
    bool porColuna = false; // fill top to bottom, then the next column

    bool operator==(const Grade&) const = default;
};

// A page layout as data: the page in millimetres, one detail band (or grid), and its elements. The
// program's own come from its model files (see layouts/modelos).
struct DefinicaoLayout
{
    QString classe;    // TfrmRep50x30 ...
    QString relatorio; // report50_30_1col ...
    QSizeF paginaMm;
    QMarginsF margensMm;
    bool cartaUS = false; // US Letter sheet instead of paginaMm
    QRect banda;          // relative to the page's top-left corner, margins included
    std::optional<Grade> grade;
    QVector<Elemento> elementos;
    // Engine's own preview settings (its caption, a progress window while pages are prepared).
    bool previewPadrao = false;

    bool operator==(const DefinicaoLayout&) const = default;
};
