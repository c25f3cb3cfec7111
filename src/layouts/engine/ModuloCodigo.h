#pragma once

#include "layouts/engine/Elemento.h"

#include <QString>
#include <QVector>

struct DefinicaoLayout;
struct LinhaImpressao;

// The module (X-dimension: the narrowest bar) a barcode element gets on a printer of some resolution,
// against GS1's smallest for its symbology. Information for the user only: nothing is refused for it.
struct ModuloCodigo
{
    Simbologia simbologia = Simbologia::Ean13;
    int dpi = 0;
    int pontos = 0; // printer dots per module; 0 when the box cannot give each module a dot

    double mm() const { return dpi > 0 ? pontos * 25.4 / dpi : 0; }
    // GS1's smallest X-dimension for the symbology, in millimetres: EAN-13 0.264, Code 128 (GS1-128)
    // 0.250.
    double minimoGs1Mm() const;
    bool abaixoDoMinimo() const { return mm() < minimoGs1Mm() - 1e-9; }
    // One line for the user: the module in millimetres and how it stands against GS1's minimum.
    QString descricao() const;
    // The same line shorter, for a small label; minimo() in the fewest words.
    QString resumo() const;
    QString minimo() const;

    // valor: the number the barcode carries (its length sets a Code 128's width); empty takes a 13-digit
    // number, the kind every label carries.
    static ModuloCodigo de(const Elemento& e, const QString& valor, int dpi);
    // Every visible barcode of the layout with the row's values, in the order of its elements.
    static QVector<ModuloCodigo> doLayout(const DefinicaoLayout& d, const LinhaImpressao& linha, int dpi);
};
