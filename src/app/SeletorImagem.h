#pragma once

#include <QString>
#include <functional>

class QWidget;

// The open-file dialog for the product picture and the logo. Tests put a respondent in front of it to
// answer without a window.
class SeletorImagem
{
public:
    // Gets the dialog's title and filter; returns the chosen path, empty for "cancelled".
    using Respondente = std::function<QString(const QString& titulo, const QString& filtro)>;

    static const QString kTitulo;
    static const QString kFiltro;

    // An empty function restores the real dialog.
    static void setRespondente(Respondente respondente);
    // The chosen file, or an empty text when the user cancelled.
    static QString escolher(QWidget* pai);
};
