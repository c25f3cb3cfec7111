#pragma once

#include "layouts/engine/DestinoImpressao.h"
#include "layouts/engine/TrabalhoEtiquetas.h"

#include <QAbstractScrollArea>
#include <QCache>
#include <QImage>

// The pages of a job on screen, one under the other, one or two or as many as fit side by side. Only the
// pages in view are drawn, at the zoom in use, each through the one renderer for the printer the job is
// meant for; the last ones drawn are kept up to a fixed amount of memory, whatever the job's size. A page
// too big at the zoom to be drawn whole is drawn in square pieces, only those in view.
class VisaoPaginas : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum class Modo { UmaPagina, DuasPaginas, TodasPaginas };
    // How the zoom follows the window: not at all, the width of a row of pages, or a whole row in view.
    enum class Ajuste { Nenhum, Largura, Pagina };

    // What the drawn pages may keep in memory.
    static constexpr qsizetype BytesGuardados = 48 * 1024 * 1024;
    // A page whose drawing would take more than this is drawn in pieces of LadoPedaco device pixels.
    static constexpr qsizetype BytesPaginaInteira = BytesGuardados / 4;
    static constexpr int LadoPedaco = 512;

    explicit VisaoPaginas(const TrabalhoEtiquetas& trabalho, QWidget* parent = nullptr);

    int paginas() const { return m_paginas; }
    // Counts from 0.
    int paginaAtual() const { return m_atual; }
    void irParaPagina(int pagina);

    // 1 is the page's real size on this screen.
    double zoom() const { return m_zoom; }
    void definirZoom(double zoom);
    Ajuste ajuste() const { return m_ajuste; }
    void ajustar(Ajuste ajuste);
    Modo modo() const { return m_modo; }
    void definirModo(Modo modo);

    // The printer the pages are drawn for.
    void definirDestino(const DestinoImpressao& destino);

    // Pages (or pieces of pages) drawn since the window opened, and those kept now.
    int desenhadas() const { return m_desenhadas; }
    // Device pixels drawn since the window opened.
    qint64 pixelsDesenhados() const { return m_pixelsDesenhados; }
    int guardadas() const { return int(m_guardadas.count()); }
    qsizetype bytesGuardados() const { return m_guardadas.totalCost(); }

    static constexpr double ZoomMinimo = 0.1;
    static constexpr double ZoomMaximo = 10.0;

signals:
    void paginaAtualMudou(int pagina);
    void zoomMudou(double zoom);
    // A page has just been drawn on screen.
    void paginaMostrada(int pagina);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* evento) override;

private:
    int colunas() const;
    QSizeF tamanhoPagina() const; // at the zoom, in the screen's logical pixels
    double alturaLinha() const;
    double deslocamentoVertical() const;
    QPointF origemPagina(int pagina) const; // in the viewport
    // The page's size in device pixels at the zoom, and the side of the pieces it is drawn in (the
    // whole page when it is small enough).
    struct Escala
    {
        int dpiX = 0;
        int dpiY = 0;
        QSize pixels;
        int lado = 0;
    };
    Escala escala();
    // Piece (x, y) of a page at that scale.
    QImage pedaco(int pagina, int x, int y, const Escala& escala);
    void aplicarAjuste();
    void atualizarBarras();
    void esquecer();

    TrabalhoEtiquetas m_trabalho;
    DestinoImpressao m_destino;
    QSizeF m_tamanhoMm;
    int m_paginas = 0;
    int m_atual = 0;
    double m_zoom = 1.0;
    Ajuste m_ajuste = Ajuste::Pagina;
    Modo m_modo = Modo::UmaPagina;
    // Logical pixels per step of the vertical bar, so that very long jobs fit its range.
    double m_passoBarra = 1.0;
    bool m_navegando = false;
    QCache<qint64, QImage> m_guardadas; // by page and piece
    double m_escalaGuardadas = 0;       // the pixels per millimetre the kept pages were drawn at
    int m_desenhadas = 0;
    qint64 m_pixelsDesenhados = 0;
};
