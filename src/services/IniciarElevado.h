#pragma once

#include <QString>
#include <QStringList>

struct ResultadoElevacao
{
    bool iniciado = false;
    // When not started: pkexec's exit status (126 the authentication was refused or dismissed, 127 not
    // authorised, no authentication agent, or another failure), 128 + the signal that ended it.
    int codigo = 0;
};

// Starts a program with administrator rights through pkexec (found on PATH), its arguments each passed
// whole, and waits until the outcome is known: pkexec has replaced itself by the program (the user was
// authorised) or has ended. The wait lasts while the authentication dialog is open; meanwhile the
// application repaints but takes no input.
ResultadoElevacao IniciarElevado(const QString& programa, const QStringList& argumentos,
                                 const QString& pasta);
