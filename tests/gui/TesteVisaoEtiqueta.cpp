/*
 * GUI tests of the label preview on the "Detalhes" tab. Each test builds a JanelaTeste seeded by
 * the umRegistro callback, opens the record through the list, and waits for redesenhoPendente to
 * clear before it reads the drawing, caption or redraw count. The tests cover one redraw per
 * change, the caption text, the barcode module line, previews that issue no number, a number shown
 * right after generation, red marks on text that does not fit, a Zebra label matching an
 * independent ZPL render, and a layout that covers no control. m_pasta holds the picture file that
 * the image rows pick.
 */
#include "JanelaTeste.h"
#include "Previews.h"
#include "TesteGui.h"
#include "app/AbaListagem.h"
#include "app/GeracaoEtiquetas.h"
#include "app/PainelLogo.h"
#include "app/VisaoEtiqueta.h"
#include "fixtures/ConteudoBanco.h"
#include "fixtures/Decodificador.h"
#include "fixtures/RenderizadorZpl.h"
#include "fixtures/ServidorCups.h"
#include "fixtures/ServidorTeste.h"
#include "labels/TiposEtiqueta.h"
#include "printing/ImpressoraRaw.h"
#include "zebra/CamposZebra.h"

#include <QComboBox>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>

namespace {

// The caption's closing lines are matched with endsWith and contains, so these strings must match
// the view's wording exactly.
const QString kSemLogo = QStringLiteral("Logo não carregada: a etiqueta Zebra não é enviada sem ela.");
const QString kSemNumero = QStringLiteral("Código de barras sem número: ele é emitido ao gerar a etiqueta.");

// One record: 38 twice and 39 once, no EAN of its own unless given.
JanelaTeste::Preparar umRegistro(const QString& tipo, const QString& cor = QStringLiteral("Azul"),
                                 const QString& ean = {})
{
    // Captures by value, so the default arguments outlive the call. An empty ean becomes a null
    // QVariant, which stores COD_BARRAS as NULL rather than an empty string. Q38 = 2 and Q39 = 1
    // give the three labels the caption tests expect.
    return [=](FbConnection& fb) {
        fb.execute(
            QStringLiteral("INSERT INTO ETQ (ID, REF, COR, MODELO, MATERIAL, ESTAMPA, SKU, PRECO, "
                           "COD_BARRAS, TIPO_ETQ, Q38, Q39, LOGO) VALUES (1, 'R1', ?, 'Bota', 'Couro', "
                           "'Lisa', 'SKU1', 10, ?, ?, 2, 1, 'S')"),
            {cor, ean.isEmpty() ? QVariant() : QVariant(ean), tipo});
        // Every test sets IMP_ZEBRA on TBLCONFIG row 1, whatever the label type.
        fb.execute(QStringLiteral("UPDATE TBLCONFIG SET IMP_ZEBRA = 'zebrateste' WHERE ID = 1"));
    };
}

VisaoEtiqueta* visao(const JanelaTeste& janela)
{
    return janela.detalhes()->visaoEtiqueta();
}

// The record opened from the list and put in edit, its label drawn.
void abrir(JanelaTeste& janela)
{
    // Each step relies on the one before. The double click opens the row the search listed, and
    // btnAlterar puts that open record in edit.
    janela->show();
    janela->listagem()->btnPesquisaClick();
    janela->listagem()->dbgListagemDblClick();
    janela.clicar(QStringLiteral("btnAlterar"));
}

// Scans every pixel and returns on the first strongly red one. For example, (255, 0, 0) counts,
// while (200, 100, 100) fails the green and blue bounds.
bool temVermelho(const QImage& imagem)
{
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x) {
            const QColor c = imagem.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 80 && c.blue() < 80)
                return true;
        }
    return false;
}

