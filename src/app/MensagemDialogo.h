#pragma once

#include <QString>
#include <QStringList>

// One message put to the user: what ExibirMensagem shows, or the general error handler's report.
struct MensagemDialogo
{
    QString titulo;
    QString texto;
    QStringList botoes;
    int tipo = 0;                // 0 information, 1 warning, 2 error, 3 question; anything else information
    bool erroNaoTratado = false; // true: an exception that left an event handler
    bool rolavel = false; // a text of any length: one button, the text scrolls in a box within the screen
};
