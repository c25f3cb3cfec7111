#pragma once

#include "labels/LinhasImpressao.h"

#include <QImage>
#include <QVector>
#include <functional>

class ImpressoraRaw;

// Builds the job (the logo converted once, one label per row) and sends it as one raw document. Every
// failure is an ErroEtiqueta with the text the user sees.
// The bytes go out in parts as they are built; progresso, when given, is told the labels sent so far and
// may answer false to cancel: the job is then withdrawn and ImpressaoCancelada thrown.
void ImprimirEtiquetasZebra(const QString& impressora, const LinhasImpressao& linhas, const QImage& logo,
                            bool comCodigoBarras, ImpressoraRaw& saida,
                            const std::function<bool(qsizetype feitas, qsizetype total)>& progresso = {});

// A job the user cancelled while it was being sent: nothing of it was reported as sent.
struct ImpressaoCancelada
{
};

// The logo as the graphic field every label of a job starts with; an ErroEtiqueta when it cannot be one.
QString CampoLogoZebra(const QImage& logo);

// The job of the rows in UTF-8, labels one after another with nothing in between.
QByteArray MontarTrabalhoZebra(const LinhasImpressao& linhas, const QString& campoLogo, bool comCodigoBarras);
