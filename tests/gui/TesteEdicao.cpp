/*
 * GUI tests of record editing on the "Detalhes" tab. Each test builds its own JanelaTeste,
 * optionally seeded through a callback such as umRegistro, and presses buttons by object name. It
 * then checks two things: the dialogs the window's dialog stub recorded, in order, and the
 * database itself, read through consultar. The helpers in the anonymous namespace collect dialog
 * texts, check the fixed shape of an error dialog, and measure text contrast from an editor's
 * grabbed pixels. initTestCase runs once before every test, because the comma decimals, currency
 * strings and size editors the tests expect depend on what it sets up.
 */
#include "JanelaTeste.h"
#include "TesteGui.h"
#include "app/AbaListagem.h"
#include "app/EditorPreco.h"
#include "app/PainelImagem.h"
#include "data/FbNumeric.h"
#include "data/ModeloEtiquetas.h"
#include "data/Tamanhos.h"
#include "labels/TiposEtiqueta.h"

#include <QComboBox>
#include <QLocale>
#include <QStyleOptionComboBox>
#include <cmath>
#include <limits>

namespace {

// Sentinel in the price table for rows whose text must parse to a null value instead of a number;
// no real price row uses the lowest qint64.
constexpr qint64 kPrecoNulo = std::numeric_limits<qint64>::min();
// Expected when no quantity is above zero. It is shared by novoSemQuantidades and the "-0" row,
// where a value that parses still fails this rule.
const QString kNenhumaPositiva =
    QStringLiteral("Necessário digitar pelo menos uma quantidade maior que zero.");

// Seeds one record, ID 7 (ref R7, Q20 = 2, price 99.9, logo 'S'). JanelaTeste receives it as a
// setup callback on its connection.
void umRegistro(FbConnection& fb)
{
    fb.execute(QStringLiteral(
        "INSERT INTO ETQ (ID, REF, COR, MODELO, LOGO, Q20, PRECO, SKU, COD_BARRAS, MATERIAL, ESTAMPA, "
        "TIPO_ETQ, QUNICO) VALUES (7, 'R7', 'Azul', 'Bota', 'S', 2, 99.9, 'SKU7', '7891234567895', 'Couro', "
        "'Lisa', '23 x 33', 1)"));
    // Sets the generator to 41 so the next Novo draws ID 42. novoGravaComIdDoGeradorEAlterarMantem
    // checks both the new ID and that the generator is still 42 afterwards.
    fb.execute(QStringLiteral("SET GENERATOR GEN_ETQ TO 41"));
}

// Texts of every recorded dialog, in the order they were shown; tests compare them directly or
// join them with '|' as a failure message.
QStringList textos(const JanelaTeste& janela)
{
    QStringList t;
    for (const MensagemDialogo& m : janela.dialogos.mensagens())
        t << m.texto;
    return t;
}

// The fixed shape of an error dialog: title "Erro!", a single OK button and type 2. Only the text
// varies between callers.
void verificarErro(const MensagemDialogo& m, const QString& texto)
{
    QCOMPARE(m.titulo, QStringLiteral("Erro!"));
    QCOMPARE(m.texto, texto);
    QCOMPARE(m.botoes, QStringList{QStringLiteral("OK")});
    QCOMPARE(m.tipo, 2);
}

// WCAG's relative luminance and contrast ratio.
double luminancia(QColor cor)
{
    // sRGB channel to linear light: values up to 0.04045 are divided by 12.92, higher ones follow
    // the 2.4 power curve. A channel of 1.0 stays 1.0, so white has luminance 1 and black 0.
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(cor.redF()) + 0.7152 * linear(cor.greenF()) + 0.0722 * linear(cor.blueF());
}
double contraste(QColor a, QColor b)
{
    const double la = luminancia(a);
    const double lb = luminancia(b);
    // The 0.05 terms keep black from dividing by zero. White on black gives (1 + 0.05) / (0 +
    // 0.05) = 21, the top of the scale; valoresLegiveisForaDaEdicao requires at least 4.5.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The commonest colour; of equally common ones the lowest value, so that the choice does not depend on order.
QRgb maisComum(const QHash<QRgb, int>& contagem)
{
    // Starting from colour 0 with count 0 means an empty hash yields 0, opaque-less black.
    // Otherwise any counted entry beats the start. Example: {white: 5, black: 5} ties, so the
    // lower key, black, wins whatever the hash order.
    QRgb cor = 0;
    int vezes = 0;
    for (auto it = contagem.cbegin(); it != contagem.cend(); ++it)
        if (it.value() > vezes || (it.value() == vezes && it.key() < cor)) {
            cor = it.key();
            vezes = it.value();
        }
    return cor;
}

// The colours an editor paints its value in, read from its pixels inside the frame (left of a combo box's
// arrow). A shaded background changes from row to row, so the text is what differs from the commonest
// colour of its own row; its colour is the commonest of those pixels (the core of the strokes, not their
// smoothed edges). The background is the commonest colour of all.
struct CoresTexto
{
    // fundo is the commonest colour of the whole area; texto is the commonest colour among the
    // pixels that differ from their row's background.
    QColor fundo, texto;
};
CoresTexto coresDoTexto(QWidget* editor)
{
    QRect area = editor->rect();
    // For a combo box only the edit field is sampled, so the arrow's drawing is not counted as
    // text.
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        QStyleOptionComboBox opcao;
        opcao.initFrom(combo);
        area =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, combo);
    }
    // Trims the frame width plus one more pixel on each side. With a frame of 2, three pixels go
    // from every edge, so border pixels are counted neither as background nor as text.
    const int moldura = editor->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, editor) + 1;
    area.adjust(moldura, moldura, -moldura, -moldura);

    // Converting to RGB32 makes pixel() return opaque values of one format, so equal colours
    // become equal hash keys.
    const QImage imagem = editor->grab().toImage().copy(area).convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> todos, texto;
    for (int y = 0; y < imagem.height(); ++y) {
        QHash<QRgb, int> linha;
        for (int x = 0; x < imagem.width(); ++x)
            ++linha[imagem.pixel(x, y)];
        // Each row's own background is found first, so a vertical gradient does not turn the
        // background of other rows into "text".
        const QRgb fundoDaLinha = maisComum(linha);
        for (auto it = linha.cbegin(); it != linha.cend(); ++it) {
            todos[it.key()] += it.value();
            if (it.key() != fundoDaLinha)
                texto[it.key()] += it.value();
        }
    }
    // If no pixel differs from its row's background, the texto hash is empty and the text colour
    // comes out as 0, black.
    return {QColor(maisComum(todos)), QColor(maisComum(texto))};
}

} // namespace

