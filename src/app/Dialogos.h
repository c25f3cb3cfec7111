#pragma once

#include "app/MensagemDialogo.h"

#include <functional>

// The one way messages reach the screen. Tests put a respondent in front of it to read the messages and
// answer them without a real dialog.
class Dialogos
{
public:
    // Returns the index of the chosen button, or -1.
    using Respondente = std::function<int(const MensagemDialogo&)>;

    // While set, every message goes to it instead of a window. An empty function restores the windows.
    static void setRespondente(Respondente respondente);

    // Shows the message modally and returns the index of the pressed button; -1 when it cannot be shown.
    static int exibir(const MensagemDialogo& mensagem);
};