// Keeps what a Zebra job would have sent.
class ImpressoraGuardada : public ImpressoraRaw
{
public:
    // Holds the caller's buffer without owning it. enviar overwrites the buffer with the last job
    // and reports success, so no printer is reached.
    explicit ImpressoraGuardada(QByteArray* dados) : m_dados(dados) {}
    bool enviar(const QString&, const QByteArray& dados) override
    {
        *m_dados = dados;
        return true;
    }
    QByteArray* m_dados;
};

} // namespace

// The label on "Detalhes", drawn as it prints while the record is edited.
class TesteVisaoEtiqueta : public QObject
{
    Q_OBJECT

    QTemporaryDir m_pasta;

private slots:
    // QTest runs each _data slot first and feeds its rows to the slot of the same name.
    void redesenhaACadaEditor_data();
    void redesenhaACadaEditor();
    void legenda();
    void moduloDoCodigo_data();
    void moduloDoCodigo();
    void nenhumNumeroEmitido();
    void numeroEmitidoApareceNaHora_data();
    void numeroEmitidoApareceNaHora();
    void textoQueNaoCabeMarcado();
    void zebraComoORenderizador();
    void naoCobreNenhumControle();
};

void TesteVisaoEtiqueta::redesenhaACadaEditor_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("valor");
    // Every row names a label type, the editor to change, and the value typed or picked. An empty
    // value means a file is picked instead.
    const auto linha = [](const char* nome, const char* tipo, const char* editor, const char* valor) {
        QTest::newRow(nome) << QString::fromUtf8(tipo) << QString::fromUtf8(editor)
                            << QString::fromUtf8(valor);
    };
    const char* const t7035 = "70 x 35 - Com Código Barras";
    const char* const t6040 = "60 x 40 - Com Código Barras";
    linha("Referência", t7035, "edtRef", "R999");
    linha("Cor", t7035, "edtCor", "Verde");
    linha("Modelo", t7035, "edtModelo", "Chinelo");
    linha("Material", t6040, "edtMaterial", "Lona");
    linha("Estampa", "75 x 35 - Com Código Barras", "edtEstampa", "Xadrez");
    linha("SKU", t7035, "edtSKU", "SKU99");
    linha("EAN", t7035, "edtEAN", "7891234567895");
    // The price is typed with a comma as its decimal separator.
    linha("Preço", "23 x 33", "RxDBCurrEdit1", "25,50");
    linha("Tipo", t7035, "cbbTipoEtiqueta", "60 x 30 - Com Código Barras");
    linha("Quantidades", t7035, "edtQ38", "0");
    linha("Imagem", t7035, "btnSelecionaImagem", "");
    linha("Sem imagem", t6040, "cbbImagem", "0");
}

void TesteVisaoEtiqueta::redesenhaACadaEditor()
{
    QFETCH(QString, tipo);
    QFETCH(QString, editor);
    QFETCH(QString, valor);
    JanelaTeste janela(umRegistro(tipo));
    abrir(janela);
    const QString foto = m_pasta.filePath(QStringLiteral("foto.png"));
    RenderizadorZpl::logoDeTeste().save(foto);
    // The picture is loaded first so that choosing index 0 in cbbImagem changes the drawing.
    if (editor == QLatin1String("cbbImagem")) { // the option matters where a picture is
        janela.seletor.setProximoArquivo(foto);
        janela.clicar(QStringLiteral("btnSelecionaImagem"));
    }
    // Lets the redraw from opening finish, so the baseline count and image are stable.
    QTRY_VERIFY(!visao(janela)->redesenhoPendente());
    const int antes = visao(janela)->redesenhos();
    const QImage desenho = visao(janela)->desenho().imagem;
    QVERIFY(!desenho.isNull());

    if (editor == QLatin1String("cbbTipoEtiqueta")) {
        auto* cbb = janela.achar<QComboBox>(editor);
        cbb->setCurrentIndex(cbb->findText(valor));
    } else if (editor == QLatin1String("cbbImagem")) {
        janela.achar<QComboBox>(editor)->setCurrentIndex(valor.toInt());
    } else if (editor == QLatin1String("btnSelecionaImagem")) {
        janela.seletor.setProximoArquivo(foto);
        janela.clicar(editor);
    } else {
        // selectAll followed by keyClicks replaces the text one key at a time. Several changes
        // reach the view, yet only one redraw is expected.
        QLineEdit* campo = janela.editor(editor);
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, valor);
    }
    // One redraw after the change, however many keys made it, showing it.
    QVERIFY(visao(janela)->redesenhoPendente());
    QTRY_VERIFY(!visao(janela)->redesenhoPendente());
    // Exactly one redraw. Two would mean the keystrokes were not coalesced.
    QCOMPARE(visao(janela)->redesenhos(), antes + 1);
    QVERIFY(visao(janela)->desenho().imagem != desenho);
    // The change must not raise any dialog.
    QVERIFY(janela.dialogos.mensagens().isEmpty());
    // Cancel leaves edit without saving, so no row leaks into the next data row.
    janela.clicar(QStringLiteral("btnCancelar"));
}

