// The shop's own models in the window: listed with the program's types, printed by "Gerar Etiqueta";
// a record whose model file went away, and files that cannot be used at start.

#include "JanelaTeste.h"
#include "Previews.h"
#include "TesteGui.h"
#include "app/AbaConfiguracao.h"
#include "app/AbaListagem.h"
#include "app/PainelCalibracao.h"
#include "app/VisaoEtiqueta.h"
#include "data/Tamanhos.h"
#include "fixtures/Decodificador.h"
#include "fixtures/ModelosLoja.h"
#include "fixtures/RasterPdf.h"
#include "fixtures/ServidorCups.h"
#include "layouts/engine/EtiquetaCalibracao.h"
#include "layouts/engine/TrabalhoEtiquetas.h"
#include "layouts/modelos/CatalogoModelos.h"

#include <QComboBox>
#include <QTableView>
#include <QTemporaryDir>

namespace {

const QString kLoja = QStringLiteral("Loja 40 x 25");

void registroDaLoja(FbConnection& fb)
{
    fb.execute(QStringLiteral("INSERT INTO ETQ (ID, REF, COR, MODELO, LOGO, Q38, TIPO_ETQ) "
                              "VALUES (1, 'L1', 'Azul', 'Bota', 'N', 2, ?)"),
               {kLoja});
}

QStringList itens(const QComboBox* combo)
{
    QStringList t;
    for (int i = 0; i < combo->count(); ++i)
        t << combo->itemText(i);
    return t;
}

// The record open on "Detalhes", as a double click on the list opens it.
void abrirRegistro(JanelaTeste& janela)
{
    janela->listagem()->btnPesquisaClick();
    janela->listagem()->dbgListagemDblClick();
    QCOMPARE(janela.editor(QStringLiteral("edtRef"))->text(), QStringLiteral("L1"));
}

} // namespace