// Editing on "Detalhes": Novo, Alterar, Excluir, Cancelar and Salvar with the checks of the quantities.
class TesteEdicao : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void seletorDeTipos();
    void novoSemQuantidades();
    void ordemDasVerificacoes();
    void quantidadeDigitada_data();
    void quantidadeDigitada();
    void textoMaiorQueAColuna();
    void eanDigitado_data();
    void eanDigitado();
    void novoGravaComIdDoGeradorEAlterarMantem();
    void cancelarAposNovo();
    void excluir_data();
    void excluir();
    void excluirBloqueadoDesfazATransacao();
    void gravaSoOQueAJanelaEdita();
    void precoDigitado_data();
    void precoDigitado();
    void precoGravadoERelido();
    void saidaDoEditorDeTamanho();
    void tipoZebraEscondeAImagem();
    void valoresLegiveisForaDaEdicao();
};

void TesteEdicao::initTestCase()
{
    // pt_BR default locale: QLocale() in precoGravadoERelido formats currency with '.' for
    // thousands and ',' for decimals, matching the texts these tests type and expect.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    InicializarTamanhos();
}

// The type selector lists every TiposEtiqueta name in catalogue order, 29 of them, and names are
// compared exactly. Item 6 keeps its trailing space, so trimming names would fail here.
void TesteEdicao::seletorDeTipos()
{
    JanelaTeste janela;
    QComboBox* tipos = janela.detalhes()->cbbTipoEtiqueta();
    QStringList esperados;
    for (const TiposEtiqueta::Tipo& t : TiposEtiqueta::todos())
        esperados << t.nome;
    QStringList itens;
    for (int i = 0; i < tipos->count(); ++i)
        itens << tipos->itemText(i);
    QCOMPARE(itens.size(), 29);
    QCOMPARE(itens, esperados);
    QCOMPARE(itens[6], QStringLiteral("50 x 30 - 1 Coluna - Sem Código Barras "));

    // The price editor joins the record editors: enabled exactly while a record is open.
    QWidget* preco = janela.achar(QStringLiteral("RxDBCurrEdit1"));
    QVERIFY(!preco->isEnabled());
    janela.clicar(QStringLiteral("btnNovo"));
    QVERIFY(preco->isEnabled());
    // Novo preselects "23 x 33"; the saved record in novoGravaComIdDoGeradorEAlterarMantem shows
    // this default reaching TIPO_ETQ.
    QCOMPARE(tipos->currentText(), QStringLiteral("23 x 33"));
    janela.clicar(QStringLiteral("btnCancelar"));
    QVERIFY(!preco->isEnabled());
}

// Salvar with every quantity at zero is refused with one error. The insert stays open: state
// Inserindo, a transaction running, no row written, and the window refusing to close.
void TesteEdicao::novoSemQuantidades()
{
    JanelaTeste janela;
    janela.clicar(QStringLiteral("btnNovo"));
    janela.clicar(QStringLiteral("btnSalvar"));

    QCOMPARE(janela.dialogos.mensagens().size(), 1);
    verificarErro(janela.dialogos.mensagens().first(), kNenhumaPositiva);
    // The catalogue names the single-size editor "edtQUNICO", but the widget is named "edtQUnico".
    // Only that name is mapped before the lookup; all the others are used as given.
    for (const TTamanho& t : Tamanhos)
        QCOMPARE(janela
                     .editor(CatalogoTamanhos::nomeEditor(t).compare(QLatin1String("edtQUNICO")) == 0
                                 ? QStringLiteral("edtQUnico")
                                 : CatalogoTamanhos::nomeEditor(t))
                     ->text(),
                 QStringLiteral("0"));
    QCOMPARE(janela->qryETQ()->estado(), ModeloEtiquetas::Estado::Inserindo);
    QVERIFY(janela.detalhes()->operacaoEmAberto());
    QVERIFY(janela.fb().inTransaction());
    QCOMPARE(janela.consultar(QStringLiteral("SELECT COUNT(*) FROM ETQ")).toInt(), 0);

    // Still open: the window refuses to close.
    QVERIFY(!janela->close());
    QCOMPARE(janela.dialogos.mensagens().last().texto,
             QStringLiteral("Sistema Rotulim tem operção em aberto, impossível ser fechado."));
}

