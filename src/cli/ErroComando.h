#pragma once

#include <QString>

// A failure of the command: the line shown on the standard error output and the exit code that goes with
// it.
struct ErroComando
{
    int codigo;
    QString mensagem;
};