class TesteModelosLoja : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { InicializarTamanhos(); }
    void cleanup()
    {
        fecharPreviews();
        CatalogoModelos::processo().recarregar();
    }

    // Listed after the program's types on "Detalhes" and for the calibration label; "Gerar Etiqueta" on
    // a record of that type previews the model's own page, with the record's number.
    void tipoDaLojaNaJanela()
    {
        const ModelosLoja loja;
        loja.escrever(QStringLiteral("loja.json"), ModelosLoja::modelo(kLoja));
        CatalogoModelos::processo().recarregar();
        JanelaTeste janela(registroDaLoja);
        QComboBox* tipos = janela.detalhes()->cbbTipoEtiqueta();
        QCOMPARE(tipos->count(), 30);
        QCOMPARE(tipos->itemText(29), kLoja);
        QVERIFY(itens(janela.achar<QComboBox>(QStringLiteral("cbbTipoCalibracao"))).contains(kLoja));

        abrirRegistro(janela);
        QCOMPARE(tipos->currentText(), kLoja);
        janela.detalhes()->visaoEtiqueta()->redesenhar();
        QVERIFY2(janela.detalhes()->visaoEtiqueta()->legenda().startsWith(QStringLiteral("Tamanho 38")),
                 qPrintable(janela.detalhes()->visaoEtiqueta()->legenda()));

        janela.detalhes()->btnGera()->click();
        QVERIFY2(janela.dialogos.mensagens().isEmpty(),
                 qPrintable(janela.dialogos.mensagens().value(0).texto));
        QCOMPARE(previews().size(), 1);
        const TrabalhoEtiquetas& trabalho = previews().first()->trabalho();
        QCOMPARE(trabalho.tipo(), kLoja);
        QCOMPARE(trabalho.definicao().paginaMm, QSizeF(40, 25));
        QCOMPARE(trabalho.linhas().size(), 2);
        const QString numero =
            janela.consultar(QStringLiteral("SELECT COD_BARRAS FROM COD_BARRAS WHERE REF = 'L1'")).toString();
        QCOMPARE(trabalho.linhas()[0].COD_BARRAS, numero.trimmed());
        // The type's name stays as it was in the record.
        QCOMPARE(janela.consultar(QStringLiteral("SELECT TIPO_ETQ FROM ETQ WHERE ID = 1")).toString(), kLoja);
    }

    // "Gerar Etiquetas" on the list prints a shop model's records in a preview of their own, beside a
    // program's type; the calibration label of the shop's type goes out on the model's page.
    void loteECalibracao()
    {
        std::unique_ptr<ServidorCups> cups;
        INICIAR_CUPS(cups);
        QVERIFY2(cups->criarFilaRaw(QStringLiteral("Termica")), qPrintable(cups->motivo()));
        cups->definirPadrao(QStringLiteral("Termica"));
        const ModelosLoja loja;
        loja.escrever(QStringLiteral("loja.json"), ModelosLoja::modelo(kLoja));
        CatalogoModelos::processo().recarregar();
        JanelaTeste janela([](FbConnection& fb) {
            registroDaLoja(fb);
            fb.execute(QStringLiteral("INSERT INTO ETQ (ID, REF, COR, MODELO, LOGO, Q40, TIPO_ETQ) VALUES "
                                      "(2, 'P2', 'Preto', 'Bota', 'N', 1, '60 x 30 - Com Código Barras')"));
        });
        janela->listagem()->btnPesquisaClick();
        QTableView* grade = janela->listagem()->dbgListagem();
        grade->setFocus();
        QTest::keyClick(grade, Qt::Key_A, Qt::ControlModifier);
        janela.clicar(QStringLiteral("btnGeraLote"));
        QVERIFY2(janela.dialogos.mensagens().isEmpty(),
                 qPrintable(janela.dialogos.mensagens().value(0).texto));
        QCOMPARE(previews().size(), 2);
        const PreviewEtiquetas* daLoja = nullptr;
        for (const PreviewEtiquetas* p : previews())
            if (p->trabalho().tipo() == kLoja)
                daLoja = p;
        QVERIFY(daLoja);
        QCOMPARE(daLoja->trabalho().definicao().paginaMm, QSizeF(40, 25));
        QCOMPARE(daLoja->trabalho().linhas().size(), 2);
        QCOMPARE(daLoja->trabalho().linhas()[0].REF, QStringLiteral("L1"));
        fecharPreviews();

        PainelCalibracao* calibracao = janela->configuracaoAba()->calibracao();
        calibracao->cbbTipoEtiqueta()->setCurrentIndex(calibracao->cbbTipoEtiqueta()->findText(kLoja));
        QCOMPARE(calibracao->cbbTipoEtiqueta()->currentText(), kLoja);
        calibracao->btnImprimirTeste()->click();
        QCOMPARE(janela.dialogos.mensagens().size(), 1);
        QVERIFY2(janela.dialogos.mensagens()[0].texto.startsWith(
                     QStringLiteral("Etiqueta de teste enviada para a impressora Termica")),
                 qPrintable(janela.dialogos.mensagens()[0].texto));
        QTRY_VERIFY_WITH_TIMEOUT(cups->recebido().contains("%%EOF"), 30000);
        QTemporaryDir pasta;
        QFile pdf(pasta.filePath(QStringLiteral("teste.pdf")));
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        pdf.write(cups->recebido());
        pdf.close();
        const QVector<QImage> paginas = rasterizarPdf(pdf.fileName(), 203);
        QCOMPARE(paginas.size(), 1);
        // 40 x 25 mm in whole points (113 x 71) at 203 dpi.
        QCOMPARE(paginas[0].size(), QSize(319, 201));
        const QVector<CodigoLido> lidos = lerCodigos(paginas[0]);
        QCOMPARE(lidos.size(), 1);
        QCOMPARE(lidos[0].texto, EtiquetaCalibracao::kCodigo);
    }

    // The model's file was removed before the program started: the record keeps its type and shows it as
    // missing, with the file to restore; "Gerar Etiqueta" says so and prints nothing, issues nothing.
    void modeloRemovido()
    {
        const ModelosLoja loja;
        CatalogoModelos::processo().recarregar();
        JanelaTeste janela(registroDaLoja);
        abrirRegistro(janela);
        const QString mensagem = QStringLiteral("O modelo de etiqueta \"%1\" não foi encontrado: restaure o "
                                                "arquivo Loja_40_x_25.json em %2.")
                                     .arg(kLoja, loja.pasta());
        QComboBox* tipos = janela.detalhes()->cbbTipoEtiqueta();
        QCOMPARE(tipos->currentIndex(), -1);
        QCOMPARE(tipos->placeholderText(), kLoja);
        QCOMPARE(tipos->toolTip(), mensagem);
        janela.detalhes()->visaoEtiqueta()->redesenhar();
        QCOMPARE(janela.detalhes()->visaoEtiqueta()->legenda(), mensagem);

        janela.detalhes()->btnGera()->click();
        QCOMPARE(previews().size(), 0);
        QCOMPARE(janela.dialogos.mensagens().size(), 1);
        QCOMPARE(janela.dialogos.mensagens().first().texto, mensagem);
        QCOMPARE(janela.dialogos.mensagens().first().tipo, 2);
        QCOMPARE(janela.consultar(QStringLiteral("SELECT COUNT(*) FROM COD_BARRAS")).toInt(), 0);
        QCOMPARE(janela.consultar(QStringLiteral("SELECT TIPO_ETQ FROM ETQ WHERE ID = 1")).toString(), kLoja);

        // The list's "Gerar Etiquetas" leaves it out and names the file too.
        janela.dialogos.limpar();
        QTableView* grade = janela->listagem()->dbgListagem();
        grade->setFocus();
        QTest::keyClick(grade, Qt::Key_A, Qt::ControlModifier);
        janela.clicar(QStringLiteral("btnGeraLote"));
        QCOMPARE(previews().size(), 0);
        QCOMPARE(janela.dialogos.mensagens().size(), 1);
        QCOMPARE(janela.dialogos.mensagens().first().texto,
                 QStringLiteral("1 registro sem tipo de etiqueta válido: L1 Azul\r\n") + mensagem);
        QCOMPARE(janela.consultar(QStringLiteral("SELECT COUNT(*) FROM COD_BARRAS")).toInt(), 0);
    }

    // Another copy of the program (or the shop by hand) puts the model's file into the folder while the
    // window is open, the folder not there yet: the open record finds its type without a restart; the file
    // removed, the type is missing again.
    void pastaMudaComAJanelaAberta()
    {
        const ModelosLoja loja;
        CatalogoModelos::processo().recarregar();
        JanelaTeste janela(registroDaLoja);
        abrirRegistro(janela);
        QComboBox* tipos = janela.detalhes()->cbbTipoEtiqueta();
        QCOMPARE(tipos->currentIndex(), -1);
        QCOMPARE(tipos->placeholderText(), kLoja);

        loja.escrever(QStringLiteral("loja.json"), ModelosLoja::modelo(kLoja));
        QTRY_COMPARE_WITH_TIMEOUT(tipos->currentText(), kLoja, 5000);
        QCOMPARE(tipos->toolTip(), QString());
        QVERIFY(itens(janela.achar<QComboBox>(QStringLiteral("cbbTipoCalibracao"))).contains(kLoja));

        loja.remover(QStringLiteral("loja.json"));
        QTRY_COMPARE_WITH_TIMEOUT(tipos->currentIndex(), -1, 5000);
        QCOMPARE(tipos->placeholderText(), kLoja);
        QVERIFY(!itens(tipos).contains(kLoja));
        QVERIFY(janela.dialogos.mensagens().isEmpty());
    }

    // Files that cannot be used: one message once the window is on screen, naming each with its line and
    // field; the window goes on with the good ones.
    void arquivosRuinsNoInicio()
    {
        const ModelosLoja loja;
        const QString quebrado = loja.escrever(QStringLiteral("a-quebrado.json"), "{\n  \"formato\": 1,\n");
        const QString repetido =
            loja.escrever(QStringLiteral("b-repetido.json"), ModelosLoja::modelo(QStringLiteral("23 x 33")));
        loja.escrever(QStringLiteral("c-bom.json"), ModelosLoja::modelo(kLoja));
        CatalogoModelos::processo().recarregar();
        JanelaTeste janela;
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.janela.get()));
        QTRY_COMPARE(janela.dialogos.mensagens().size(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(janela.dialogos.mensagens().size(), 1);
        const MensagemDialogo& m = janela.dialogos.mensagens().first();
        QCOMPARE(m.titulo, QStringLiteral("Aviso"));
        QCOMPARE(m.tipo, 1);
        const QStringList linhas = m.texto.split(QStringLiteral("\r\n"));
        QCOMPARE(linhas.size(), 3);
        QCOMPARE(linhas[0],
                 QStringLiteral("Estes modelos de etiqueta da pasta %1 ficaram fora da lista de tipos:")
                     .arg(loja.pasta()));
        QVERIFY2(linhas[1].startsWith(quebrado + QStringLiteral(", linha 3")), qPrintable(linhas[1]));
        QCOMPARE(linhas[2],
                 QStringLiteral("%1, linha 4, campo tipos[0].nome: o tipo \"23 x 33\" já é de outro "
                                "modelo (TfrmRepPreco.json, do programa).")
                     .arg(repetido));
        QCOMPARE(itens(janela.detalhes()->cbbTipoEtiqueta()).mid(29), QStringList{kLoja});
    }
};

ROTULIM_TESTE_GUI(TesteModelosLoja)
#include "TesteModelosLoja.moc"