// Each Salvar reports only the first failing check. Although P holds "x", the negative 38 is
// reported first. Once 38 is fixed, P's invalid text is reported, and the third save succeeds.
void TesteEdicao::ordemDasVerificacoes()
{
    JanelaTeste janela;
    janela.clicar(QStringLiteral("btnNovo"));
    janela.editor(QStringLiteral("edtQP"))->setText(QStringLiteral("x"));
    janela.editor(QStringLiteral("edtQ38"))->setText(QStringLiteral("-1"));
    janela.clicar(QStringLiteral("btnSalvar"));
    janela.editor(QStringLiteral("edtQ38"))->setText(QStringLiteral("1"));
    janela.clicar(QStringLiteral("btnSalvar"));
    janela.editor(QStringLiteral("edtQP"))->setText(QStringLiteral("2"));
    janela.clicar(QStringLiteral("btnSalvar"));

    QCOMPARE(textos(janela), QStringList({QStringLiteral("Valor negativo não é permitido no campo 38"),
                                          QStringLiteral("Valor inválido no campo P: x")}));
    QVERIFY(!janela.detalhes()->operacaoEmAberto());
    // One number carries both columns: Q38 = 1 times 100 plus QTDP = 2 gives 102. This also shows
    // that editor edtQP writes column QTDP.
    QCOMPARE(janela.consultar(QStringLiteral("SELECT Q38 * 100 + QTDP FROM ETQ")).toInt(), 102);
}

// Quantity parsing accepts surrounding blanks and control characters, a leading '+' and anything
// up to 2147483647. It rejects exponents, non-ASCII digits, hex, inner spaces and anything past 32
// bits. An empty message column means the save must succeed.
void TesteEdicao::quantidadeDigitada_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensagem"); // empty: saved
    QTest::addColumn<int>("gravado");
    QTest::newRow("brancos em volta") << " 5 "
                                      << "" << 5;
    QTest::newRow("controles em volta") << "\t7\n"
                                        << "" << 7;
    QTest::newRow("sinal de mais") << "+8"
                                   << "" << 8;
    QTest::newRow("maior inteiro de 32 bits") << "2147483647"
                                              << "" << 2147483647;
    QTest::newRow("expoente") << "1e3"
                              << "Valor inválido no campo 20: 1e3" << 0;
    QTest::newRow("dígito arábico-índico") << "٣"
                                           << "Valor inválido no campo 20: ٣" << 0;
    QTest::newRow("além de 32 bits") << "99999999999"
                                     << "Valor inválido no campo 20: 99999999999" << 0;
    QTest::newRow("um além do maior") << "2147483648"
                                      << "Valor inválido no campo 20: 2147483648" << 0;
    QTest::newRow("letra") << "x"
                           << "Valor inválido no campo 20: x" << 0;
    QTest::newRow("hexadecimal") << "0x10"
                                 << "Valor inválido no campo 20: 0x10" << 0;
    QTest::newRow("espaço no meio") << "1 2"
                                    << "Valor inválido no campo 20: 1 2" << 0;
    // "-0" is a valid number, zero. It fails only the rule that some quantity be positive, so the
    // message is kNenhumaPositiva rather than "Valor inválido".
    QTest::newRow("menos zero não é positivo") << "-0" << kNenhumaPositiva << 0;
}

void TesteEdicao::quantidadeDigitada()
{
    QFETCH(QString, texto);
    QFETCH(QString, mensagem);
    QFETCH(int, gravado);

    JanelaTeste janela;
    janela.clicar(QStringLiteral("btnNovo"));
    janela.editor(QStringLiteral("edtQ20"))->setText(texto);
    janela.clicar(QStringLiteral("btnSalvar"));

    if (mensagem.isEmpty()) {
        QVERIFY2(janela.dialogos.mensagens().isEmpty(), qPrintable(textos(janela).join(QLatin1Char('|'))));
        QCOMPARE(janela.consultar(QStringLiteral("SELECT Q20 FROM ETQ")).toInt(), gravado);
        // After saving, the editor shows the canonical number: " 5 " becomes "5" and "+8" becomes
        // "8".
        QCOMPARE(janela.editor(QStringLiteral("edtQ20"))->text(), QString::number(gravado));
    } else {
        QCOMPARE(janela.dialogos.mensagens().size(), 1);
        verificarErro(janela.dialogos.mensagens().first(), mensagem);
        QVERIFY(janela.detalhes()->operacaoEmAberto());
        QCOMPARE(janela.consultar(QStringLiteral("SELECT COUNT(*) FROM ETQ")).toInt(), 0);
    }
}

