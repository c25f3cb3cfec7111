#pragma once

#include "app/PreviewEtiquetas.h"

#include <QApplication>
#include <QList>

// The label previews on screen, and closing them all (their windows delete themselves on close).
inline QList<PreviewEtiquetas*> previews()
{
    QList<PreviewEtiquetas*> lista;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<PreviewEtiquetas*>(w); p && p->isVisible())
            lista << p;
    return lista;
}

inline void fecharPreviews()
{
    for (PreviewEtiquetas* p : previews())
        p->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
