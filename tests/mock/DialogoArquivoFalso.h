#pragma once

#include "app/DialogoArquivo.h"

#include <QList>
#include <QString>

// While alive, the backup file dialogs do not open: each request is recorded and answered with the next
// queued path (empty, as "Cancelar", when none is queued).
class DialogoArquivoFalso
{
public:
    DialogoArquivoFalso();
    ~DialogoArquivoFalso();
    DialogoArquivoFalso(const DialogoArquivoFalso&) = delete;
    DialogoArquivoFalso& operator=(const DialogoArquivoFalso&) = delete;

    void setProximoArquivo(const QString& caminho) { m_respostas.append(caminho); }
    const QList<DialogoArquivo::Pedido>& pedidos() const { return m_pedidos; }

private:
    QList<QString> m_respostas;
    QList<DialogoArquivo::Pedido> m_pedidos;
};
