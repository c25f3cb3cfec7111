/*
 * Opens a non-modal, maximized window that previews a label job page by page and prints it. The
 * toolbar built in montarBarra drives VisaoPaginas: fitting, typed or stepped zoom, page
 * navigation, view modes, page setup and printing. The view's paginaAtualMudou and zoomMudou
 * signals keep the page box and the zoom box up to date. The window holds a high-resolution
 * QPrinter whose page layout comes from the job's definition. Before printing, the view is pointed
 * at that printer's destination and the job is handed to ImpressaoEtiquetas. m_imprimindo stops a
 * second print from starting while one is running, and keeps the window open until the print ends.
 */
#include "app/PreviewEtiquetas.h"

#include "app/DestinoDaImpressora.h"
#include "app/ExecutarProtegido.h"
#include "app/VisaoPaginas.h"
#include "layouts/engine/DefinicaoLayout.h"
#include "layouts/engine/Renderizador.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QLocale& brasil()
{
    // The locale is built once and shared. Brazilian Portuguese uses a comma as the decimal
    // separator, so formatarZoom(1.25) gives "125,0%" and lerZoom reads that text back as 1.25.
    static const QLocale local(QLocale::Portuguese, QLocale::Brazil);
    return local;
}

// The toolkit's own pictures for these buttons, the ones its preview shows.
QIcon icone(const QString& nome)
{
    return QIcon(QStringLiteral(":/qt-project.org/dialogs/qprintpreviewdialog/images/%1-24.png").arg(nome));
}

} // namespace

PreviewEtiquetas* PreviewEtiquetas::abrir(const TrabalhoEtiquetas& trabalho, QWidget* janela)
{
    // The window deletes itself on close (WA_DeleteOnClose), so the returned pointer is valid only
    // while it is open. As a Qt child of janela, it is also deleted if janela goes first.
    auto* preview = new PreviewEtiquetas(trabalho, janela);
    preview->showMaximized();
    return preview;
}

