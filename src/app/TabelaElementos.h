#pragma once

#include "layouts/engine/Elemento.h"

#include <QTableWidget>
#include <QVector>

class QComboBox;

// The elements of a model in the editor, one row each: name, kind, box (left, top, width, height in the
// model's pixels), font family, size and bold, alignment, source (the column of a data text or a barcode,
// the caption of a fixed text, the template of a turned text) and a barcode's symbology. What the table
// does not show is kept as the element had it. Its numbers are typed within the model file's bounds.
class TabelaElementos : public QTableWidget
{
    Q_OBJECT

public:
    enum Coluna {
        ColNome,
        ColTipo,
        ColX,
        ColY,
        ColLargura,
        ColAltura,
        ColFamilia,
        ColPx,
        ColNegrito,
        ColAlinhamento,
        ColOrigem,
        ColSimbologia
    };

    explicit TabelaElementos(QWidget* parent = nullptr);

    void definir(const QVector<Elemento>& elementos, bool somenteLeitura);
    QVector<Elemento> elementos() const;

    // A new element of that kind at the band's corner, with a name no other one has; its row is selected.
    // Nothing when the model has as many elements as a model file may.
    void adicionar(TipoElemento tipo);
    // Puts the box of row linha at canto (its size kept); one alterado() when it moved.
    void moverCaixa(int linha, const QPoint& canto);
    // The selected row's element; false when none is selected.
    bool removerSelecionado();

    static QString nomeDoTipo(TipoElemento tipo);

signals:
    // Any edit, addition or removal.
    void alterado();

private:
    void acrescentarLinha(const Elemento& e);
    QComboBox* combo(int linha, int coluna) const;

    QVector<Elemento> m_originais; // one per row: the fields the table does not show
    bool m_somenteLeitura = false;
    bool m_preenchendo = false;
};
