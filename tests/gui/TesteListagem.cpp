/*
 * Tests the Listagem tab: searching by Referência or Cor, the grid's columns, and opening a row on
 * Detalhes by single and double click. Each test builds its own JanelaTeste seeded by
 * cincoRegistros, so no state passes between tests. A search runs through the tab's button. The
 * results are read back from qryETQ, whose rows the grid shows. The tests then check what the
 * search leaves behind: the cleared search box, the kept field choice, the Detalhes buttons
 * enabled only when something was found, and the first found row loaded in Detalhes. A closed
 * connection shows that a failed search raises one unhandled-error message and leaves the list
 * empty.
 */
#include "JanelaTeste.h"
#include "TesteGui.h"
#include "app/AbaListagem.h"
#include "app/PainelImagem.h"
#include "data/ModeloEtiquetas.h"

#include <QAccessible>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>

namespace {

// Five records; by MODELO the list order is XAB1, Z9, ab12, K1, O'BRIEN.
void cincoRegistros(FbConnection& fb)
{
    // One parameterised insert serves all five rows, so quotes in the values never reach the SQL
    // text.
    const QString sql =
        QStringLiteral("INSERT INTO ETQ (ID, REF, COR, MODELO, LOGO, Q20) VALUES (?, ?, ?, ?, ?, ?)");
    // A lowercase REF, used to show that Referência is matched in capitals.
    fb.execute(sql, {1, QStringLiteral("ab12"), QStringLiteral("azul"), QStringLiteral("C"),
                     QStringLiteral("N"), 1});
    // XAB1 has a null LOGO, which the double-click rows expect to open as "Com imagem".
    fb.execute(sql,
               {2, QStringLiteral("XAB1"), QStringLiteral("Azul Claro"), QStringLiteral("A"), QVariant(), 2});
    fb.execute(
        sql, {3, QStringLiteral("Z9"), QStringLiteral("AZUL"), QStringLiteral("B"), QStringLiteral("S"), 3});
    // Apostrophes in REF and COR exercise quoting in both search fields.
    fb.execute(sql, {4, QStringLiteral("O'BRIEN"), QStringLiteral("Verde D'Água"), QStringLiteral("E"),
                     QStringLiteral("N"), 4});
    // K1's COR is null, so a Cor search made only of spaces leaves it out.
    fb.execute(sql, {5, QStringLiteral("K1"), QVariant(), QStringLiteral("D"), QStringLiteral("N"), 5});
}

// Reads REF row by row from the query behind the grid, which gives the grid's row order.
QStringList refsNaGrade(TfrmRotulim* janela)
{
    QStringList refs;
    for (int i = 0; i < janela->qryETQ()->rowCount(); ++i)
        refs << janela->qryETQ()->valor(i, QStringLiteral("REF")).toString();
    return refs;
}

} // namespace

// The "Listagem" tab: the search, the grid's columns and opening a row on "Detalhes".
class TesteListagem : public QObject
{
    Q_OBJECT

private slots:
    void pesquisa_data();
    void pesquisa();
    void erroDoBancoFechaALista();
    void colunasDaGrade_data();
    void colunasDaGrade();
    void cliqueDuploAbreORegistro_data();
    void cliqueDuploAbreORegistro();
};

void TesteListagem::pesquisa_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("esperadas");
    // The order of MODELO values A to E, the list's order when nothing filters it.
    const QStringList todas = {"XAB1", "Z9", "ab12", "K1", "O'BRIEN"};
    QTest::newRow("vazio, Referência: tudo por MODELO") << "Referência"
                                                        << "" << todas;
    QTest::newRow("vazio, Cor: tudo por MODELO") << "Cor"
                                                 << "" << todas;
    // Matching on Cor ignores case: azul, Azul Claro and AZUL are all found, and K1's null colour
    // is not.
    QTest::newRow("Cor em qualquer caixa") << "Cor"
                                           << "azul" << QStringList{"XAB1", "Z9", "ab12"};
    // The typed "ab" becomes "AB" and is compared with REF as stored, so XAB1 is found but
    // lowercase ab12 is not.
    QTest::newRow("Referência comparada em maiúsculas") << "Referência"
                                                        << "ab" << QStringList{"XAB1"};
    // Text made only of spaces still filters: every row whose colour is not null.
    QTest::newRow("só brancos: coluna não nula") << "Cor"
                                                 << "   " << QStringList{"XAB1", "Z9", "ab12", "O'BRIEN"};
    // The surrounding spaces are dropped, and case is ignored for the accented letter too: "
    // d'água " finds "Verde D'Água".
    QTest::newRow("aspas e acento") << "Cor"
                                    << " d'água " << QStringList{"O'BRIEN"};
    QTest::newRow("aspas na referência") << "Referência"
                                         << "o'brien" << QStringList{"O'BRIEN"};
    // Quotes and SQL words are matched as plain text and find nothing.
    QTest::newRow("injeção é só texto") << "Referência"
                                        << "' OR 1=1 --" << QStringList{};
    QTest::newRow("sem resultado") << "Cor"
                                   << "roxo" << QStringList{};
}

