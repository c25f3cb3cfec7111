/*
 * Default raw-printer behaviour: the parts are gathered and sent whole through enviar, and whether
 * a printer exists comes from the system's printer list.
 */
#include "printing/ImpressoraRaw.h"

#include "printing/Impressoras.h"

bool ImpressoraRaw::enviarEmPartes(const QString& impressora, const ProximaParte& proxima)
{
    QByteArray dados;
    QByteArray parte;
    while (proxima(parte)) {
        dados += parte;
        // Clearing the part here means that a part still holding bytes after false is the caller's
        // stop, not leftover data.
        parte.clear();
    }
    if (!parte.isEmpty())
        return false; // stopped
    return enviar(impressora, dados);
}

bool ImpressoraRaw::existe(const QString& impressora)
{
    return Impressoras::ImpressoraExiste(impressora);
}

SituacaoFila ImpressoraRaw::situacao(const QString& impressora)
{
    SituacaoFila situacao;
    if (!existe(impressora))
        situacao.estado = SituacaoFila::Estado::Inexistente;
    return situacao;
}
