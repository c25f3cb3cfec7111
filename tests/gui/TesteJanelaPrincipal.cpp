/*
 * Checks the main window as it stands when start-up stops at once for lack of a settings file: its
 * title and size, the order and titles of its tabs, the three status bar panels, the Detalhes
 * buttons, the size editors found by name, and what each record editor offers to assistive
 * technology. initTestCase builds the test settings, the fake dialogs and the fake exit, then the
 * window, and waits until the window is shown. Every slot after that reads this one shared window.
 * cleanupTestCase destroys the four objects in reverse order of creation.
 */
#include "ConfiguracaoTeste.h"
#include "DialogosFalsos.h"
#include "SaidaFalsa.h"
#include "TesteGui.h"
#include "Versao.h"
#include "app/AbaDetalhes.h"
#include "app/AplicacaoRotulim.h"
#include "app/LocalizarEditor.h"
#include "app/TfrmRotulim.h"
#include "data/Tamanhos.h"

#include <QAccessible>
#include <QComboBox>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <memory>

// What the main window offers before any record is loaded: its tabs, status bar, the Detalhes buttons,
// the size editors the catalogue looks up by name, and what assistive technology reads.
class TesteJanelaPrincipal : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void janelaEAbas();
    void dialogoDeArquivoEmPortugues();
    void botoesDetalhes_data();
    void botoesDetalhes();
    void catalogoEncontraCadaEditorDeTamanho();
    void editoresTemLegendaOuNome();

private:
    std::unique_ptr<ConfiguracaoTeste> m_configuracao;
    std::unique_ptr<DialogosFalsos> m_dialogos;
    std::unique_ptr<SaidaFalsa> m_saida;
    std::unique_ptr<TfrmRotulim> m_janela;
};

void TesteJanelaPrincipal::initTestCase()
{
    // No settings file: start-up stops at once (the exit only recorded) and leaves the window as built.
    m_configuracao = std::make_unique<ConfiguracaoTeste>();
    m_dialogos = std::make_unique<DialogosFalsos>();
    m_saida = std::make_unique<SaidaFalsa>();
    // The window is built only after the three fakes exist, so it starts without settings and with
    // the exit only recorded.
    m_janela = std::make_unique<TfrmRotulim>();
    m_janela->show();
    // Waiting until the window is exposed lets the layouts settle, so the pixel sizes and
    // positions compared later are final.
    QVERIFY(QTest::qWaitForWindowExposed(m_janela.get()));
}

void TesteJanelaPrincipal::cleanupTestCase()
{
    // The window goes first, while the fakes it was built with still exist.
    m_janela.reset();
    m_saida.reset();
    m_dialogos.reset();
    m_configuracao.reset();
}

