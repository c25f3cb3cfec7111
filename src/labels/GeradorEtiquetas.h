#pragma once

#include "labels/LinhasImpressao.h"
#include "labels/RegistroEtiqueta.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>
#include <optional>

class EmissorCodigoBarras;

// Turns a label record into its print rows: every unit of every size with a positive quantity, in the
// order of the size catalogue; a size's units are one row with their count.
namespace GeradorEtiquetas {

// The quantity editors' shown texts in catalogue order; nullopt where the window has no such editor.
using TextosQuantidade = std::array<std::optional<QString>, 53>;

// The label type as shown, without leading and trailing characters below code 33.
QString tipoLimpo(const QString& textoMostrado);

// A quantity text as the expansion reads it: a 32-bit decimal integer, else 0.
int quantidade(const std::optional<QString>& texto);

// How many labels the quantities make.
qint64 total(const TextosQuantidade& quantidades);

// The price in the currency form of the locale, two decimals; no price reads as zero.
QString precoFormatado(const std::optional<FbNumeric>& preco, const QLocale& local = QLocale::system());

// The sizes whose rows carry a barcode number, in catalogue order: those with labels, for the barcode
// label types only.
QStringList tamanhosComCodigo(const QString& tipoEtiqueta, const TextosQuantidade& quantidades);

// The rows of one generation. Barcode numbers come from emissor for the barcode label types only (it
// is not touched otherwise; when null, only the record's own EAN is given), all the sizes' at once. An error getting them ends
// the expansion with that error.
LinhasImpressao expandir(const RegistroEtiqueta& registro, const QString& tipoEtiqueta,
                         const TextosQuantidade& quantidades, EmissorCodigoBarras* emissor,
                         const QLocale& local = QLocale::system());

// The same rows with the barcode numbers from numero (record, size), asked once per size for the barcode
// label types only.
using NumeroDoTamanho = std::function<QString(const RegistroEtiqueta& registro, const QString& tamanho)>;
LinhasImpressao expandir(const RegistroEtiqueta& registro, const QString& tipoEtiqueta,
                         const TextosQuantidade& quantidades, const NumeroDoTamanho& numero,
                         const QLocale& local = QLocale::system());
// The numbers already had: codigos[i] for tamanhos[i].
NumeroDoTamanho numerosDados(const QStringList& tamanhos, const QStringList& codigos);

} // namespace GeradorEtiquetas
