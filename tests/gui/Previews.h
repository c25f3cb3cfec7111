#pragma once

#include "app/PreviewEtiquetas.h"

#include <QApplication>
#include <QList>
#include <QPrinter>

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

// The first preview printed to a PDF file, as the print dialog hands it over when the user prints to a file.
inline ImpressaoEtiquetas::Resultado imprimirEmPdf(const QString& arquivo)
{
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(arquivo);
    return previews().value(0)->imprimirEm(impressora);
}
