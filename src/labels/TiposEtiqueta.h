#pragma once

#include <QString>
#include <QVector>

// The 29 label types in the order of the selector, and what each one prints with: the page types as the
// built-in model files give them, and the two Zebra types.
namespace TiposEtiqueta {

// The built-in layout a type prints with (its model file is named after classe()), or the Zebra output.
enum class Saida {
    Preco,
    Laser,
    Rep29x90,
    Rep50x30,
    Rep50x30_2col,
    Rep50x30_2colSimples,
    Rep60x30,
    Rep60x40,
    Rep60x40Ecommerce,
    Rep60x40Ecommerce2,
    Rep60x40Veze,
    Rep70x35,
    Rep75x35,
    Rep80x30,
    Rep80x40,
    Rep100x25,
    Rep100x50,
    Rep100x150,
    Zebra, // raw ZPL to the Zebra printer
};

// What the dispatch does with the layout's barcode element before the preview.
enum class AcaoCodigo { Mostrar, Ocultar, ComoDesenhado, Nenhuma };

// P: product picture when there is one and the option is "Com imagem", else the element is hidden.
// Q: product picture when there is one, else empty. L: logo when there is one, else empty.
// R: product picture when there is one, else empty (and a message before the preview).
enum class RegraImagem { P, Q, L, R };

struct Imagem
{
    RegraImagem regra;
    QString elemento;

    bool operator==(const Imagem&) const = default;
};

struct Tipo
{
    QString nome; // as listed in the selector (one of them ends with a blank)
    bool codigoBarras;
    Saida saida;
    AcaoCodigo acaoCodigo;
    QString elementoCodigo;
    QVector<Imagem> imagens;
};

const QVector<Tipo>& todos();
// The layout class of a page output (TfrmRep60x40 ...), the name of its model; empty for the Zebra.
QString classe(Saida saida);
// The type whose list text, trimmed, equals the given (already trimmed) text exactly; null otherwise.
const Tipo* procurar(const QString& tipoLimpo);
bool temCodigoBarras(const QString& tipoLimpo);
bool ehZebra(const QString& textoMostrado);

inline const QString kLaser = QStringLiteral("25,4 x 66,7 (laser)");
inline const QString kZebraCom = QStringLiteral("60 x 30 - Com Código Barras - ZEBRA");
inline const QString kZebraSem = QStringLiteral("60 x 30 - Sem Código Barras - ZEBRA");

} // namespace TiposEtiqueta
