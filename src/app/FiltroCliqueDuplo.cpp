/*
 * An event filter owned by the button swallows its double-click events; every other event goes on
 * as usual.
 */
#include "app/FiltroCliqueDuplo.h"

#include <QAbstractButton>
#include <QEvent>

void FiltroCliqueDuplo::instalar(QAbstractButton* botao)
{
    botao->installEventFilter(new FiltroCliqueDuplo(botao));
}

bool FiltroCliqueDuplo::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::MouseButtonDblClick)
        return true;
    return QObject::eventFilter(objeto, evento);
}