PreviewEtiquetas::PreviewEtiquetas(const TrabalhoEtiquetas& trabalho, QWidget* janela)
    : QDialog(janela, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint),
      m_trabalho(trabalho), m_impressora(QPrinter::HighResolution),
      m_visao(new VisaoPaginas(m_trabalho, this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // The layouts that keep the engine's settings keep its caption too.
    setWindowTitle(m_trabalho.definicao().previewPadrao
                       ? QCoreApplication::translate("QPrintPreviewDialog", "Print Preview")
                       : QStringLiteral("Emissão de Etiqueta"));
    setAccessibleName(QStringLiteral("Emissão de Etiqueta"));
    // Full page means positions are measured from the paper's edge, matching the layout that the
    // definition describes.
    m_impressora.setFullPage(true);
    m_impressora.setPageLayout(Renderizador::layoutPagina(m_trabalho.definicao()));
    // trimmed drops the trailing space when tipo() gives empty text, leaving just "Etiquetas".
    m_impressora.setDocName(QStringLiteral("Etiquetas %1").arg(m_trabalho.tipo()).trimmed());

    // The bar must exist before the calls below, because mostrarPagina writes m_pagina and
    // mostrarZoom writes m_zoom, and both are created in montarBarra.
    montarBarra();
    connect(m_visao, &VisaoPaginas::paginaAtualMudou, this, &PreviewEtiquetas::mostrarPagina);
    connect(m_visao, &VisaoPaginas::zoomMudou, this, &PreviewEtiquetas::mostrarZoom);
    // The view is given this printer's destination before the window first shows anything.
    atualizarDestino();
    mostrarPagina(0);
    mostrarZoom(m_visao->zoom());
    m_visao->setFocus();
}

QAction* PreviewEtiquetas::novaAcao(const QString& nome, const QString& texto, const QString& nomeIcone,
                                    const QList<QKeySequence>& teclas)
{
    // The action is added to the dialog itself, so its window-wide shortcut works even while focus
    // is in the view. Its object name lets acao() find it later.
    auto* a = new QAction(icone(nomeIcone), texto, this);
    a->setObjectName(nome);
    a->setShortcuts(teclas);
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
    return a;
}

void PreviewEtiquetas::montarBarra()
{
    auto* barra = new QToolBar(this);
    barra->setIconSize(QSize(24, 24));

    QAction* largura =
        novaAcao(QStringLiteral("ajustarLargura"), QStringLiteral("Ajustar à largura"), "zoom-fit-width");
    QAction* pagina =
        novaAcao(QStringLiteral("ajustarPagina"), QStringLiteral("Ajustar à página"), "zoom-fit-page");
    for (QAction* a : {largura, pagina})
        a->setCheckable(true);
    pagina->setChecked(true);
    auto* ajustes = new QActionGroup(this);
    // ExclusiveOptional lets both fit buttons be unchecked, which mostrarZoom needs after a manual
    // zoom. The plain exclusive policy would keep one of them checked.
    ajustes->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    ajustes->addAction(largura);
    ajustes->addAction(pagina);
    connect(largura, &QAction::triggered, this, [this] { m_visao->ajustar(VisaoPaginas::Ajuste::Largura); });
    connect(pagina, &QAction::triggered, this, [this] { m_visao->ajustar(VisaoPaginas::Ajuste::Pagina); });
    barra->addAction(largura);
    barra->addAction(pagina);

    m_zoom = new QComboBox(barra);
    m_zoom->setObjectName(QStringLiteral("cbbZoom"));
    m_zoom->setEditable(true);
    // NoInsert keeps typed values out of the preset list.
    m_zoom->setInsertPolicy(QComboBox::NoInsert);
    m_zoom->setMinimumContentsLength(7);
    for (double z : {0.125, 0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 4.0, 8.0})
        m_zoom->addItem(formatarZoom(z));
    connect(m_zoom->lineEdit(), &QLineEdit::editingFinished, this, &PreviewEtiquetas::zoomDigitado);
    // A preset picked from the list arrives through textActivated; typed text arrives through
    // editingFinished.
    connect(m_zoom, &QComboBox::textActivated, this, &PreviewEtiquetas::zoomDigitado);
    barra->addWidget(m_zoom);
    QAction* mais = novaAcao(QStringLiteral("aumentarZoom"), QStringLiteral("Aumentar zoom"), "zoom-in",
                             {QKeySequence::ZoomIn, QKeySequence(Qt::Key_Plus)});
    QAction* menos = novaAcao(QStringLiteral("diminuirZoom"), QStringLiteral("Diminuir zoom"), "zoom-out",
                              {QKeySequence::ZoomOut, QKeySequence(Qt::Key_Minus)});
    // Steps multiply or divide by 1.25. For example, 100% goes to 125% with "+" and to 80% with
    // "-".
    connect(mais, &QAction::triggered, this, [this] { m_visao->definirZoom(m_visao->zoom() * 1.25); });
    connect(menos, &QAction::triggered, this, [this] { m_visao->definirZoom(m_visao->zoom() / 1.25); });
    barra->addAction(mais);
    barra->addAction(menos);
    barra->addSeparator();

    const auto irPara = [this](auto destino) {
        // destino is called when the action fires, not when it is connected, so previous and next
        // read the page that is current at the click.
        return [this, destino] { m_visao->irParaPagina(destino()); };
    };
    QAction* primeira = novaAcao(QStringLiteral("primeiraPagina"), QStringLiteral("Primeira página"),
                                 "go-first", {QKeySequence(Qt::Key_Home)});
    QAction* anterior = novaAcao(QStringLiteral("paginaAnterior"), QStringLiteral("Página anterior"),
                                 "go-previous", {QKeySequence(Qt::Key_PageUp)});
    QAction* proxima = novaAcao(QStringLiteral("proximaPagina"), QStringLiteral("Próxima página"), "go-next",
                                {QKeySequence(Qt::Key_PageDown)});
    QAction* ultima = novaAcao(QStringLiteral("ultimaPagina"), QStringLiteral("Última página"), "go-last",
                               {QKeySequence(Qt::Key_End)});
    connect(primeira, &QAction::triggered, this, irPara([] { return 0; }));
    connect(anterior, &QAction::triggered, this, irPara([this] { return m_visao->paginaAtual() - 1; }));
    connect(proxima, &QAction::triggered, this, irPara([this] { return m_visao->paginaAtual() + 1; }));
    connect(ultima, &QAction::triggered, this, irPara([this] { return m_visao->paginas() - 1; }));
    barra->addAction(primeira);
    barra->addAction(anterior);
    m_pagina = new QLineEdit(barra);
    m_pagina->setObjectName(QStringLiteral("edtPagina"));
    m_pagina->setAlignment(Qt::AlignRight);
    // The accepted range is fixed at build time from the page count. With zero pages it is still 1
    // to 1.
    m_pagina->setValidator(new QIntValidator(1, std::max(1, m_visao->paginas()), m_pagina));
    // The box is wide enough for eight digits in the current font.
    m_pagina->setMaximumWidth(m_pagina->fontMetrics().horizontalAdvance(QStringLiteral("00000000")));
    connect(m_pagina, &QLineEdit::editingFinished, this, &PreviewEtiquetas::paginaDigitada);
    barra->addWidget(m_pagina);
    m_total = new QLabel(QStringLiteral(" / %1 ").arg(m_visao->paginas()), barra);
    barra->addWidget(m_total);
    barra->addAction(proxima);
    barra->addAction(ultima);
    barra->addSeparator();

    QAction* uma = novaAcao(QStringLiteral("umaPagina"), QStringLiteral("Uma página"), "view-pages-single");
    QAction* duas =
        novaAcao(QStringLiteral("duasPaginas"), QStringLiteral("Duas páginas"), "view-pages-facing");
    QAction* todas =
        novaAcao(QStringLiteral("todasPaginas"), QStringLiteral("Todas as páginas"), "view-pages-overview");
    auto* modos = new QActionGroup(this);
    for (auto [a, modo] :
         {std::pair{uma, VisaoPaginas::Modo::UmaPagina}, std::pair{duas, VisaoPaginas::Modo::DuasPaginas},
          std::pair{todas, VisaoPaginas::Modo::TodasPaginas}}) {
        a->setCheckable(true);
        modos->addAction(a);
        barra->addAction(a);
        // modo is copied by an init-capture because a structured binding cannot be captured
        // directly before C++20.
        connect(a, &QAction::triggered, this, [this, modo = modo] { m_visao->definirModo(modo); });
    }
    uma->setChecked(true);
    barra->addSeparator();

    QAction* configurar =
        novaAcao(QStringLiteral("configurarPagina"), QStringLiteral("Configurar página"), "page-setup");
    QAction* imprimir =
        novaAcao(QStringLiteral("imprimir"), QStringLiteral("Imprimir"), "printer", {QKeySequence::Print});
    connect(configurar, &QAction::triggered, this,
            [this] { executarProtegido([this] { configurarPagina(); }); });
    // this-> is needed because the local QAction named imprimir hides the method of the same name.
    connect(imprimir, &QAction::triggered, this, [this] { executarProtegido([this] { this->imprimir(); }); });
    barra->addAction(configurar);
    barra->addAction(imprimir);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(barra);
    // The stretch factor of 1 gives the view all the height the bar does not use.
    layout->addWidget(m_visao, 1);
}

QAction* PreviewEtiquetas::acao(const QString& nome) const
{
    // The lookup is by object name, so renaming an action in montarBarra without changing the
    // names used here returns null.
    return findChild<QAction*>(nome);
}

QString PreviewEtiquetas::formatarZoom(double zoom)
{
    return brasil().toString(zoom * 100, 'f', 1) + QLatin1Char('%');
}

double PreviewEtiquetas::lerZoom(const QString& texto)
{
    // The percent sign and spaces are optional, so "125,0%", "125,0 %" and "125" all give 1.25.
    QString numero = texto.trimmed();
    if (numero.endsWith(QLatin1Char('%')))
        numero.chop(1);
    bool ok = false;
    const double valor = brasil().toDouble(numero.trimmed(), &ok);
    // 0 means "not a zoom": unreadable text, zero and negative values all give it, and callers
    // test for a value greater than 0.
    return ok && valor > 0 ? valor / 100 : 0;
}

QString PreviewEtiquetas::textoZoom() const
{
    return m_zoom->currentText();
}

QString PreviewEtiquetas::textoPagina() const
{
    // For example, a page box of "3" and a total of " / 7 " give "3 / 7".
    return m_pagina->text() + m_total->text().trimmed().prepend(QLatin1Char(' '));
}

void PreviewEtiquetas::mostrarPagina(int pagina)
{
    // The view counts pages from 0 and the box from 1. With no pages the box shows 0.
    m_pagina->setText(QString::number(m_visao->paginas() == 0 ? 0 : pagina + 1));
}

void PreviewEtiquetas::mostrarZoom(double zoom)
{
    // setEditText changes only the text shown, not the chosen preset, so no textActivated fires
    // back.
    m_zoom->setEditText(formatarZoom(zoom));
    // A zoom typed, chosen or stepped leaves the fitting.
    if (m_visao->ajuste() == VisaoPaginas::Ajuste::Nenhum)
        for (QAction* a : {acao(QStringLiteral("ajustarLargura")), acao(QStringLiteral("ajustarPagina"))})
            a->setChecked(false);
}

void PreviewEtiquetas::zoomDigitado()
{
    const double zoom = lerZoom(m_zoom->currentText());
    if (zoom > 0)
        m_visao->definirZoom(zoom);
    // The box is always rewritten with the view's real zoom, so text that cannot be read, such as
    // "abc", is replaced by the zoom that stays in effect.
    mostrarZoom(m_visao->zoom());
}

void PreviewEtiquetas::paginaDigitada()
{
    bool ok = false;
    // The validator still allows an empty box. toInt then fails, and the current page number is
    // written back.
    const int pagina = m_pagina->text().toInt(&ok);
    if (ok)
        m_visao->irParaPagina(pagina - 1);
    mostrarPagina(m_visao->paginaAtual());
}

void PreviewEtiquetas::atualizarDestino()
{
    // The view draws pages for the destination that this printer and definition give.
    m_visao->definirDestino(DestinoDaImpressora::para(m_impressora, m_trabalho.definicao()));
}

void PreviewEtiquetas::configurarPagina()
{
    // The dialog starts from the job's own page, not the printer's usual paper.
    m_impressora.setFullPage(true);
    m_impressora.setPageLayout(Renderizador::layoutPagina(m_trabalho.definicao()));
    QPageSetupDialog dialogo(&m_impressora, this);
    // On acceptance the dialog writes its choices into m_impressora. The result needs no handling
    // here.
    dialogo.exec();
}

void PreviewEtiquetas::imprimir()
{
    // This check also returns before the dialog opens, not only in imprimirEm.
    if (m_imprimindo)
        return;
    m_impressora.setFullPage(true);
    m_impressora.setPageLayout(Renderizador::layoutPagina(m_trabalho.definicao()));
    QPrintDialog dialogo(&m_impressora, this);
    // The range is 1 to the page count. Printing only the current page or a selection is not
    // offered.
    dialogo.setMinMax(1, std::max(1, m_visao->paginas()));
    dialogo.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialogo.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    imprimirEm(m_impressora);
}

ImpressaoEtiquetas::Resultado PreviewEtiquetas::imprimirEm(QPrinter& impressora)
{
    // The progress windows let events through: a print asked again meanwhile would send the job twice.
    if (m_imprimindo)
        return ImpressaoEtiquetas::Resultado::Cancelado;
    // The flag goes back to false however the function leaves, including by an exception.
    const QScopedValueRollback<bool> imprimindo(m_imprimindo, true);
    QAction* imprimir = acao(QStringLiteral("imprimir"));
    QAction* configurar = acao(QStringLiteral("configurarPagina"));
    imprimir->setEnabled(false);
    configurar->setEnabled(false);
    // The guard is declared after the rollback, so the buttons are re-enabled on every exit, just
    // before the flag is cleared.
    const auto reativar = qScopeGuard([&] {
        imprimir->setEnabled(true);
        configurar->setEnabled(true);
    });
    // What goes out is drawn for this printer, and so is what the window shows from now on.
    if (&impressora == &m_impressora)
        atualizarDestino();
    return ImpressaoEtiquetas::imprimir(m_trabalho, impressora, this);
}

// The window holds the job being printed: it stays open until the print ends.
void PreviewEtiquetas::closeEvent(QCloseEvent* evento)
{
    if (m_imprimindo) {
        // While printing, closing is refused and the window stays open.
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

void PreviewEtiquetas::reject()
{
    // Escape and other rejects are ignored while printing, for the same reason as closeEvent.
    if (!m_imprimindo)
        QDialog::reject();
}
