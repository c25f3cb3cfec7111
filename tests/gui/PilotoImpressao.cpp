// Loaded into the real program (LD_PRELOAD) by a test: it drives the windows as a user would, up to a
// print of the list's labels to the PDF file named by ROTULIM_PILOTO_PDF, and then leaves the program
// alone. Only the toolkit's own interfaces are used: the program's objects are found by name.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>

namespace {

QWidget* achar(const char* classe, const QString& nome = {})
{
    for (QWidget* janela : QApplication::topLevelWidgets()) {
        if (!janela->isVisible())
            continue;
        if (janela->inherits(classe) && (nome.isEmpty() || janela->objectName() == nome))
            return janela;
        for (QWidget* w : janela->findChildren<QWidget*>(nome))
            if (w->inherits(classe))
                return w;
    }
    return nullptr;
}

void clicarDepois(QAbstractButton* botao)
{
    QMetaObject::invokeMethod(botao, &QAbstractButton::click, Qt::QueuedConnection);
}

void pilotar()
{
    const QString pdf = qEnvironmentVariable("ROTULIM_PILOTO_PDF");
    if (pdf.isEmpty())
        return;
    auto* passo = new QTimer(qApp);
    auto* etapa = new int(0);
    QObject::connect(passo, &QTimer::timeout, qApp, [passo, etapa, pdf] {
        switch (*etapa) {
        case 0: // the list searched
            if (auto* b = qobject_cast<QPushButton*>(achar("QPushButton", QStringLiteral("btnPesquisa")))) {
                clicarDepois(b);
                *etapa = 1;
            }
            return;
        case 1: // its first record chosen, and its labels generated
            if (auto* lista = qobject_cast<QAbstractItemView*>(
                    achar("QAbstractItemView", QStringLiteral("dbgListagem")));
                lista && lista->model() && lista->model()->rowCount() > 0) {
                lista->selectionModel()->select(lista->model()->index(0, 0),
                                                QItemSelectionModel::ClearAndSelect |
                                                    QItemSelectionModel::Rows);
                clicarDepois(qobject_cast<QPushButton*>(achar("QPushButton", QStringLiteral("btnGeraLote"))));
                *etapa = 2;
            }
            return;
        case 2: // "Imprimir" on the preview
            for (QWidget* janela : QApplication::topLevelWidgets())
                if (janela->isVisible() && janela->inherits("PreviewEtiquetas"))
                    if (auto* imprimir = janela->findChild<QAction*>(QStringLiteral("imprimir"))) {
                        QMetaObject::invokeMethod(imprimir, &QAction::trigger, Qt::QueuedConnection);
                        *etapa = 3;
                    }
            return;
        case 3: // the print dialog: to a PDF file
            if (auto* dialogo = qobject_cast<QPrintDialog*>(achar("QPrintDialog"))) {
                auto* impressoras = dialogo->findChild<QComboBox*>(QStringLiteral("printers"));
                auto* arquivo = dialogo->findChild<QLineEdit*>(QStringLiteral("filename"));
                if (!impressoras || !arquivo)
                    return;
                for (int i = 0; i < impressoras->count(); ++i)
                    if (impressoras->itemText(i).contains(QStringLiteral("PDF")))
                        impressoras->setCurrentIndex(i);
                arquivo->setText(pdf);
                QMetaObject::invokeMethod(dialogo, &QDialog::accept, Qt::QueuedConnection);
                *etapa = 4;
                passo->stop();
            }
            return;
        }
    });
    passo->start(100);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(pilotar)
