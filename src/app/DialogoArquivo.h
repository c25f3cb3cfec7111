#pragma once

#include <QString>
#include <functional>

class QWidget;

// The save and open file dialogs of backup and restore. Tests put a respondent in front of them to
// answer without a window.
class DialogoArquivo
{
public:
    // What the dialog would have been asked.
    struct Pedido
    {
        bool salvar = false;
        QString titulo; // empty: the dialog's default
        QString filtro;
        QString sufixoPadrao; // save only: added when the typed name has no extension
        QString nomeProposto; // save only
    };
    // Returns the chosen path, empty for "cancelled".
    using Respondente = std::function<QString(const Pedido&)>;

    // An empty function restores the real dialogs.
    static void setRespondente(Respondente respondente);

    // The chosen file (with the default suffix when the user typed none), or an empty text.
    static QString salvar(QWidget* pai, const QString& filtro, const QString& sufixoPadrao,
                          const QString& nomeProposto);
    static QString abrir(QWidget* pai, const QString& titulo, const QString& filtro);
};
