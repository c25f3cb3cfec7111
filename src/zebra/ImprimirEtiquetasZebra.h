#pragma once

#include "labels/LinhasImpressao.h"

#include <QImage>
#include <QVector>

class ImpressoraRaw;

// Builds the job (the logo converted once, one label per row) and sends it as one raw document. Every
// failure is an ErroEtiqueta with the text the user sees.
void ImprimirEtiquetasZebra(const QString& impressora, const LinhasImpressao& linhas, const QImage& logo,
                            bool comCodigoBarras, ImpressoraRaw& saida);

// The job of the rows in UTF-8, labels one after another with nothing in between.
QByteArray MontarTrabalhoZebra(const LinhasImpressao& linhas, const QString& campoLogo, bool comCodigoBarras);
