#pragma once

#include "app/ImpressaoEtiquetas.h"
#include "layouts/engine/TrabalhoEtiquetas.h"

#include <QDialog>
#include <QPrinter>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class VisaoPaginas;

// The preview window of a generation: non-modal and maximised, caption "Emissão de Etiqueta" (layouts that
// keep the engine's own settings show the toolkit's caption and its progress text while printing). It
// owns its job, so what it prints is what it showed, whatever later generations do. Pages are drawn for
// the printer it will print to; zoom, page navigation, one, two or all pages, page setup and printing
// through the printer dialog, with the keyboard too (PgUp/PgDn, Home/End, Ctrl+P, Ctrl++/Ctrl+-).
class PreviewEtiquetas : public QDialog
{
    Q_OBJECT

public:
    static PreviewEtiquetas* abrir(const TrabalhoEtiquetas& trabalho, QWidget* janela);

    PreviewEtiquetas(const TrabalhoEtiquetas& trabalho, QWidget* janela);

    const TrabalhoEtiquetas& trabalho() const { return m_trabalho; }
    VisaoPaginas* visao() const { return m_visao; }
    QPrinter& impressora() { return m_impressora; }
    // The zoom as shown, "514,9%".
    QString textoZoom() const;
    // "N / total" as the page field and its label show it.
    QString textoPagina() const;
    QAction* acao(const QString& nome) const;

    // Print with the printer as the print dialog left it: the pages drawn for it, the barcodes read back,
    // then the pages one by one. Asked while a print of the window runs, it does nothing (Cancelado);
    // meanwhile the window does not close.
    ImpressaoEtiquetas::Resultado imprimirEm(QPrinter& impressora);

    // "514,9%" in the Brazilian way; 0 when the text is no zoom.
    static QString formatarZoom(double zoom);
    static double lerZoom(const QString& texto);

protected:
    void closeEvent(QCloseEvent* evento) override;

public slots:
    void reject() override;

private:
    void montarBarra();
    void imprimir();
    void configurarPagina();
    void mostrarPagina(int pagina);
    void mostrarZoom(double zoom);
    void zoomDigitado();
    void paginaDigitada();
    void atualizarDestino();
    QAction* novaAcao(const QString& nome, const QString& texto, const QString& icone,
                      const QList<QKeySequence>& teclas = {});

    TrabalhoEtiquetas m_trabalho;
    QPrinter m_impressora;
    VisaoPaginas* m_visao;
    QComboBox* m_zoom = nullptr;
    QLineEdit* m_pagina = nullptr;
    QLabel* m_total = nullptr;
    bool m_imprimindo = false;
};
