#include "app/VerificacaoAntesDeImprimir.h"

#include "app/ExibirMensagem.h"
#include "layouts/engine/TrabalhoEtiquetas.h"
#include "layouts/engine/VerificacaoCodigos.h"

bool VerificacaoAntesDeImprimir::liberar(const TrabalhoEtiquetas& trabalho, int dpi)
{
    const QVector<VerificacaoCodigos::Falha> falhas = VerificacaoCodigos::falhas(trabalho, dpi);
    if (falhas.isEmpty())
        return true;
    const VerificacaoCodigos::Falha& f = falhas.first();
    QString texto =
        QStringLiteral("O código de barras %1 da referência %2, tamanho %3, na etiqueta \"%4\" não "
                       "pôde ser lido de volta a %5 dpi: impresso assim, o leitor pode não "
                       "reconhecê-lo.")
            .arg(f.valor, f.linha.REF, f.linha.TAM, trabalho.tipo())
            .arg(dpi);
    if (falhas.size() > 1)
        texto += QStringLiteral("\r\n\r\nOutros %1 códigos de barras deste trabalho têm o mesmo problema.")
                     .arg(falhas.size() - 1);
    texto += QStringLiteral("\r\n\r\nDeseja imprimir assim mesmo?");
    return ExibirMensagem(QStringLiteral("Atenção!"), texto,
                          {QStringLiteral("Imprimir assim"), QStringLiteral("Cancelar")}, 1) == 0;
}