void TesteVisaoEtiqueta::legenda()
{
    JanelaTeste janela(umRegistro(QStringLiteral("60 x 30 - Sem Código Barras")));
    abrir(janela);
    QTRY_VERIFY(!visao(janela)->redesenhoPendente());
    auto* rotulo = janela.achar<QLabel>(QStringLiteral("lblVisaoEtiqueta"));
    // Size 38 is the first size with a quantity. The count is 2 + 1 = 3.
    QCOMPARE(rotulo->text(), QStringLiteral("Tamanho 38 · 3 etiquetas ao gerar"));
    janela.editor(QStringLiteral("edtQ38"))->setText(QStringLiteral("0"));
    // With Q38 at 0, the first size with a quantity is 39. Its single label takes the singular
    // "etiqueta".
    QTRY_COMPARE(rotulo->text(), QStringLiteral("Tamanho 39 · 1 etiqueta ao gerar"));
    janela.editor(QStringLiteral("edtQ39"))->setText(QStringLiteral("x"));
    // No quantity: the first size of the catalogue, and what "Gerar Etiqueta" would make of it.
    QTRY_COMPARE(rotulo->text(), QStringLiteral("Tamanho 20 · 0 etiquetas ao gerar"));
    // 1200 is shown with a dot as the thousands separator, as "1.200".
    janela.editor(QStringLiteral("edtQ39"))->setText(QStringLiteral("1200"));
    QTRY_COMPARE(rotulo->text(), QStringLiteral("Tamanho 39 · 1.200 etiquetas ao gerar"));
    // Index -1 leaves no type chosen. The caption then asks for one and the image is null.
    janela.achar<QComboBox>(QStringLiteral("cbbTipoEtiqueta"))->setCurrentIndex(-1);
    QTRY_COMPARE(rotulo->text(), QStringLiteral("Escolha o tipo da etiqueta para vê-la aqui."));
    QVERIFY(visao(janela)->desenho().imagem.isNull());
    janela.clicar(QStringLiteral("btnCancelar"));
}

// The barcode's module at the resolution the type is usually printed at, against GS1's minimum for its
// symbology; a type without a barcode says nothing of it.
void TesteVisaoEtiqueta::moduloDoCodigo_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("linha");
    // One dot at 203 dpi is 25.4 / 203 ≈ 0.125 mm, half the 0.250 mm minimum. Two dots give 0.250
    // mm, which meets it for this symbology but falls short of EAN-13's 0.264 mm. Three dots give
    // 0.375 mm.
    QTest::newRow("Code 128 de 1 ponto")
        << QStringLiteral("50 x 30 - 1 Coluna - Com Código Barras")
        << QStringLiteral("Módulo do código: 0,125 mm a 203 dpi — abaixo do mínimo GS1 (0,250 mm)");
    QTest::newRow("GS1-128 de 2 pontos")
        << QStringLiteral("60 x 30 - Com Código Barras")
        << QStringLiteral("Módulo do código: 0,250 mm a 203 dpi — atende ao mínimo GS1 (0,250 mm)");
    QTest::newRow("EAN-13 de 2 pontos")
        << QStringLiteral("60 x 40 - Com Código Barras")
        << QStringLiteral("Módulo do código: 0,250 mm a 203 dpi — abaixo do mínimo GS1 (0,264 mm)");
    QTest::newRow("EAN-13 de 3 pontos")
        << QStringLiteral("75 x 35 - Com Código Barras")
        << QStringLiteral("Módulo do código: 0,375 mm a 203 dpi — atende ao mínimo GS1 (0,264 mm)");
    // An empty line means the caption must have no module line at all.
    QTest::newRow("sem código") << QStringLiteral("60 x 30 - Sem Código Barras") << QString();
}

