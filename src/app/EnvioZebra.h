#pragma once

#include "labels/LinhasImpressao.h"
#include "printing/SituacaoFila.h"

#include <QImage>
#include <QString>

class ImpressoraRaw;
class QWidget;

// A Zebra job sent on a worker thread while the window keeps answering, whatever the spooler does; past
// a second, a progress window with "Cancelar". "Cancelar", or the program being told to end (SIGTERM),
// stops the send at once: the spooler never gets the job whole, so it makes no job of it and nothing
// reaches the printer.
namespace EnvioZebra {
enum class Resultado { Enviado, NaoInstalada, Cancelado };

// The printer is looked up on the worker too; fila, when given, gets what its queue said then (a job
// sent to a stopped queue waits there). A failed send throws its ErroEtiqueta.
Resultado enviar(ImpressoraRaw& saida, const QString& impressora, const LinhasImpressao& linhas,
                 const QImage& logo, bool comCodigoBarras, QWidget* janela, SituacaoFila* fila = nullptr);
} // namespace EnvioZebra
