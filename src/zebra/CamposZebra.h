#pragma once

#include <QPoint>
#include <QString>

struct LinhaImpressao;

// What one Zebra label shows, worked out once for both the ZPL program and its drawing on screen: the
// barcode number (empty: no barcode), the text line and the width of its characters. Positions and sizes
// are in the printer's dots (203 per inch) on the 60 × 30 mm label.
struct CamposZebra
{
    static constexpr int kLargura = 480; // ^PW
    static constexpr int kAltura = 240;  // ^LL
    static constexpr int kDpi = 203;
    static constexpr QPoint kOrigemLogo{10, 20};
    static constexpr int kLadoLogo = 105;
    static constexpr QPoint kOrigemCodigo{190, 20};
    static constexpr int kModulo = 2;        // ^BY2
    static constexpr int kAlturaBarras = 60; // ^BC...,60
    static constexpr QPoint kOrigemTexto{10, 170};
    static constexpr int kAlturaTexto = 22; // ^A0N,22,...

    QString codigoBarras;
    QString linha;
    int larguraCaracteres = kAlturaTexto;

    // The fields of a label: "Ref: ...   Cor: ...   Nº ...", in narrower characters when the line would
    // run past the label's edge.
    static CamposZebra de(const QString& codigoBarras, const QString& referencia, const QString& cor,
                          const QString& tamanho);
    // The fields of a print row, trimmed as the job sends them; the number only with a barcode.
    static CamposZebra daLinha(const LinhaImpressao& linha, bool comCodigoBarras);

    bool temCodigo() const { return !codigoBarras.isEmpty(); }
};
