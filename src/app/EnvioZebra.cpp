/*
 * Runs the Zebra send as a cancellable task. On the worker, the printer's queue is looked up
 * first, and only an existing printer with no stop asked gets the labels, whose progress feeds the
 * task's counter. The outcome is read from two flags after the task returns: sent wins over not
 * installed, and anything else counts as cancelled.
 */
#include "app/EnvioZebra.h"

#include "app/TarefaCancelavel.h"
#include "printing/ImpressoraRaw.h"
#include "zebra/ImprimirEtiquetasZebra.h"

#include <QScopeGuard>

EnvioZebra::Resultado EnvioZebra::enviar(ImpressoraRaw& saida, const QString& impressora,
                                         const LinhasImpressao& linhas, const QImage& logo,
                                         bool comCodigoBarras, QWidget* janela, SituacaoFila* fila)
{
    bool naoInstalada = false;
    bool enviado = false;
    SituacaoFila situacao;
    // The flag is the worker's: it lives no longer than the send.
    const auto soltar = qScopeGuard([&] { saida.definirInterrupcao(nullptr); });
    TarefaCancelavel::executar(QStringLiteral("Enviando etiquetas para a Zebra..."), linhas.size(), janela,
                               [&](const std::atomic<bool>& parar, std::atomic<qint64>& feitas) {
                                   saida.definirInterrupcao(&parar);
                                   situacao = saida.situacao(impressora);
                                   if (situacao.estado == SituacaoFila::Estado::Inexistente) {
                                       naoInstalada = true;
                                   } else if (!parar) {
                                       ImprimirEtiquetasZebra(impressora, linhas, logo, comCodigoBarras,
                                                              saida, [&](qsizetype n, qsizetype) {
                                                                  feitas = n;
                                                                  return !parar;
                                                              });
                                       enviado = true;
                                   }
                               });
    if (fila)
        *fila = situacao;
    if (enviado)
        return Resultado::Enviado;
    if (naoInstalada)
        return Resultado::NaoInstalada;
    return Resultado::Cancelado;
}
