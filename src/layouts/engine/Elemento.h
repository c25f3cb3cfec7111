#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <optional>

// One printed element of a layout, as the layout tables give it: positions and sizes in pixels at 96 per
// inch, relative to its band or grid cell (or to the page when naPagina is set).
enum class TipoElemento {
    TextoDados, // a column of the print row
    TextoFixo,  // its caption
    CodigoBarras,
    Imagem,      // the picture put into it, stretched to the box
    Data,        // today in the system's short date format
    TextoGirado, // turned by 90°, reading from bottom to top; text set per row
};

// Where an image element's picture comes from: what the dispatch puts into it, or, for each row, the
// window's product picture when the record is "Com imagem" (empty otherwise).
enum class OrigemImagem { Despacho, ProdutoDaJanela };

enum class Alinhamento { Esquerda, Direita, Centro, Justificado };

// Left edge of something w wide placed in [esquerda, esquerda + largura) by the alignment.
inline double alinharX(Alinhamento a, double esquerda, double largura, double w)
{
    switch (a) {
    case Alinhamento::Direita:
        return esquerda + largura - w;
    case Alinhamento::Centro:
        return esquerda + (largura - w) / 2;
    default:
        return esquerda;
    }
}

// Code128Automatico: the subsets chosen as short as possible, as a label printer's automatic mode does.
enum class Simbologia { Code128A, Ean13, Gs1_128A, Code128Automatico };

struct Fonte
{
    QString familia = QStringLiteral("Arial");
    int px = 13; // character height in pixels at 96 per inch
    bool negrito = false;

    bool operator==(const Fonte&) const = default;
};

struct Elemento
{
    QString nome;
    TipoElemento tipo = TipoElemento::TextoDados;
    QString conteudo; // column name, caption, or (turned text) the initial text
    // Turned text set for each row: the template with every {COLUMN} replaced by the row's trimmed value.
    QString modeloTexto;
    OrigemImagem origemImagem = OrigemImagem::Despacho;
    QRect caixa;
    Fonte fonte;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    bool autoSize = false;
    bool centroVertical = false;
    Simbologia simbologia = Simbologia::Code128A;
    bool mostrarTexto = true; // barcode digits under the bars
    QColor corTexto = Qt::black;
    std::optional<QColor> corFundo; // opaque background of the box
    bool naPagina = false;
    bool visivel = true;
    // Stands at another grid cell's place, as the original table had it: never printed, but named by the
    // type's rules.
    bool foraDaCelula = false;

    bool operator==(const Elemento&) const = default;
};
