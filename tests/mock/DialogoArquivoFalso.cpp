/*
 * Installs a responder that records each backup file dialog request while alive, and installs an
 * empty one on destruction.
 */
#include "DialogoArquivoFalso.h"

DialogoArquivoFalso::DialogoArquivoFalso()
{
    DialogoArquivo::setRespondente([this](const DialogoArquivo::Pedido& pedido) {
        m_pedidos.append(pedido);
        return m_respostas.isEmpty() ? QString() : m_respostas.takeFirst();
    });
}

DialogoArquivoFalso::~DialogoArquivoFalso()
{
    DialogoArquivo::setRespondente({});
}
