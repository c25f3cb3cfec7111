#pragma once

#include "labels/LinhasImpressao.h"
#include "layouts/engine/DestinoImpressao.h"

#include <QDate>
#include <QImage>
#include <QPageLayout>
#include <QRect>
#include <QTransform>
#include <QVector>
#include <functional>

class LayoutEtiqueta;
class QPagedPaintDevice;
class QPainter;
struct DefinicaoLayout;
struct Elemento;

// The one renderer of every layout: preview, printing, PDF and tests all paint through it. Coordinates of
// the layout (pixels at 96 per inch) are scaled to the device; every element is clipped to its band or
// cell; barcode modules are whole dots of the printer the drawing is for (the destination), their edges
// on its dot grid.
namespace Renderizador {

// Labels a page holds, at least one; pages for that many labels, rounded up (counted in 64 bits).
qint64 etiquetasPorPagina(const DefinicaoLayout& definicao);
int paginas(const DefinicaoLayout& definicao, qint64 linhas);
// The page with no margins of its own: the layout draws its margins itself.
QPageLayout layoutPagina(const DefinicaoLayout& definicao);

// The first label of a page (its band, or its first grid cell), in the layout's pixels from the page's
// corner.
QRect primeiraEtiqueta(const DefinicaoLayout& definicao);
// The first label with what its page prints around it: the first grid cell, or the whole page when a page
// holds one label (its page elements included). In the layout's pixels from the page's corner.
QRect etiquetaComPagina(const DefinicaoLayout& definicao);

// The frame every page is drawn in for a destination: desenhar gets the painter in the layout's pixels
// (96 per inch) from the page's corner, moved by the calibration in whole dots, and the transform from
// the printer's dots to the device.
void desenharNaPagina(
    QPainter& painter, const DestinoImpressao& destino,
    const std::function<void(QPainter&, const QTransform& pontosParaDispositivo)>& desenhar);

// The text elements of the first label whose text does not fit where it is drawn, so it prints clipped:
// their boxes in the layout's pixels from the label's corner. For a view that marks them; what prints is
// not changed.
QVector<QRectF> textosQueNaoCabem(LayoutEtiqueta& layout, const LinhaImpressao& linha, const QDate& hoje);

// Page numbers count from 0. hoje is the date printed by date elements.
void desenharPagina(QPainter& painter, LayoutEtiqueta& layout, const LinhasImpressao& linhas, int pagina,
                    const QDate& hoje, const DestinoImpressao& destino = {});

// The layout object that draws label i of a job. Labels of several records share a page, each drawn by
// its own record's layout object (its pictures); all of them are of one definition.
using LayoutDaEtiqueta = std::function<LayoutEtiqueta&(qsizetype indice)>;
// A page of such a job: definicao gives the page and its cells.
void desenharPagina(QPainter& painter, const DefinicaoLayout& definicao, const LayoutDaEtiqueta& layoutDe,
                    const LinhasImpressao& linhas, int pagina, const QDate& hoje,
                    const DestinoImpressao& destino = {});

// Every page onto a paged device (printer, PDF writer), each drawn by desenhar. progresso, when given,
// is told each page done and may answer false to stop.
void imprimir(QPagedPaintDevice& dispositivo, const DefinicaoLayout& definicao, int paginas,
              const std::function<void(QPainter&, int pagina)>& desenhar,
              const std::function<bool(int feitas, int total)>& progresso = {});

// One barcode element with its value, alone on a white image whose pixels are the dots of a printer of
// dpi, drawn as a page for that printer draws it, with a quiet zone around. A null image when the value
// gives no symbol or the symbol gets less than a dot per module (the empty box).
QImage codigoIsolado(const Elemento& e, const QString& valor, int dpi);

// Readies a paged device for the layout's pages (no margins, the layout's page size) and begins painter
// on it; throws std::runtime_error with a Portuguese message when printing cannot start.
void iniciar(QPainter& painter, QPagedPaintDevice& dispositivo, const DefinicaoLayout& definicao);

} // namespace Renderizador
