#pragma once

#include "app/MensagemDialogo.h"

#include <QList>
#include <QMessageBox>

// A message box that closes only through one of the caller's buttons: Esc and the close box do nothing.
class CaixaMensagem : public QMessageBox
{
    Q_OBJECT

public:
    explicit CaixaMensagem(const MensagemDialogo& mensagem);

    // Modal; the index of the pressed button, -1 when none was pressed.
    int executar();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    QList<QAbstractButton*> m_botoes;
};