void TesteEdicao::textoMaiorQueAColuna()
{
    JanelaTeste janela;
    janela.clicar(QStringLiteral("btnNovo"));
    janela.editor(QStringLiteral("edtQ20"))->setText(QStringLiteral("1"));
    // 31 copies of 'é'. The limit is counted in characters, not bytes, so 30 accented characters
    // are accepted even though they take 60 bytes in UTF-8.
    janela.editor(QStringLiteral("edtCor"))->setText(QString(31, QChar(0x00E9))); // COR is VARCHAR(30)
    janela.clicar(QStringLiteral("btnSalvar"));

    QCOMPARE(textos(janela),
             QStringList{QStringLiteral("O campo Cor aceita no máximo 30 caracteres; foram digitados 31.")});
    QVERIFY(janela.detalhes()->operacaoEmAberto());

    // Thirty characters fit, accented or not.
    janela.editor(QStringLiteral("edtCor"))->setText(QString(30, QChar(0x00E9)));
    janela.clicar(QStringLiteral("btnSalvar"));
    // Still one dialog: the accepted save added no message to the first refusal.
    QCOMPARE(janela.dialogos.mensagens().size(), 1);
    QCOMPARE(janela.consultar(QStringLiteral("SELECT COR FROM ETQ")).toString(), QString(30, QChar(0x00E9)));
}

// Check-digit example for 789123456789: positions 1, 3, 5… sum to 36, positions 2, 4, 6… sum to 33
// and are tripled to 99. The total is 135, and 140 − 135 gives check digit 5.
void TesteEdicao::eanDigitado_data()
{
    QTest::addColumn<QString>("ean");
    QTest::addColumn<QString>("pergunta"); // empty: saved without a question
    QTest::addColumn<int>("resposta");     // 0 "Salvar assim", 1 "Corrigir"
    QTest::newRow("dígito certo") << "7891234567895"
                                  << "" << 0;
    QTest::newRow("vazio: os números vêm da geração") << ""
                                                      << "" << 0;
    QTest::newRow("só brancos: como vazio") << "   "
                                            << "" << 0;
    QTest::newRow("dígito errado, Corrigir")
        << "7891234567890"
        << "EAN 7891234567890 inválido: o dígito verificador deveria ser 5" << 1;
    QTest::newRow("dígito errado, Salvar assim")
        << "7891234567890"
        << "EAN 7891234567890 inválido: o dígito verificador deveria ser 5" << 0;
    // Here the weighted sum is 36 + 28 × 3 = 120, already a multiple of ten, so the check digit is
    // 0, not 10.
    QTest::newRow("dígito verificador zero") << "7891234567840"
                                             << "" << 0;
    QTest::newRow("curto") << "78912"
                           << "EAN 78912 inválido: deve ter 13 dígitos" << 1;
    // A letter makes the code count as not having 13 digits; the check digit is never computed.
    QTest::newRow("letra no lugar de um dígito, Salvar assim")
        << "789123456789X"
        << "EAN 789123456789X inválido: deve ter 13 dígitos" << 0;
}

void TesteEdicao::eanDigitado()
{
    QFETCH(QString, ean);
    QFETCH(QString, pergunta);
    QFETCH(int, resposta);

    JanelaTeste janela;
    janela->show();
    janela->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(janela.janela.get()));
    janela.clicar(QStringLiteral("btnNovo"));
    QTest::keyClicks(janela.editor(QStringLiteral("edtQ20")), QStringLiteral("1"));
    QLineEdit* edtEAN = janela.editor(QStringLiteral("edtEAN"));
    QTest::keyClicks(edtEAN, ean);
    // Focus leaves the EAN field before Salvar, so the later focus check proves that Corrigir
    // actively moves the cursor back.
    janela.editor(QStringLiteral("edtRef"))->setFocus();
    // Index of the button the stubbed question will press: 0 is "Salvar assim", 1 is "Corrigir".
    janela.dialogos.setProximaResposta(resposta);
    janela.clicar(QStringLiteral("btnSalvar"));

    if (pergunta.isEmpty()) {
        QVERIFY2(janela.dialogos.mensagens().isEmpty(), qPrintable(textos(janela).join(QLatin1Char('|'))));
    } else {
        QCOMPARE(janela.dialogos.mensagens().size(), 1);
        const MensagemDialogo& m = janela.dialogos.mensagens().first();
        QCOMPARE(m.titulo, QStringLiteral("Confirmação"));
        QCOMPARE(m.texto, pergunta);
        QCOMPARE(m.botoes, QStringList({QStringLiteral("Salvar assim"), QStringLiteral("Corrigir")}));
        QCOMPARE(m.tipo, 3);
    }
    if (resposta == 1) {
        // Back to the edit, at the EAN, with nothing written; corrected, it saves.
        QVERIFY(janela.detalhes()->operacaoEmAberto());
        QTRY_VERIFY(edtEAN->hasFocus());
        QCOMPARE(janela.consultar(QStringLiteral("SELECT COUNT(*) FROM ETQ")).toInt(), 0);
        edtEAN->setText(QStringLiteral("7891234567895"));
        janela.clicar(QStringLiteral("btnSalvar"));
        QCOMPARE(janela.dialogos.mensagens().size(), 1);
        // After correcting, the expected stored code becomes the corrected text.
        ean = edtEAN->text();
    }
    QVERIFY(!janela.detalhes()->operacaoEmAberto());
    QCOMPARE(janela.consultar(QStringLiteral("SELECT COUNT(*) FROM ETQ")).toInt(), 1);
    // COALESCE lets an unset column compare equal to the empty expectation.
    QCOMPARE(janela.consultar(QStringLiteral("SELECT COALESCE(COD_BARRAS, '') FROM ETQ")).toString(), ean);
}