void TesteJanelaPrincipal::janelaEAbas()
{
    QCOMPARE(m_janela->windowTitle(), QStringLiteral("Rotulim"));
    // The size is exact, in pixels, not a minimum.
    QCOMPARE(m_janela->size(), QSize(981, 646));

    auto* abas = m_janela->findChild<QTabWidget*>(QStringLiteral("pgcDados"));
    QVERIFY(abas);
    QStringList nomes, titulos;
    for (int i = 0; i < abas->count(); ++i) {
        nomes << abas->widget(i)->objectName();
        titulos << abas->tabText(i);
    }
    QCOMPARE(nomes, QStringList({"tbsListagem1", "tbsDetalhes", "TabSheet1"}));
    QCOMPARE(titulos, QStringList({"Listagem", "Detalhes", "Configuração"}));
    // Detalhes, the second tab, is the current one at start, not the first.
    QCOMPARE(abas->currentWidget()->objectName(), QStringLiteral("tbsDetalhes"));

    // Only the labels placed directly on the status bar count as panels.
    QList<QLabel*> paineis = m_janela->statusBar()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    // findChildren does not return the labels in screen order, so they are sorted by x to make
    // indices 0 to 2 run left to right.
    std::sort(paineis.begin(), paineis.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
    QCOMPARE(paineis.size(), 3);
    QCOMPARE(paineis[0]->width(), 300);
    QCOMPARE(paineis[1]->width(), 200);
    QCOMPARE(paineis[2]->width(), 500);
    QCOMPARE(paineis[0]->text(), QStringLiteral(ROTULIM_VERSAO));
    QVERIFY(QStringLiteral(ROTULIM_VERSAO)
                .contains(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"))));
    // The middle panel is empty while no record is loaded.
    QCOMPARE(paineis[1]->text(), QString());
    QCOMPARE(paineis[2]->text(), QStringLiteral("Feito de coração nesse mundo caótico!"));
}

void TesteJanelaPrincipal::botoesDetalhes_data()
{
    // Each row gives a button's object name, caption, tooltip, left edge, width and whether it is
    // enabled. With no record loaded, only Novo is enabled.
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("legenda");
    QTest::addColumn<QString>("dica");
    QTest::addColumn<int>("esquerda");
    QTest::addColumn<int>("largura");
    QTest::addColumn<bool>("habilitado");
    QTest::newRow("Novo") << "btnNovo"
                          << "Novo"
                          << "Gera uma nova etiqueta" << 0 << 123 << true;
    QTest::newRow("Alterar") << "btnAlterar"
                             << "Alterar"
                             << "Alterar etiqueta existente" << 122 << 123 << false;
    QTest::newRow("Excluir") << "btnExcluir"
                             << "Excluir"
                             << "Excluir etiqueta existente" << 244 << 123 << false;
    QTest::newRow("Cancelar") << "btnCancelar"
                              << "Cancelar"
                              << "Cancelar a operação em aberto" << 367 << 123 << false;
    QTest::newRow("Salvar") << "btnSalvar"
                            << "Salvar"
                            << "Salvar a operação em aberto" << 489 << 123 << false;
    QTest::newRow("Gerar Etiqueta") << "btnGera"
                                    << "Gerar Etiqueta"
                                    << "Gerar Etiqueta em vídeo" << 612 << 143 << false;
}

void TesteJanelaPrincipal::botoesDetalhes()
{
    QFETCH(QString, nome);
    QFETCH(QString, legenda);
    QFETCH(QString, dica);
    QFETCH(int, esquerda);
    QFETCH(int, largura);
    QFETCH(bool, habilitado);

    auto* aba = m_janela->findChild<QWidget*>(QStringLiteral("tbsDetalhes"));
    auto* botao = aba->findChild<QPushButton*>(nome);
    QVERIFY(botao);
    QCOMPARE(botao->text(), legenda);
    QCOMPARE(botao->toolTip(), dica);
    // All six buttons share top 553 and height 39. Their left edges step by about 122 px: 0, 122,
    // 244, 367, 489, 612.
    QCOMPARE(botao->geometry(), QRect(esquerda, 553, largura, 39));
    // Each button, bottom edge 553 + 39, must lie wholly inside the Detalhes tab.
    QVERIFY(aba->rect().contains(botao->geometry()));
    QCOMPARE(botao->isEnabled(), habilitado);
    // The buttons never take keyboard focus.
    QCOMPARE(botao->focusPolicy(), Qt::NoFocus);
    QAccessibleInterface* acessivel = QAccessible::queryAccessibleInterface(botao);
    QVERIFY(acessivel);
    // Screen readers announce the caption itself as the button's name.
    QCOMPARE(acessivel->text(QAccessible::Name), legenda);
}

void TesteJanelaPrincipal::catalogoEncontraCadaEditorDeTamanho()
{
    // Tamanhos must be filled before the loop walks it.
    InicializarTamanhos();
    QSet<QWidget*> vistos;
    for (const TTamanho& tamanho : Tamanhos) {
        const QString nome = CatalogoTamanhos::nomeEditor(tamanho);
        // qobject_cast yields null both when no widget has the name and when the widget is not a
        // line edit, so one check covers both cases.
        auto* editor = qobject_cast<QLineEdit*>(localizarEditor(m_janela.get(), nome));
        QVERIFY2(editor, qPrintable(nome));
        // Comparing the set's size with kQuantidadeTamanhos at the end proves that no two sizes
        // resolve to the same editor.
        vistos.insert(editor);
        QVERIFY2(!editor->isEnabled(), qPrintable(nome));
        // Only the horizontal bits are compared, so any vertical alignment is accepted.
        QCOMPARE(editor->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(editor->size(), QSize(56, 24));
        // Its caption is the label beside it, linked as its buddy.
        QLabel* legenda = nullptr;
        // The caption is found through the buddy link, not by position. If several labels point at
        // the editor, the last one wins.
        for (QLabel* l : m_janela->findChildren<QLabel*>())
            if (l->buddy() == editor)
                legenda = l;
        QVERIFY2(legenda, qPrintable(nome));
        QCOMPARE(legenda->text(), CatalogoTamanhos::legenda(tamanho));
        // The label's right edge must end strictly before the editor begins.
        QVERIFY(legenda->geometry().right() < editor->x());
    }
    QCOMPARE(vistos.size(), kQuantidadeTamanhos);

    // The lookup ignores case: "edtQUNICO" finds edtQUnico and "edtq33_34" finds edtQ33_34. A name
    // with no widget, such as edtQ51, gives null.
    QCOMPARE(localizarEditor(m_janela.get(), QStringLiteral("edtQUNICO"))->objectName(),
             QStringLiteral("edtQUnico"));
    QCOMPARE(localizarEditor(m_janela.get(), QStringLiteral("edtq33_34"))->objectName(),
             QStringLiteral("edtQ33_34"));
    QVERIFY(!localizarEditor(m_janela.get(), QStringLiteral("edtQ51")));
}

void TesteJanelaPrincipal::editoresTemLegendaOuNome()
{
    auto* aba = m_janela->findChild<QWidget*>(QStringLiteral("tbsDetalhes"));
    // Maps each buddied widget of the Detalhes tab to its label's text.
    QHash<QWidget*, QString> legendas;
    for (QLabel* l : aba->findChildren<QLabel*>())
        if (l->buddy())
            legendas.insert(l->buddy(), l->text());

    const QList<QWidget*> editores = m_janela->detalhes()->editoresRegistro();
    // Nine editors that are not sizes, plus one editor per size.
    QCOMPARE(editores.size(), 9 + kQuantidadeTamanhos);
    QCOMPARE(legendas.value(aba->findChild<QWidget*>(QStringLiteral("edtRef"))),
             QStringLiteral("Referência:"));
    QCOMPARE(legendas.value(aba->findChild<QWidget*>(QStringLiteral("cbbTipoEtiqueta"))),
             QStringLiteral("Tipo da Etiqueta:"));
    QCOMPARE(legendas.value(aba->findChild<QWidget*>(QStringLiteral("RxDBCurrEdit1"))),
             QStringLiteral("Preço:"));
    for (QWidget* editor : editores) {
        QVERIFY2(!editor->isEnabled(), qPrintable(editor->objectName()));
        QAccessibleInterface* acessivel = QAccessible::queryAccessibleInterface(editor);
        const QString nome = acessivel ? acessivel->text(QAccessible::Name) : QString();
        // Every record editor needs either a buddy label or a non-empty accessible name. A missing
        // accessible interface counts as an empty name.
        QVERIFY2(legendas.contains(editor) || !nome.isEmpty(), qPrintable(editor->objectName()));
    }
    QVERIFY(!aba->findChild<QWidget*>(QStringLiteral("RxDBCurrEdit1"))->isEnabled());
}

// The file dialogs list a folder's type in Portuguese: the toolkit's own translation leaves "Folder".
void TesteJanelaPrincipal::dialogoDeArquivoEmPortugues()
{
    // The application's translations are installed on the running application before the model is
    // built.
    static_cast<AplicacaoRotulim*>(qApp)->instalarTraducoes();
    QTemporaryDir pasta;
    QDir(pasta.path()).mkdir(QStringLiteral("Fotos"));
    QFileSystemModel modelo;
    const QModelIndex raiz = modelo.setRootPath(pasta.path());
    // QFileSystemModel reads the folder in the background, so the check polls until the one
    // subfolder appears.
    QTRY_COMPARE(modelo.rowCount(raiz), 1);
    QCOMPARE(modelo.type(modelo.index(0, 0, raiz)), QStringLiteral("Pasta"));
    // What the toolkit's translation has stays its own.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
}

ROTULIM_TESTE_GUI(TesteJanelaPrincipal)
#include "TesteJanelaPrincipal.moc"
