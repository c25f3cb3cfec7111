#pragma once

#include "labels/GeradorEtiquetas.h"
#include "labels/LinhaImpressao.h"
#include "labels/RegistroEtiqueta.h"
#include "layouts/DespachoEtiquetas.h"
#include "layouts/ImagensJanela.h"
#include "layouts/engine/DestinoImpressao.h"
#include "layouts/engine/ModuloCodigo.h"

#include <QDate>
#include <QImage>
#include <QRectF>
#include <QVector>

// One label of a record as "Gerar Etiqueta" would print it, drawn by the same renderer (or, for the
// Zebra types, from the same fields as the ZPL program), without issuing any barcode number: a size
// without a number gets an empty barcode box, reported so that a view can mark it. Keeps its own layout
// objects, apart from those of the generations.
class AmostraEtiqueta
{
public:
    // What the editors show now.
    struct Entrada
    {
        QString tipoMostrado;
        RegistroEtiqueta registro;
        GeradorEtiquetas::TextosQuantidade quantidades;
        ImagensJanela imagens;
    };

    struct Desenho
    {
        QImage imagem; // the label as large as the area asked (Zebra: its 203-dpi dots); null: no label type
        QString tamanho;  // the size shown: the first with a quantity, else the first of the catalogue
        qint64 total = 0; // the labels a generation would make
        bool zebra = false;
        bool semLogo = false;   // a Zebra label without the shop's logo, which the Zebra job refuses
        bool semNumero = false; // a barcode type whose size has no number yet
        QRectF caixaCodigo;     // with semNumero, where the barcode goes, in the image's pixels
        QVector<QRectF> textosQueNaoCabem; // in the image's pixels
        // Each barcode's module on the printer the layout is usually printed on (its PDF resolution).
        QVector<ModuloCodigo> modulos;
        QString modeloAusente; // no label: what the record is told when no model gives its type
    };

    // numeroConhecido: the number a size already has (by reading only), null when it has none.
    explicit AmostraEtiqueta(GeradorEtiquetas::NumeroDoTamanho numeroConhecido = {});

    // area: the pixels the printed layouts are drawn to fit, keeping their proportions (at 150 dpi at
    // least, for a view to scale down).
    Desenho desenhar(const Entrada& entrada, const QSize& area, const QDate& hoje);

    // A layout of no listed type (a model being edited) with one print row, drawn as it prints on a
    // printer of dpiQueCabe(dpi): the image's pixels are that printer's dots, the barcodes' modules whole
    // dots of it.
    static Desenho desenharParaImpressora(LayoutEtiqueta& layout, const LinhaImpressao& linha, int dpi,
                                          const QDate& hoje);

    // The most pixels a drawing of a label has (160 MB), enough for a letter or A4 page at 600 dpi. A larger
    // page (a model's may be a metre wide) is drawn at a lower resolution.
    static constexpr qint64 kPixelsMaximos = 40'000'000;
    // dpi, or the highest resolution under it at which the label of definicao (the page when it holds one)
    // fits in kPixelsMaximos.
    static int dpiQueCabe(const DefinicaoLayout& definicao, int dpi);

private:
    void desenharLayout(Desenho& d, LayoutEtiqueta& layout, const LinhaImpressao& linha, const QSize& area,
                        const QDate& hoje);
    // escala: image pixels per layout pixel; destino: the printer whose dots the bars follow.
    static void desenharNaEscala(Desenho& d, LayoutEtiqueta& layout, const LinhaImpressao& linha,
                                 double escala, const DestinoImpressao& destino, int dpiModulos,
                                 const QDate& hoje);
    static void desenharZebra(Desenho& d, const LinhaImpressao& linha, bool comCodigo, const QImage& logo);

    GeradorEtiquetas::NumeroDoTamanho m_numero;
    ImagensJanela m_imagens;
    DespachoEtiquetas m_despacho;
};