void TesteEdicao::novoGravaComIdDoGeradorEAlterarMantem()
{
    // Besides the new ref, only QG and "Sem imagem" are set. The stored row shows the Novo
    // defaults: type "23 x 33", LOGO 'N' from the image choice, an untouched Q20 of 0.
    JanelaTeste janela(umRegistro);
    janela.clicar(QStringLiteral("btnNovo"));
    janela.editor(QStringLiteral("edtRef"))->setText(QStringLiteral("N1"));
    janela.editor(QStringLiteral("edtQG"))->setText(QStringLiteral("3"));
    janela.detalhes()->painelImagem()->cbbImagem()->setCurrentText(QStringLiteral("Sem imagem"));
    janela.clicar(QStringLiteral("btnSalvar"));

    QVERIFY2(janela.dialogos.mensagens().isEmpty(), qPrintable(textos(janela).join(QLatin1Char('|'))));
    QVERIFY(!janela.fb().inTransaction());
    QVERIFY(janela.detalhes()->btnNovo()->isEnabled());
    QVERIFY(janela.detalhes()->btnAlterar()->isEnabled());
    QVERIFY(!janela.detalhes()->btnCancelar()->isEnabled());
    QCOMPARE(janela.consultar(QStringLiteral("SELECT ID FROM ETQ WHERE REF = 'N1'")).toInt(), 42);
    QCOMPARE(
        janela
            .consultar(QStringLiteral("SELECT TIPO_ETQ || '|' || LOGO || '|' || QTDG || '|' || Q20 FROM ETQ "
                                      "WHERE ID = 42"))
            .toString(),
        QStringLiteral("23 x 33|N|3|0"));

    // A change keeps its ID and draws nothing from the generator.
    janela.clicar(QStringLiteral("btnAlterar"));
    janela.editor(QStringLiteral("edtRef"))->setText(QStringLiteral("N1-B"));
    janela.detalhes()->painelImagem()->cbbImagem()->setCurrentText(QStringLiteral("Com imagem"));
    janela.clicar(QStringLiteral("btnSalvar"));
    QVERIFY(janela.dialogos.mensagens().isEmpty());
    QCOMPARE(
        janela.consultar(QStringLiteral("SELECT ID || '|' || LOGO FROM ETQ WHERE REF = 'N1-B'")).toString(),
        QStringLiteral("42|S"));
    QCOMPARE(janela.consultar(QStringLiteral("SELECT COUNT(*) FROM ETQ")).toInt(), 2);
    // GEN_ID with step 0 reads the generator without advancing it, so 42 proves Alterar drew no
    // new value.
    QCOMPARE(janela.consultar(QStringLiteral("SELECT GEN_ID(GEN_ETQ, 0) FROM RDB$DATABASE")).toInt(), 42);
}

// Novo appends a blank row next to R7, giving two rows. Cancelar removes it, closes the
// transaction and shows R7's fields again, Q20 included.
void TesteEdicao::cancelarAposNovo()
{
    JanelaTeste janela(umRegistro);
    janela->listagem()->btnPesquisaClick();
    janela->listagem()->dbgListagemDblClick();
    QCOMPARE(janela.editor(QStringLiteral("edtRef"))->text(), QStringLiteral("R7"));

    janela.clicar(QStringLiteral("btnNovo"));
    QCOMPARE(janela->qryETQ()->rowCount(), 2);
    QCOMPARE(janela.editor(QStringLiteral("edtRef"))->text(), QString());
    janela.editor(QStringLiteral("edtRef"))->setText(QStringLiteral("DESCARTAR"));
    janela.clicar(QStringLiteral("btnCancelar"));

    QCOMPARE(janela->qryETQ()->rowCount(), 1);
    QCOMPARE(janela.editor(QStringLiteral("edtRef"))->text(), QStringLiteral("R7"));
    QCOMPARE(janela.editor(QStringLiteral("edtQ20"))->text(), QStringLiteral("2"));
    QVERIFY(!janela.fb().inTransaction());
    QVERIFY(janela.detalhes()->btnAlterar()->isEnabled());
    QVERIFY(!janela.detalhes()->btnSalvar()->isEnabled());
    QCOMPARE(janela.consultar(QStringLiteral("SELECT COUNT(*) FROM ETQ")).toInt(), 1);
    QVERIFY(janela.dialogos.mensagens().isEmpty());
}

