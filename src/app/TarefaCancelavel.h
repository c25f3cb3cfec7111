#pragma once

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <functional>

class QWidget;

// A step that talks to a printer's spooler runs on a worker thread while the windows keep answering,
// whatever the spooler does; past a second, a progress window with "Cancelar", shown even while nothing
// moves. "Cancelar", or the program being told to end (SIGTERM), sets the step's stop flag: the step
// sees it within a fraction of a second and leaves nothing at the printer, and the wait ends with it.
namespace TarefaCancelavel {
enum class Fim { Concluida, Cancelada };

// passo runs on the worker with the stop flag and a counter of the work done (of total). Its exception
// reaches the caller, unless the step was stopped: a stop may end a step in any way.
using Passo = std::function<void(const std::atomic<bool>& parar, std::atomic<qint64>& feitos)>;
Fim executar(const QString& texto, qint64 total, QWidget* janela, const Passo& passo);
} // namespace TarefaCancelavel
