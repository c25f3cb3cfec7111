/*
 * Looks up a child widget of a window by object name, ignoring letter case, and returns the first
 * one found or null.
 */
#include "app/LocalizarEditor.h"

#include <QWidget>

QWidget* localizarEditor(QWidget* janela, const QString& nome)
{
    if (!janela || nome.isEmpty())
        return nullptr;
    const QList<QWidget*> filhos = janela->findChildren<QWidget*>();
    for (QWidget* filho : filhos) {
        if (filho->objectName().compare(nome, Qt::CaseInsensitive) == 0)
            return filho;
    }
    return nullptr;
}