void TesteListagem::pesquisa()
{
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    QFETCH(QStringList, esperadas);

    JanelaTeste janela(cincoRegistros);
    AbaListagem* lista = janela->listagem();
    // A first search fills the list, so that the buttons must follow the second one either way.
    lista->btnPesquisaClick();
    QVERIFY(janela.detalhes()->btnAlterar()->isEnabled());

    lista->cbbCampoBusca()->setCurrentText(campo);
    lista->edtPesquisa()->setText(texto);
    lista->btnPesquisa()->click();

    // On failure, the first dialog's text is shown as the reason.
    QVERIFY2(janela.dialogos.mensagens().isEmpty(), qPrintable(janela.dialogos.mensagens().value(0).texto));
    QCOMPARE(refsNaGrade(janela.janela.get()), esperadas);
    // Each search empties the search box but keeps the chosen field.
    QCOMPARE(lista->edtPesquisa()->text(), QString());
    QCOMPARE(lista->cbbCampoBusca()->currentText(), campo);
    // Alterar, Excluir and Gerar Etiqueta are enabled exactly when the search found rows.
    const bool achou = !esperadas.isEmpty();
    for (QPushButton* b :
         {janela.detalhes()->btnAlterar(), janela.detalhes()->btnExcluir(), janela.detalhes()->btnGera()})
        QCOMPARE(b->isEnabled(), achou);
    // The first row is the record "Detalhes" shows.
    QCOMPARE(janela.editor(QStringLiteral("edtRef"))->text(), esperadas.value(0));
}

void TesteListagem::erroDoBancoFechaALista()
{
    JanelaTeste janela(cincoRegistros);
    janela->listagem()->btnPesquisaClick();
    // All five rows are listed before the connection is closed.
    QCOMPARE(janela->qryETQ()->rowCount(), 5);

    // Closing the connection makes the next search fail when it opens the query.
    janela.fb().close();
    janela->listagem()->edtPesquisa()->setText(QStringLiteral("azul"));
    janela->listagem()->btnPesquisa()->click();

    QCOMPARE(janela.dialogos.mensagens().size(), 1);
    // The failure is reported as an unhandled error, not as an ordinary notice.
    QVERIFY(janela.dialogos.mensagens().first().erroNaoTratado);
    // The failed opening leaves the list empty rather than keeping the previous five rows.
    QCOMPARE(janela->qryETQ()->rowCount(), 0);
    // The steps after the failed opening did not run.
    QCOMPARE(janela->listagem()->edtPesquisa()->text(), QStringLiteral("azul"));
}

void TesteListagem::colunasDaGrade_data()
{
    // posicao is the 0-based visual index, while row names count from 1. For example, "4 EAN" is
    // visual index 3.
    QTest::addColumn<int>("posicao");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<int>("largura");
    QTest::addColumn<bool>("negrito");
    QTest::newRow("1 Referência") << 0 << "REF"
                                  << "Referência" << 90 << true;
    QTest::newRow("2 Cor") << 1 << "COR"
                           << "Cor" << 217 << true;
    QTest::newRow("4 EAN") << 3 << "COD_BARRAS"
                           << "EAN" << 120 << true;
    QTest::newRow("5 tamanho 20") << 4 << "Q20"
                                  << "20" << 25 << true;
    QTest::newRow("19 tamanho 34") << 18 << "Q34"
                                   << "34" << 31 << true;
    // Q40 and Q46 keep their field name as the title, where other sizes show only the number.
    QTest::newRow("25 tamanho 40 é Q40") << 24 << "Q40"
                                         << "Q40" << 23 << true;
    QTest::newRow("31 tamanho 46 é Q46") << 30 << "Q46"
                                         << "Q46" << 25 << true;
    QTest::newRow("35 tamanho 50") << 34 << "Q50"
                                   << "50" << 25 << true;
    // From P onward the columns have the default width of 64 and a regular font.
    QTest::newRow("36 P, largura padrão") << 35 << "QTDP"
                                          << "P" << 64 << false;
    QTest::newRow("46 33/34") << 45 << "Q33_34"
                              << "33/34" << 64 << false;
    QTest::newRow("57 Único") << 56 << "QUNICO"
                              << "Único" << 64 << false;
}

