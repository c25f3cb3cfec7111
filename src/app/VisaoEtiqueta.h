#pragma once

#include "app/AmostraEtiqueta.h"

#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;

// The label of the record being edited on "Detalhes", drawn as it prints, with a caption: the size shown,
// how many labels "Gerar Etiqueta" would make, and whether the barcode still has no number. Texts that do
// not fit their box get a thin red outline here only. Every change asks for a redraw; the redraw comes a
// moment later, once, however many changes came meanwhile, so that typing stays fast.
class VisaoEtiqueta : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kEsperaMs = 50;

    explicit VisaoEtiqueta(QWidget* parent = nullptr);

    // What is drawn: the editors as they are now, and the number a size already has (read only).
    void definirFonte(std::function<AmostraEtiqueta::Entrada()> fonte,
                      GeradorEtiquetas::NumeroDoTamanho numeroConhecido = {});

    // What is drawn instead: a label made by desenhista (a model being edited), shown as a sample.
    void definirDesenhista(std::function<AmostraEtiqueta::Desenho()> desenhista);

    // A change: the label is drawn again after kEsperaMs.
    void agendar();
    // Draws the label now.
    void redesenhar();

    const AmostraEtiqueta::Desenho& desenho() const { return m_desenho; }
    QString legenda() const;
    // The label as on screen, with the view's marks (for a picture of the window, or a test).
    QImage imagemComMarcas() const;
    int redesenhos() const { return m_redesenhos; }
    // Where the label's image is painted in the view; empty when there is none.
    QRectF retanguloImagem() const;
    bool redesenhoPendente() const { return m_espera.isActive(); }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    QRect areaEtiqueta() const;
    void desenharMarcas(QPainter& p, double escala) const;

    std::function<AmostraEtiqueta::Entrada()> m_fonte;
    std::function<AmostraEtiqueta::Desenho()> m_desenhista;
    std::unique_ptr<AmostraEtiqueta> m_amostra;
    AmostraEtiqueta::Desenho m_desenho;
    QTimer m_espera;
    QLabel* m_legenda = nullptr;
    int m_redesenhos = 0;
};