void TesteEdicao::excluir_data()
{
    // Answer index given to the stubbed confirmation: 0 is "Sim", 1 is "Não".
    QTest::addColumn<int>("resposta");
    QTest::newRow("Sim: a última linha sai") << 0;
    QTest::newRow("Não: nada acontece") << 1;
}

void TesteEdicao::excluir()
{
    QFETCH(int, resposta);

    // No double-click: the delete acts on the row the search leaves current, R7.
    JanelaTeste janela(umRegistro);
    janela->listagem()->btnPesquisaClick();
    janela.dialogos.setProximaResposta(resposta);
    janela.clicar(QStringLiteral("btnExcluir"));

    QCOMPARE(janela.dialogos.mensagens().size(), 1);
    const MensagemDialogo& m = janela.dialogos.mensagens().first();
    QCOMPARE(m.titulo, QStringLiteral("Confirmação"));
    QCOMPARE(m.texto, QStringLiteral("Deseja excluir a Etiqueta?"));
    QCOMPARE(m.botoes, QStringList({QStringLiteral("Sim"), QStringLiteral("Não")}));
    QCOMPARE(m.tipo, 3);

    const bool excluiu = resposta == 0;
    QCOMPARE(janela.consultar(QStringLiteral("SELECT COUNT(*) FROM ETQ")).toInt(), excluiu ? 0 : 1);
    QCOMPARE(janela->qryETQ()->rowCount(), excluiu ? 0 : 1);
    // With no rows left, record buttons turn off; Novo stays on either way.
    for (QPushButton* b :
         {janela.detalhes()->btnAlterar(), janela.detalhes()->btnExcluir(), janela.detalhes()->btnGera()})
        QCOMPARE(b->isEnabled(), !excluiu);
    QCOMPARE(janela.editor(QStringLiteral("edtRef"))->text(), excluiu ? QString() : QStringLiteral("R7"));
    QVERIFY(!janela.detalhes()->painelImagem()->temImagem());
    QVERIFY(!janela.achar(QStringLiteral("sem_imagem"))->isHidden());
    QVERIFY(!janela.fb().inTransaction());
    QVERIFY(janela.detalhes()->btnNovo()->isEnabled());
}

void TesteEdicao::excluirBloqueadoDesfazATransacao()
{
    // An uncommitted UPDATE on a second connection locks row 7, so the first delete fails. The
    // confirmation comes first, then an unhandled-error dialog.
    JanelaTeste janela(umRegistro);
    janela->listagem()->btnPesquisaClick();
    // Another station holds the record.
    FbConnection outro;
    outro.open(janela.m_banco->settings());
    outro.startTransaction();
    outro.execute(QStringLiteral("UPDATE ETQ SET COR = 'Verde' WHERE ID = 7"));

    janela.clicar(QStringLiteral("btnExcluir"));
    QCOMPARE(janela.dialogos.mensagens().size(), 2);
    QVERIFY(janela.dialogos.mensagens().last().erroNaoTratado);
    // Nothing of the failed delete stays open to swallow the next changes.
    QVERIFY(!janela.fb().inTransaction());
    QCOMPARE(janela->qryETQ()->rowCount(), 1);
    outro.rollback();

    // With the lock released, the same button succeeds: its confirmation is the third dialog and
    // the table is empty.
    janela.clicar(QStringLiteral("btnExcluir"));
    QCOMPARE(janela.dialogos.mensagens().size(), 3);
    QCOMPARE(janela.consultar(QStringLiteral("SELECT COUNT(*) FROM ETQ")).toInt(), 0);
}