void TesteVisaoEtiqueta::moduloDoCodigo()
{
    QFETCH(QString, tipo);
    QFETCH(QString, linha);
    JanelaTeste janela(umRegistro(tipo));
    abrir(janela);
    QTRY_VERIFY(!visao(janela)->redesenhoPendente());
    // The caption is split at newlines, and only lines containing "Módulo" are kept. There must be
    // exactly one such line, or none.
    const QStringList linhas = visao(janela)->legenda().split(u'\n');
    const QStringList modulos = linhas.filter(QStringLiteral("Módulo"));
    QCOMPARE(modulos, linha.isEmpty() ? QStringList() : QStringList{linha});
    // The caption's lines all show.
    auto* rotulo = janela.achar<QLabel>(QStringLiteral("lblVisaoEtiqueta"));
    // If the label's height at its current width is no more than its real height, the wrapped text
    // is not clipped.
    QVERIFY(rotulo->heightForWidth(rotulo->width()) <= rotulo->height());
    janela.clicar(QStringLiteral("btnCancelar"));
}

// Every barcode type drawn for a size without a number: none is issued, the box says so. A number the
// size already has is read and drawn.
void TesteVisaoEtiqueta::nenhumNumeroEmitido()
{
    JanelaTeste janela(umRegistro(QStringLiteral("60 x 30 - Com Código Barras")));
    // The configured counter is saved to prove that drawing previews never advances it.
    const QVariant base = janela.consultar(QStringLiteral("SELECT COD_BARRAS FROM TBLCONFIG WHERE ID = 1"));
    abrir(janela);
    auto* cbb = janela.achar<QComboBox>(QStringLiteral("cbbTipoEtiqueta"));
    // Only types with a barcode are tried. Each one is redrawn before it is checked.
    for (const TiposEtiqueta::Tipo& tipo : TiposEtiqueta::todos()) {
        if (!tipo.codigoBarras)
            continue;
        cbb->setCurrentIndex(cbb->findText(tipo.nome));
        QTRY_VERIFY(!visao(janela)->redesenhoPendente());
        const AmostraEtiqueta::Desenho& d = visao(janela)->desenho();
        QVERIFY2(!d.imagem.isNull(), qPrintable(tipo.nome));
        QVERIFY2(d.semNumero, qPrintable(tipo.nome));
        // The barcode box still lies on the image even with no number to encode.
        QVERIFY2(d.imagem.rect().toRectF().intersects(d.caixaCodigo), qPrintable(tipo.nome));
        QVERIFY2(visao(janela)->legenda().endsWith(kSemNumero), qPrintable(tipo.nome));
        // No logo in this window: a Zebra job would not go out.
        QCOMPARE(visao(janela)->legenda().contains(kSemLogo), tipo.zebra());
    }
    // After the loop, no number has been written and the counter is unchanged.
    QCOMPARE(janela.consultar(QStringLiteral("SELECT COUNT(*) FROM COD_BARRAS")).toInt(), 0);
    QCOMPARE(janela.consultar(QStringLiteral("SELECT COD_BARRAS FROM TBLCONFIG WHERE ID = 1")), base);

    // A number issued before for the size shown is drawn, and readable.
    janela.fb().execute(QStringLiteral("INSERT INTO COD_BARRAS (ID, REF, TAMANHO, COR, COD_BARRAS) VALUES "
                                       "(1, 'R1', '38', 'Azul', '2000000000015')"));
    cbb->setCurrentIndex(cbb->findText(QStringLiteral("70 x 35 - Com Código Barras")));
    QTRY_VERIFY(!visao(janela)->redesenhoPendente());
    QVERIFY(!visao(janela)->desenho().semNumero);
    QVERIFY(!visao(janela)->legenda().contains(kSemNumero));
    // Decoding the drawn image finds one barcode carrying the stored number.
    const QVector<CodigoLido> lidos = lerCodigos(visao(janela)->desenho().imagem);
    QCOMPARE(lidos.size(), 1);
    QCOMPARE(lidos[0].texto, QStringLiteral("2000000000015"));
    QCOMPARE(janela.consultar(QStringLiteral("SELECT COUNT(*) FROM COD_BARRAS")).toInt(), 1);
    janela.clicar(QStringLiteral("btnCancelar"));
}

