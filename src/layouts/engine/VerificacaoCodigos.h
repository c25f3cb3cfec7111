#pragma once

#include "labels/LinhaImpressao.h"

#include <QString>
#include <QVector>
#include <functional>
#include <optional>

class QImage;
class TrabalhoEtiquetas;

// The check a job passes before it leaves for a printer or a file: each distinct barcode of the job
// (element and value) is drawn alone at the printer's resolution, as its pages draw it, and read back by
// an independent decoder (zxing-cpp). A job usually repeats few distinct symbols, so the check is cheap;
// one with a number per label is not, and may run on another thread (it touches nothing but the job).
namespace VerificacaoCodigos {

struct Falha
{
    LinhaImpressao linha; // the first label that carries the barcode
    QString elemento;
    QString valor;
    QString lido; // what the decoder read; empty when it read nothing
};

// Barcodes that do not read back as their own data at dpi, in the order of the labels. Labels whose
// barcode value is empty print no barcode and are not checked.
QVector<Falha> falhas(const TrabalhoEtiquetas& trabalho, int dpi);
// The same, telling progresso(feitos, total) after each distinct barcode; when it answers false the check
// stops and gives nullopt.
std::optional<QVector<Falha>> falhas(const TrabalhoEtiquetas& trabalho, int dpi,
                                     const std::function<bool(int feitos, int total)>& progresso);
// How many distinct barcodes the check reads.
int distintos(const TrabalhoEtiquetas& trabalho);

// What the decoder reads from an image: the text of the first symbol, empty when none.
QString ler(const QImage& imagem);

// What the user is told when falhas is not empty: the first barcode that did not read back, with its
// label, and how many others share the problem. tipo: the job's label type.
QString mensagem(const QVector<Falha>& falhas, const QString& tipo, int dpi);

} // namespace VerificacaoCodigos
