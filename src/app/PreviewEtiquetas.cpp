#include "app/PreviewEtiquetas.h"

#include "layouts/engine/DefinicaoLayout.h"
#include "layouts/engine/Renderizador.h"

#include <QApplication>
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
                         std::unique_ptr<QProgressDialog> progresso;
                         if (padraoDoMotor) {
                             progresso =
                                 std::make_unique<QProgressDialog>(QStringLiteral("Preparando as páginas..."),
                                                                   QStringLiteral("Cancelar"), 0, 0, preview);
                             progresso->setWindowTitle(QStringLiteral("Rotulim"));
                             progresso->setMinimumDuration(300);
                         }
                         trabalho.imprimir(*p, {}, [&](int feitas, int total) {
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
