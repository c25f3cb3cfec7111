#pragma once

#include <QString>
#include <functional>

// A step that may block for long (attaching a database on a server that does not answer) runs on a
// worker thread while the GUI thread keeps its event loop: windows stay painted, a small window says
// what is awaited once the wait is noticeable, and SIGTERM ends the program at once (nothing is open
// yet that could be lost). The step's exception reaches the caller.
namespace EsperaAtiva {
void executar(const QString& aviso, const std::function<void()>& passo);
} // namespace EsperaAtiva