// Another computer changes, while this window has the record open, columns the window does not show; the
// save keeps them. A new record leaves such columns to the table's defaults.
void TesteEdicao::gravaSoOQueAJanelaEdita()
{
    // The callback gives DESCRICAO and FOLHA table defaults, so the new record below can show that
    // untouched columns take them.
    JanelaTeste janela([](FbConnection& fb) {
        umRegistro(fb);
        fb.execute(QStringLiteral("ALTER TABLE ETQ ALTER COLUMN DESCRICAO SET DEFAULT 'sem descrição'"));
        fb.execute(QStringLiteral("ALTER TABLE ETQ ALTER COLUMN FOLHA SET DEFAULT 1"));
    });
    janela->listagem()->btnPesquisaClick();
    janela->listagem()->dbgListagemDblClick();
    janela.clicar(QStringLiteral("btnAlterar"));
    FbConnection outro;
    outro.open(janela.m_banco->settings());
    // Written after Alterar opened the record, to columns the window does not edit.
    outro.execute(
        QStringLiteral("UPDATE ETQ SET DESCRICAO = 'do outro', FOLHA = 3, QTD_ETQ = 9 WHERE ID = 7"));
    janela.editor(QStringLiteral("edtCor"))->setText(QStringLiteral("Verde"));
    janela.clicar(QStringLiteral("btnSalvar"));
    QVERIFY2(janela.dialogos.mensagens().isEmpty(), qPrintable(textos(janela).join(QLatin1Char('|'))));
    // COR comes from the window and the other three values from the second connection, so the save
    // wrote only the column it edits.
    QCOMPARE(
        janela
            .consultar(QStringLiteral(
                "SELECT COR || '|' || DESCRICAO || '|' || FOLHA || '|' || QTD_ETQ FROM ETQ WHERE ID = 7"))
            .toString(),
        QStringLiteral("Verde|do outro|3|9"));

    janela.clicar(QStringLiteral("btnNovo"));
    janela.editor(QStringLiteral("edtRef"))->setText(QStringLiteral("N1"));
    janela.editor(QStringLiteral("edtQG"))->setText(QStringLiteral("1"));
    janela.clicar(QStringLiteral("btnSalvar"));
    QVERIFY2(janela.dialogos.mensagens().isEmpty(), qPrintable(textos(janela).join(QLatin1Char('|'))));
    QCOMPARE(janela
                 .consultar(QStringLiteral("SELECT DESCRICAO || '|' || FOLHA || '|' || QTDG FROM ETQ "
                                           "WHERE REF = 'N1'"))
                 .toString(),
             QStringLiteral("sem descrição|1|1"));
}

void TesteEdicao::precoDigitado_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valido");
    // Expected price in tenths, as an FbNumeric of scale −1. "12,50" gives 125.
    QTest::addColumn<qint64>("decimos");
    QTest::newRow("vazio é nulo") << "" << true << kPrecoNulo;
    QTest::newRow("com símbolo") << "R$ 12,50" << true << qint64(125);
    // Rounding goes to the nearest tenth, halves away from zero: 12,35 becomes 124 and −1,25
    // becomes −13. 12,349 gives 123, so the cents are not rounded twice.
    QTest::newRow("centavos arredondados para cima") << "12,35" << true << qint64(124);
    QTest::newRow("abaixo da metade") << "12,349" << true << qint64(123);
    QTest::newRow("cinco centavos") << "0,05" << true << qint64(1);
    QTest::newRow("negativo, longe do zero") << "-1,25" << true << qint64(-13);
    QTest::newRow("milhares agrupados") << "1.234,5" << true << qint64(12345);
    QTest::newRow("sem vírgula") << "7" << true << qint64(70);
    // In pt_BR '.' only groups thousands, so "12.50" is rejected rather than read as twelve and a
    // half.
    QTest::newRow("ponto como decimal") << "12.50" << false << qint64(0);
    QTest::newRow("letras") << "abc" << false << qint64(0);
    QTest::newRow("quinze dígitos") << "123456789012345" << false << qint64(0);
}

void TesteEdicao::precoDigitado()
{
    QFETCH(QString, texto);
    QFETCH(bool, valido);
    QFETCH(qint64, decimos);

    // nullopt means refused text; an invalid QVariant means an empty field saved as null; anything
    // else holds an FbNumeric.
    const std::optional<QVariant> preco = EditorPreco::interpretar(texto);
    QCOMPARE(preco.has_value(), valido);
    if (!valido)
        return;
    if (decimos == kPrecoNulo) {
        QVERIFY(!preco->isValid());
        return;
    }
    QCOMPARE(preco->value<FbNumeric>(), (FbNumeric{decimos, -1}));
}

void TesteEdicao::precoGravadoERelido()
{
    JanelaTeste janela(umRegistro);
    janela->listagem()->btnPesquisaClick();
    const QLocale brasil;
    auto* preco = janela.editor(QStringLiteral("RxDBCurrEdit1"));
    // The stored 99.9 is shown as a locale currency string.
    QCOMPARE(preco->text(), brasil.toCurrencyString(99.9));

    janela.clicar(QStringLiteral("btnAlterar"));
    preco->setText(QStringLiteral("x"));
    janela.clicar(QStringLiteral("btnSalvar"));
    QCOMPARE(textos(janela), QStringList{QStringLiteral("Valor inválido no campo Preço: x")});

    preco->setText(QStringLiteral("R$ 1.234,56"));
    janela.clicar(QStringLiteral("btnSalvar"));
    QCOMPARE(janela.dialogos.mensagens().size(), 1);
    // "R$ 1.234,56" is rounded to tenths and stored as 12346 × 10⁻¹, that is 1234.6.
    QCOMPARE(janela.consultar(QStringLiteral("SELECT PRECO FROM ETQ WHERE ID = 7")).value<FbNumeric>(),
             (FbNumeric{12346, -1}));

    janela->listagem()->btnPesquisaClick();
    // Read back, the one-decimal value is shown with two decimals, 1.234,60.
    QCOMPARE(preco->text(), brasil.toCurrencyString(1234.6));
    QVERIFY(preco->text().contains(QStringLiteral("1.234,60")));
}

