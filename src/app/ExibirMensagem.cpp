/*
 * Passes the message to Dialogos::exibir, its last field false.
 */
#include "app/ExibirMensagem.h"

#include "app/Dialogos.h"

int ExibirMensagem(const QString& titulo, const QString& texto, const QStringList& botoes, int tipo)
{
    return Dialogos::exibir({titulo, texto, botoes, tipo, false});
}
