/*
 * Installs a responder that records each message and takes the next queued answer. The destructor
 * installs an empty responder again.
 */
#include "DialogosFalsos.h"

#include "app/Dialogos.h"

DialogosFalsos::DialogosFalsos()
{
    Dialogos::setRespondente([this](const MensagemDialogo& mensagem) {
        m_mensagens.append(mensagem);
        return m_respostas.isEmpty() ? 0 : m_respostas.takeFirst();
    });
}

DialogosFalsos::~DialogosFalsos()
{
    Dialogos::setRespondente({});
}

void DialogosFalsos::setProximaResposta(int indice)
{
    m_respostas.append(indice);
}
