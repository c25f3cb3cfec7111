/*
 * Installs a picture chooser responder that counts calls, keeps the last title and filter, and
 * takes queued paths.
 */
#include "SeletorImagemFalso.h"

#include "app/SeletorImagem.h"

SeletorImagemFalso::SeletorImagemFalso()
{
    SeletorImagem::setRespondente([this](const QString& titulo, const QString& filtro) {
        ++m_chamadas;
        m_titulo = titulo;
        m_filtro = filtro;
        return m_respostas.isEmpty() ? QString() : m_respostas.takeFirst();
    });
}

SeletorImagemFalso::~SeletorImagemFalso()
{
    SeletorImagem::setRespondente({});
}
