#pragma once

#include "app/TratadorErros.h"

// Runs a click handler; an error it raises ends the handler and is shown by the general error handler,
// whether the click came from the mouse or from code (the application object catches only errors that
// leave an event).
template <typename Acao> void executarProtegido(Acao&& acao)
{
    try {
        acao();
    } catch (...) {
        TratadorErros::mostrar(std::current_exception());
    }
}
