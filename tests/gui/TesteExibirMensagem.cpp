/*
 * Runs ExibirMensagem with the real QMessageBox and inspects it through callbacks registered with
 * aoAbrirCaixa. Each callback reads the title, texts, icon and on-screen buttons, then clicks a
 * button so the modal call returns. The tests check the returned index of the chosen caption, the
 * icon for each type number, and that Esc and closing the window do not dismiss the box. They also
 * check that -1 comes back when there is nothing to show or the call is made outside the GUI
 * thread.
 */
#include "TesteGui.h"
#include "app/ExibirMensagem.h"

#include <QAbstractButton>
#include <thread>

// The real dialog, driven by the test through a timer.
class TesteExibirMensagem : public QObject
{
    Q_OBJECT

private slots:
    void devolveOBotaoPressionado_data();
    void devolveOBotaoPressionado();
    void iconePorTipo_data();
    void iconePorTipo();
    void escEFecharNaoFecham_data();
    void escEFecharNaoFecham();
    void naoExibivel();
};

void TesteExibirMensagem::devolveOBotaoPressionado_data()
{
    QTest::addColumn<QString>("pressionar");
    // The expected return value is the index of the pressed caption in the list passed to
    // ExibirMensagem.
    QTest::addColumn<int>("esperado");
    QTest::newRow("Sim") << QStringLiteral("Sim") << 0;
    QTest::newRow("Não") << QStringLiteral("Não") << 1;
}

void TesteExibirMensagem::devolveOBotaoPressionado()
{
    QFETCH(QString, pressionar);
    QFETCH(int, esperado);

    QString tituloJanela, cabecalho, corpo;
    QStringList legendas;
    // Runs while ExibirMensagem is blocked in the modal box, so it reads the box's state before
    // clicking.
    aoAbrirCaixa([&](QMessageBox* caixa) {
        tituloJanela = caixa->windowTitle();
        cabecalho = caixa->text();
        corpo = caixa->informativeText();
        QAbstractButton* alvo = nullptr;
        for (QAbstractButton* botao : botoesNaTela(caixa)) {
            legendas << botao->text();
            if (botao->text() == pressionar)
                alvo = botao;
        }
        (alvo ? alvo : caixa->buttons().first())->click();
    });
    // Type 3 is the question type in the icon table below.
    const int resultado = ExibirMensagem(QStringLiteral("Confirmação"),
                                         QStringLiteral("Deseja realmente restaurar o banco de dados?\r\n"
                                                        "Arquivo selecionado:\r\n/tmp/backup.fbk"),
                                         {QStringLiteral("Sim"), QStringLiteral("Não")}, 3);

    QCOMPARE(resultado, esperado);
    // The window title is always Rotulim; the first argument becomes the box's main text.
    QCOMPARE(tituloJanela, QStringLiteral("Rotulim"));
    QCOMPARE(cabecalho, QStringLiteral("Confirmação"));
    // CR LF breaks the line like LF: three lines, no stray CR.
    QCOMPARE(corpo,
             QStringLiteral(
                 "Deseja realmente restaurar o banco de dados?\nArquivo selecionado:\n/tmp/backup.fbk"));
    QCOMPARE(legendas, QStringList({QStringLiteral("Sim"), QStringLiteral("Não")}));
}

void TesteExibirMensagem::iconePorTipo_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QMessageBox::Icon>("icone");
    QTest::newRow("0 informação") << 0 << QMessageBox::Information;
    QTest::newRow("1 aviso") << 1 << QMessageBox::Warning;
    QTest::newRow("2 erro") << 2 << QMessageBox::Critical;
    QTest::newRow("3 pergunta") << 3 << QMessageBox::Question;
    // Any number outside 0 to 3, above or below the range, falls back to the information icon.
    QTest::newRow("7 desconhecido: informação") << 7 << QMessageBox::Information;
    QTest::newRow("-1 desconhecido: informação") << -1 << QMessageBox::Information;
}

void TesteExibirMensagem::iconePorTipo()
{
    QFETCH(int, tipo);
    QFETCH(QMessageBox::Icon, icone);

    QMessageBox::Icon visto = QMessageBox::NoIcon;
    bool temFigura = false;
    aoAbrirCaixa([&](QMessageBox* caixa) {
        visto = caixa->icon();
        // A non-null pixmap means an image is actually drawn, not just an icon value stored.
        temFigura = !caixa->iconPixmap().isNull();
        caixa->buttons().first()->click();
    });
    QCOMPARE(
        ExibirMensagem(QStringLiteral("Informação"), QStringLiteral("Texto"), {QStringLiteral("OK")}, tipo),
        0);
    QCOMPARE(visto, icone);
    QVERIFY(temFigura);
}

void TesteExibirMensagem::escEFecharNaoFecham_data()
{
    QTest::addColumn<QStringList>("botoes");
    // With a single button Qt would take it as the Esc button; with two, as neither.
    QTest::newRow("um botão") << QStringList{QStringLiteral("OK")};
    QTest::newRow("dois botões") << QStringList{QStringLiteral("Sim"), QStringLiteral("Não")};
}

void TesteExibirMensagem::escEFecharNaoFecham()
{
    QFETCH(QStringList, botoes);

    // fechouPelaJanela starts true, so the check that close() was refused also fails if the
    // callback never ran.
    bool abertaAposEsc = false, fechouPelaJanela = true, abertaAposFechar = false;
    aoAbrirCaixa([&](QMessageBox* caixa) {
        QTest::keyClick(caixa, Qt::Key_Escape);
        abertaAposEsc = caixa->isVisible();
        // QWidget::close() returns false when the close event is ignored.
        fechouPelaJanela = caixa->close();
        abertaAposFechar = caixa->isVisible();
        // Clicking the last button is what ends the modal call; with two buttons that is index 1.
        botoesNaTela(caixa).last()->click();
    });
    const int resultado = ExibirMensagem(QStringLiteral("Erro!"), QStringLiteral("Texto"), botoes, 2);

    QVERIFY(abertaAposEsc);
    QVERIFY(!fechouPelaJanela);
    QVERIFY(abertaAposFechar);
    QCOMPARE(resultado, botoes.size() - 1);
}

void TesteExibirMensagem::naoExibivel()
{
    // No caption to offer: nothing shown, the caller reads it as "no".
    QCOMPARE(ExibirMensagem(QStringLiteral("Erro!"), QStringLiteral("Texto"), {}, 2), -1);
    // No modal widget may remain after the refused call.
    QVERIFY(!QApplication::activeModalWidget());

    // Outside the GUI thread no window can be made.
    int deOutraThread = 0;
    // The call is made from a std::thread, which is not the GUI thread, and must return -1 without
    // opening a window.
    std::thread outra([&] {
        deOutraThread =
            ExibirMensagem(QStringLiteral("Erro!"), QStringLiteral("Texto"), {QStringLiteral("OK")}, 2);
    });
    outra.join();
    QCOMPARE(deOutraThread, -1);
}

ROTULIM_TESTE_GUI(TesteExibirMensagem)
#include "TesteExibirMensagem.moc"
