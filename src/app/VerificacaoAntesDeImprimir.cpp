#include "app/VerificacaoAntesDeImprimir.h"

#include "app/ExibirMensagem.h"
#include "layouts/engine/TrabalhoEtiquetas.h"
#include "layouts/engine/VerificacaoCodigos.h"

bool VerificacaoAntesDeImprimir::liberar(const TrabalhoEtiquetas& trabalho, int dpi)
{
    const QVector<VerificacaoCodigos::Falha> falhas = VerificacaoCodigos::falhas(trabalho, dpi);
    if (falhas.isEmpty())
        return true;
    const QString texto = VerificacaoCodigos::mensagem(falhas, trabalho.tipo(), dpi) +
                          QStringLiteral("\r\n\r\nDeseja imprimir assim mesmo?");
    return ExibirMensagem(QStringLiteral("Atenção!"), texto,
                          {QStringLiteral("Imprimir assim"), QStringLiteral("Cancelar")}, 1) == 0;
}
