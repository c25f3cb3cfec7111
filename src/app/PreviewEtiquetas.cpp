#include "app/PreviewEtiquetas.h"

#include "app/DestinoDaImpressora.h"
#include "app/VerificacaoAntesDeImprimir.h"
#include "layouts/engine/DefinicaoLayout.h"
#include "layouts/engine/Renderizador.h"

#include <QApplication>
#include <QPaintEngine>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <memory>

QPrintPreviewDialog* PreviewEtiquetas::abrir(const TrabalhoEtiquetas& trabalho, QWidget* janela)
{
    auto impressora = std::make_shared<QPrinter>(QPrinter::HighResolution);
    impressora->setFullPage(true);
    impressora->setPageLayout(Renderizador::layoutPagina(trabalho.definicao()));
    auto* preview = new QPrintPreviewDialog(impressora.get(), janela, Qt::Window);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowModality(Qt::NonModal);
    const bool padraoDoMotor = trabalho.definicao().previewPadrao;
    if (!padraoDoMotor)
        preview->setWindowTitle(QStringLiteral("Emissão de Etiqueta"));
    preview->setAccessibleName(QStringLiteral("Emissão de Etiqueta"));

    QObject::connect(preview, &QPrintPreviewDialog::paintRequested, preview,
                     [impressora, trabalho, padraoDoMotor, preview](QPrinter* p) {
                         // The pages are drawn for the printer they go to, on screen as on paper.
                         const DestinoImpressao destino = DestinoDaImpressora::para(*p, trabalho.definicao());
                         // The preview records its pages; any other engine sends them out.
                         const bool saindo =
                             p->paintEngine() && p->paintEngine()->type() != QPaintEngine::Picture;
                         if (saindo && !VerificacaoAntesDeImprimir::liberar(trabalho, destino.dpi))
                             return; // nothing begun, nothing printed
                         std::unique_ptr<QProgressDialog> progresso;
                         if (padraoDoMotor) {
                             progresso =
                                 std::make_unique<QProgressDialog>(QStringLiteral("Preparando as páginas..."),
                                                                   QStringLiteral("Cancelar"), 0, 0, preview);
                             progresso->setWindowTitle(QStringLiteral("Rotulim"));
                             progresso->setMinimumDuration(300);
                         }
                         trabalho.imprimir(*p, destino, [&](int feitas, int total) {
                             if (!progresso)
                                 return true;
                             progresso->setMaximum(total);
                             progresso->setValue(feitas);
                             return !progresso->wasCanceled();
                         });
                     });
    preview->showMaximized();
    return preview;
}