void TesteVisaoEtiqueta::numeroEmitidoApareceNaHora_data()
{
    QTest::addColumn<QString>("botao");
    QTest::newRow("Gerar Etiqueta") << QStringLiteral("btnGera");
    QTest::newRow("Gerar Etiquetas da lista") << QStringLiteral("btnGeraLote");
}

// The number a generation issues for the size shown is on the label right after, with the record
// still open as it was.
void TesteVisaoEtiqueta::numeroEmitidoApareceNaHora()
{
    QFETCH(QString, botao);
    JanelaTeste janela(umRegistro(QStringLiteral("70 x 35 - Com Código Barras")));
    // Opens without btnAlterar, so generation runs while the record is only being viewed.
    janela->show();
    janela->listagem()->btnPesquisaClick();
    janela->listagem()->dbgListagemDblClick();
    QTRY_VERIFY(!visao(janela)->redesenhoPendente());
    QVERIFY(visao(janela)->desenho().semNumero);

    if (botao == QLatin1String("btnGeraLote")) {
        // Batch generation works on the selected list rows, so the only row is selected first.
        janela->listagem()->dbgListagem()->selectRow(0);
        QCOMPARE(janela->listagem()->linhasSelecionadas().size(), 1);
    }
    janela.clicar(botao);
    // One preview window opens. fecharPreviews closes it at the end.
    QCOMPARE(previews().size(), 1);
    const QString emitido =
        janela
            .consultar(QStringLiteral("SELECT COD_BARRAS FROM COD_BARRAS WHERE REF = 'R1' "
                                      "AND TAMANHO = '38'"))
            .toString();
    QVERIFY(!emitido.isEmpty());
    // Waits until the view picks up the number the generation stored.
    QTRY_VERIFY(!visao(janela)->desenho().semNumero);
    QVERIFY(!visao(janela)->legenda().contains(kSemNumero));
    const QVector<CodigoLido> lidos = lerCodigos(visao(janela)->desenho().imagem);
    QCOMPARE(lidos.size(), 1);
    QCOMPARE(lidos[0].texto, emitido);
    fecharPreviews();
}

// A colour too long for its box is outlined in red on screen; the label as the renderer draws it has
// no mark.
void TesteVisaoEtiqueta::textoQueNaoCabeMarcado()
{
    JanelaTeste janela(umRegistro(QStringLiteral("60 x 30 - Sem Código Barras")));
    abrir(janela);
    QTRY_VERIFY(!visao(janela)->redesenhoPendente());
    // The short colour fits, so nothing is marked.
    QVERIFY(visao(janela)->desenho().textosQueNaoCabem.isEmpty());
    QVERIFY(!temVermelho(visao(janela)->imagemComMarcas()));

    // A colour far longer than its box makes exactly one text overflow.
    janela.editor(QStringLiteral("edtCor"))->setText(QStringLiteral("Azul Marinho Petróleo Escuro Intenso"));
    QTRY_VERIFY(!visao(janela)->redesenhoPendente());
    QCOMPARE(visao(janela)->desenho().textosQueNaoCabem.size(), 1);
    QVERIFY(temVermelho(visao(janela)->imagemComMarcas()));
    // The red outline exists only in imagemComMarcas. The plain drawing stays as it would print.
    QVERIFY(!temVermelho(visao(janela)->desenho().imagem));
    QVERIFY(visao(janela)->legenda().endsWith(
        QStringLiteral("Texto em vermelho não cabe no espaço da etiqueta.")));
    janela.clicar(QStringLiteral("btnCancelar"));
}

