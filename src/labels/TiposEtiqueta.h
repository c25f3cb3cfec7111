#pragma once

#include <QString>
#include <QVector>
#include <memory>
#include <optional>

struct ModeloLayout;

// The label types in the order of the selector, and what each one prints with: the page types as the
// model files give them (the program's own, then the shop's), and the two Zebra types.
namespace TiposEtiqueta {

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
    AcaoCodigo acaoCodigo;
    QString elementoCodigo;
    QVector<Imagem> imagens;
    // The model it prints with, never changed once read; null for the Zebra output (raw ZPL).
    std::shared_ptr<const ModeloLayout> modelo;
    QString arquivo; // the shop's model file; empty for the program's own types

    bool zebra() const { return !modelo; }
};

// Every type the program offers now (a copy: a reload of the models later leaves it as it is).
QVector<Tipo> todos();
// The type whose list text, trimmed, equals the given (already trimmed) text exactly; none otherwise.
std::optional<Tipo> procurar(const QString& tipoLimpo);
bool temCodigoBarras(const QString& tipoLimpo);
bool ehZebra(const QString& textoMostrado);

inline const QString kLaser = QStringLiteral("25,4 x 66,7 (laser)");
inline const QString kZebraCom = QStringLiteral("60 x 30 - Com Código Barras - ZEBRA");
inline const QString kZebraSem = QStringLiteral("60 x 30 - Sem Código Barras - ZEBRA");

} // namespace TiposEtiqueta
