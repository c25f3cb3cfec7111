#pragma once

#include "app/MensagemDialogo.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// A message of any length: a heading over the text in a read-only area that scrolls, in a box that stays
// within the screen. Closed by its button, Esc or the window's close box.
class CaixaRolavel : public QDialog
{
    Q_OBJECT

public:
    explicit CaixaRolavel(const MensagemDialogo& mensagem);

    // Modal; 0 when the button was pressed, -1 when the box was closed otherwise.
    int executar();

    QPlainTextEdit* texto() const { return m_texto; }
    QPushButton* botao() const { return m_botao; }

private:
    QPlainTextEdit* m_texto = nullptr;
    QPushButton* m_botao = nullptr;
};