// Leaving a size editor turns empty into "0", but leaves " " and "x" as typed; their check waits
// for Salvar. The window must be active for focus to move, and QTRY waits for the focus events.
void TesteEdicao::saidaDoEditorDeTamanho()
{
    JanelaTeste janela;
    janela->show();
    janela->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(janela.janela.get()));
    janela.clicar(QStringLiteral("btnNovo"));

    struct Caso
    {
        QString nome, texto, depois;
    };
    const Caso casos[] = {{"edtQ21", "", "0"}, {"edtQ22", " ", " "}, {"edtQ23", "x", "x"}};
    for (const Caso& c : casos) {
        QLineEdit* editor = janela.editor(c.nome);
        editor->setText(c.texto);
        editor->setFocus();
        QTRY_VERIFY(editor->hasFocus());
        janela.editor(QStringLiteral("edtRef"))->setFocus();
        QTRY_VERIFY(!editor->hasFocus());
        QCOMPARE(editor->text(), c.depois);
    }
    janela.clicar(QStringLiteral("btnCancelar"));
}

void TesteEdicao::tipoZebraEscondeAImagem()
{
    JanelaTeste janela;
    janela.clicar(QStringLiteral("btnNovo"));
    QComboBox* tipos = janela.detalhes()->cbbTipoEtiqueta();
    const QStringList area = {"img_produto", "sem_imagem", "cbbImagem", "btnSelecionaImagem",
                              "btnRemoverImagem"};
    auto ocultos = [&] {
        QStringList o;
        for (const QString& nome : area)
            if (janela.achar(nome)->isHidden())
                o << nome;
        return o;
    };
    // With no image loaded, only the picture itself is hidden while its placeholder and controls
    // show. Either Zebra type hides the whole area, and any other type brings it back.
    QCOMPARE(ocultos(), QStringList{"img_produto"});
    tipos->setCurrentText(TiposEtiqueta::kZebraCom);
    QCOMPARE(ocultos(), area);
    tipos->setCurrentText(QStringLiteral("60 x 30 - Com Código Barras"));
    QCOMPARE(ocultos(), QStringList{"img_produto"});
    tipos->setCurrentText(TiposEtiqueta::kZebraSem);
    QCOMPARE(ocultos(), area);
    janela.clicar(QStringLiteral("btnCancelar"));
}

// Outside edit mode, each editor of the open record must show its value with a contrast ratio of
// at least 4.5:1, measured from its pixels. A click, typed keys, Down and Backspace must leave
// that value unchanged.
void TesteEdicao::valoresLegiveisForaDaEdicao()
{
    JanelaTeste janela(umRegistro);
    janela->show();
    janela->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(janela.janela.get()));
    janela->listagem()->btnPesquisaClick();
    janela->listagem()->dbgListagemDblClick();
    const QStringList nomes = {"cbbTipoEtiqueta", "edtRef", "edtSKU",      "edtModelo",
                               "edtCor",          "edtEAN", "edtMaterial", "RxDBCurrEdit1",
                               "edtEstampa",      "edtQ20", "edtQUnico",   "cbbImagem"};

    for (const QString& nome : nomes) {
        QWidget* editor = janela.achar(nome);
        const CoresTexto cores = coresDoTexto(editor);
        const double razao = contraste(cores.texto, cores.fundo);
        QVERIFY2(razao >= 4.5, qPrintable(QStringLiteral("%1: %2 on %3, %4:1")
                                              .arg(nome, cores.texto.name(), cores.fundo.name())
                                              .arg(razao, 0, 'f', 2)));

        // What a click and keys do to it: nothing.
        auto valor = [editor] {
            auto* combo = qobject_cast<QComboBox*>(editor);
            return combo ? combo->currentText() : qobject_cast<QLineEdit*>(editor)->text();
        };
        const QString antes = valor();
        QTest::mouseClick(editor, Qt::LeftButton);
        QTest::keyClicks(editor, QStringLiteral("9x"));
        // Down would step a combo box to another item if it still took input.
        QTest::keyClick(editor, Qt::Key_Down);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QVERIFY2(valor() == antes, qPrintable(nome));
    }
    QVERIFY(janela.dialogos.mensagens().isEmpty());

    // While editing they look as they always did: the application's text colours, on cyan but for the
    // image option.
    janela.clicar(QStringLiteral("btnAlterar"));
    const QPalette aplicacao = QApplication::palette();
    for (const QString& nome : nomes) {
        const QPalette cores = janela.achar(nome)->palette();
        for (QPalette::ColorRole papel : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
            QCOMPARE(cores.color(QPalette::Active, papel), aplicacao.color(QPalette::Active, papel));
        for (QPalette::ColorRole papel : {QPalette::Base, QPalette::Window, QPalette::Button})
            QCOMPARE(cores.color(QPalette::Active, papel), nome == QLatin1String("cbbImagem")
                                                               ? aplicacao.color(QPalette::Active, papel)
                                                               : QColor(0, 206, 206));
    }
    janela.clicar(QStringLiteral("btnCancelar"));
}

ROTULIM_TESTE_GUI(TesteEdicao)
#include "TesteEdicao.moc"
