#pragma once

#include "app/MensagemDialogo.h"

#include <QList>

// While alive, messages go here instead of to the screen: each one is recorded and answered with the
// next queued answer (0, the first button, when none is queued).
class DialogosFalsos
{
public:
    DialogosFalsos();
    ~DialogosFalsos();
    DialogosFalsos(const DialogosFalsos&) = delete;
    DialogosFalsos& operator=(const DialogosFalsos&) = delete;

    void setProximaResposta(int indice);
    const QList<MensagemDialogo>& mensagens() const { return m_mensagens; }
    void limpar() { m_mensagens.clear(); }

private:
    QList<MensagemDialogo> m_mensagens;
    QList<int> m_respostas;
};