// The Zebra label on screen against the job "Gerar Etiqueta" sends, drawn by an independent renderer.
void TesteVisaoEtiqueta::zebraComoORenderizador()
{
    ROTULIM_EXIGIR_RENDERIZADOR_ZPL();
    std::unique_ptr<ServidorCups> cups;
    INICIAR_CUPS(cups);
    QVERIFY(cups->criarFilaRaw(QStringLiteral("ZebraTeste")));
    JanelaTeste janela(umRegistro(TiposEtiqueta::kZebraCom, QStringLiteral("Café com Leite"),
                                  QStringLiteral("7891234567895")));
    // With a logo loaded, the Zebra job is sent and the caption carries no kSemLogo line.
    janela->logo()->CarregaLogo(ConteudoBanco::emBytes(RenderizadorZpl::logoDeTeste()));
    QByteArray dados;
    // The generated job lands in dados instead of on a printer.
    janela->geracao()->definirImpressoraRaw(std::make_unique<ImpressoraGuardada>(&dados));
    janela->show();
    janela->listagem()->btnPesquisaClick();
    janela->listagem()->dbgListagemDblClick();
    QTRY_VERIFY(!visao(janela)->redesenhoPendente());
    janela.clicar(QStringLiteral("btnGera"));
    // Three ^XA starts, one per label: 2 of size 38 plus 1 of size 39.
    QCOMPARE(dados.count("^XA"), 3);

    const QImage impresso =
        RenderizadorZpl::renderizar(QString::fromUtf8(dados.left(dados.indexOf("^XZ") + 3)));
    const AmostraEtiqueta::Desenho& d = visao(janela)->desenho();
    QVERIFY(d.zebra);
    QVERIFY(!d.semNumero);
    // The on-screen image has the Zebra field's size, so both images can be compared point by
    // point.
    QCOMPARE(d.imagem.size(), QSize(CamposZebra::kLargura, CamposZebra::kAltura));
    const double iguais = RenderizadorZpl::pontosIguais(impresso, d.imagem);
    // At least 98% of points must match. On failure the message shows the share, for example
    // "97.50 %".
    QVERIFY2(iguais >= 0.98, qPrintable(QString::number(iguais * 100, 'f', 2) + QStringLiteral(" %")));
}

// The view stands where no control of the tab is.
void TesteVisaoEtiqueta::naoCobreNenhumControle()
{
    JanelaTeste janela(umRegistro(QStringLiteral("70 x 35 - Com Código Barras")));
    abrir(janela);
    // The long colour adds the overflow line to the caption, so the layout is checked with that
    // extra text in the view.
    janela.editor(QStringLiteral("edtCor"))->setText(QStringLiteral("Azul Marinho Petróleo Escuro Intenso"));
    QTRY_VERIFY(!visao(janela)->redesenhoPendente());
    VisaoEtiqueta* v = visao(janela);
    // The view lies wholly inside the tab. Every other visible direct child must stay clear of it,
    // and a failure names the overlapping control.
    QVERIFY(janela.detalhes()->rect().contains(v->geometry()));
    for (QWidget* w : janela.detalhes()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != v && w->isVisible())
            QVERIFY2(!w->geometry().intersects(v->geometry()), qPrintable(w->objectName()));
    janela.clicar(QStringLiteral("btnCancelar"));
}

ROTULIM_TESTE_GUI(TesteVisaoEtiqueta)
#include "TesteVisaoEtiqueta.moc"
