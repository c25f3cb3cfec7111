#pragma once

#include "labels/LinhasImpressao.h"

#include <QImage>
#include <QString>

class ImpressoraRaw;
class QWidget;

// A Zebra job sent on a worker thread while the window keeps answering, whatever the spooler does; past
// a second, a progress window with "Cancelar". "Cancelar", or the program being told to end (SIGTERM),
// stops the send at once and withdraws the job, so nothing of it reaches the printer.
namespace EnvioZebra {
enum class Resultado { Enviado, NaoInstalada, Cancelado };

// The printer is looked up on the worker too. A failed send throws its ErroEtiqueta.
Resultado enviar(ImpressoraRaw& saida, const QString& impressora, const LinhasImpressao& linhas,
                 const QImage& logo, bool comCodigoBarras, QWidget* janela);
} // namespace EnvioZebra
