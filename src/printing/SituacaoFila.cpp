/*
 * Turns a queue state into one Portuguese sentence for the user. The queue name and, where given,
 * the spooler's reason are filled into each state's template.
 */
#include "printing/SituacaoFila.h"

QString SituacaoFila::mensagem(const QString& fila) const
{
    switch (estado) {
    case Estado::Pronta:
    case Estado::Desconhecida:
        return {};
    case Estado::Parada:
        return QStringLiteral(
                   "A fila de impressão %1 está parada%2: as etiquetas ficam esperando na fila até "
                   "que alguém retome a fila.")
            .arg(fila, motivo.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(motivo));
    case Estado::Recusando:
        return QStringLiteral("A fila de impressão %1 não está aceitando trabalhos: %2.")
            .arg(fila, motivo.isEmpty() ? QStringLiteral("a fila foi desativada no servidor de impressão")
                                        : motivo);
    case Estado::Inexistente:
        return QStringLiteral("A fila de impressão %1 não existe.").arg(fila);
    case Estado::SemServico:
        return QStringLiteral("O serviço de impressão (CUPS) não está funcionando neste computador: não foi "
                              "possível conectar a ele para usar a fila %1.")
            .arg(fila);
    case Estado::SemResposta:
        return QStringLiteral("O serviço de impressão (CUPS) não respondeu em %2 segundos: não foi possível "
                              "conferir a fila %1.")
            .arg(fila, motivo);
    }
    // Reached only for a value outside the enumerators.
    return {};
}