void TesteListagem::colunasDaGrade()
{
    QFETCH(int, posicao);
    QFETCH(QString, campo);
    QFETCH(QString, titulo);
    QFETCH(int, largura);
    QFETCH(bool, negrito);

    JanelaTeste janela(cincoRegistros);
    janela->listagem()->btnPesquisaClick();
    QTableView* grade = janela.achar<QTableView>(QStringLiteral("dbgListagem"));
    QHeaderView* cabecalho = grade->horizontalHeader();

    int visiveis = 0;
    // Fifty-seven sections are shown and all the rest are hidden.
    for (int i = 0; i < cabecalho->count(); ++i)
        visiveis += cabecalho->isSectionHidden(i) ? 0 : 1;
    QCOMPARE(visiveis, 57);
    QCOMPARE(cabecalho->hiddenSectionCount(), cabecalho->count() - 57);

    // A round trip from logical to visual index and back must return the field's own column.
    const int logica = cabecalho->logicalIndex(cabecalho->visualIndex(janela->qryETQ()->coluna(campo)));
    QCOMPARE(logica, janela->qryETQ()->coluna(campo));
    // Hidden columns may stand anywhere; the 57 shown ones are the first visual sections in order.
    QCOMPARE(cabecalho->visualIndex(logica), posicao);
    QVERIFY(!cabecalho->isSectionHidden(logica));
    QCOMPARE(grade->model()->headerData(logica, Qt::Horizontal).toString(), titulo);
    QCOMPARE(cabecalho->sectionSize(logica), largura);
    // Bold comes from the model's FontRole header data, not from the header's own font.
    QCOMPARE(grade->model()->headerData(logica, Qt::Horizontal, Qt::FontRole).value<QFont>().bold(), negrito);

    // The grid is read-only.
    QCOMPARE(grade->editTriggers(), QAbstractItemView::NoEditTriggers);
    QAccessibleInterface* acessivel = QAccessible::queryAccessibleInterface(grade);
    QVERIFY(acessivel);
    QCOMPARE(acessivel->text(QAccessible::Name), QStringLiteral("Etiquetas"));
    // The field combo box and the search box each need a label linked as their buddy.
    for (const char* nome : {"cbbCampoBusca", "edtPesquisa"}) {
        QLabel* legenda = nullptr;
        for (QLabel* l : janela->listagem()->findChildren<QLabel*>())
            if (l->buddy() && l->buddy()->objectName() == QLatin1String(nome))
                legenda = l;
        QVERIFY2(legenda, nome);
    }
}

void TesteListagem::cliqueDuploAbreORegistro_data()
{
    // LOGO N opens with "Sem imagem". Both S and null open with "Com imagem".
    QTest::addColumn<QString>("ref");
    QTest::addColumn<QString>("opcao");
    QTest::newRow("LOGO N: Sem imagem") << "ab12"
                                        << "Sem imagem";
    QTest::newRow("LOGO S: Com imagem") << "Z9"
                                        << "Com imagem";
    QTest::newRow("LOGO nulo: Com imagem") << "XAB1"
                                           << "Com imagem";
}

void TesteListagem::cliqueDuploAbreORegistro()
{
    QFETCH(QString, ref);
    QFETCH(QString, opcao);

    JanelaTeste janela(cincoRegistros);
    janela->show();
    QVERIFY(QTest::qWaitForWindowExposed(janela.janela.get()));
    auto* abas = janela.achar<QTabWidget>(QStringLiteral("pgcDados"));
    abas->setCurrentWidget(janela->listagem());
    janela->listagem()->btnPesquisaClick();
    QComboBox* cbbImagem = janela.detalhes()->painelImagem()->cbbImagem();
    // The image option of the row opened before must give way.
    cbbImagem->setCurrentText(opcao == QLatin1String("Com imagem") ? QStringLiteral("Sem imagem")
                                                                   : QStringLiteral("Com imagem"));

    // The row is located in query order, which the grid follows.
    const int linha = int(refsNaGrade(janela.janela.get()).indexOf(ref));
    QTableView* grade = janela->listagem()->dbgListagem();
    // The REF cell of that row is the one that is clicked.
    const QModelIndex indice = grade->model()->index(linha, janela->qryETQ()->coluna(QStringLiteral("REF")));
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(indice).center());
    // A single click moves the record but not its image option.
    QCOMPARE(janela.editor(QStringLiteral("edtRef"))->text(), ref);
    QVERIFY(cbbImagem->currentText() != opcao);
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(indice).center());

    // A double click switches to Detalhes and sets the image option from the record's LOGO.
    QCOMPARE(abas->currentWidget(), janela.detalhes());
    QCOMPARE(cbbImagem->currentText(), opcao);
    QCOMPARE(janela.editor(QStringLiteral("edtRef"))->text(), ref);
    // Opening the record raises no dialog.
    QVERIFY(janela.dialogos.mensagens().isEmpty());
}

ROTULIM_TESTE_GUI(TesteListagem)
#include "TesteListagem.moc"
