#pragma once

#include <QString>

// What a print queue says of itself before a job is made for it, as its spooler answers.
struct SituacaoFila
{
    enum class Estado {
        Pronta,       // takes jobs and prints them
        Parada,       // takes jobs, which wait until someone resumes the queue
        Recusando,    // takes no jobs now
        Inexistente,  // the spooler has no such queue (or instance)
        SemServico,   // no spooler to talk to: not running, or not taking connections
        SemResposta,  // the spooler took the connection and did not answer in time
        Desconhecida, // the spooler answered otherwise: the send that follows says what went wrong
    };
    Estado estado = Estado::Pronta;
    // The spooler's reason for a queue stopped or refusing (printer-state-message), when it gives one;
    // for SemResposta, the bound in seconds.
    QString motivo;

    // Whether a job sent now would be taken.
    bool aceita() const { return estado == Estado::Pronta || estado == Estado::Parada; }
    // One Portuguese sentence for the user, naming the queue; empty for Pronta and Desconhecida.
    QString mensagem(const QString& fila) const;
};
