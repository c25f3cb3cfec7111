/*
 * Drives label generation from the window's inputs and checks where it ends up: a fake dialog's
 * messages, preview windows, the test database, or a captured raw Zebra job. Before each test,
 * init opens a fresh embedded database and resets the record to A1/Preto with quantity 2 in
 * edtQ38. cleanup closes previews and drops the database afterwards. geracao() builds a
 * GeracaoEtiquetas whose sources are lambdas over this object's fields, so a test sets m_tipo,
 * m_registro, m_quantidades or m_imagens before each GerarEtiquetas call, even on a generator it
 * already made. Zebra tests swap in ImpressoraGuardada so that no real job is sent.
 */
#include "DialogosFalsos.h"
#include "JanelaTeste.h"
#include "Previews.h"
#include "TesteGui.h"
#include "app/AbaListagem.h"
#include "app/GeracaoEtiquetas.h"
#include "app/PreviewEtiquetas.h"
#include "app/VisaoPaginas.h"
#include "data/FbConnection.h"
#include "data/Tamanhos.h"
#include "fixtures/BancoTeste.h"
#include "fixtures/Decodificador.h"
#include "fixtures/RasterPdf.h"
#include "fixtures/ServidorCups.h"
#include "fixtures/ServidorTeste.h"
#include "labels/ErroEtiqueta.h"
#include "layouts/engine/LayoutEtiqueta.h"
#include "printing/CalibracaoImpressoras.h"
#include "printing/ImpressoraRaw.h"

#include <QTemporaryDir>

namespace {

// A solid 40 x 40 picture, used as product picture or logo; the colour lets a later generation's
// picture differ from the first one.
QImage figura(Qt::GlobalColor cor = Qt::darkGreen)
{
    QImage imagem(40, 40, QImage::Format_RGB32);
    imagem.fill(cor);
    return imagem;
}

// Keeps what a Zebra job would have sent.
class ImpressoraGuardada : public ImpressoraRaw
{
public:
    // Stores the queue name and the bytes through the two pointers and reports success, so the
    // generator goes on to its success message. The pointers must be set before the object is
    // handed to the generator.
    bool enviar(const QString& impressora, const QByteArray& dados) override
    {
        *m_destino = impressora;
        *m_dados = dados;
        return true;
    }
    // Set by the test right after construction, pointing at locals that are declared before the
    // generator and so outlive it.
    QString* m_destino;
    QByteArray* m_dados;
};

} // namespace

// "Gerar Etiqueta" from the window's sources to the preview or the Zebra job.
class TesteGeracao : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;
    // Opened in init on that test's fresh database and closed in cleanup; the generator reads and
    // issues codes through it.
    FbConnection m_fb;
    QString m_tipo;
    QMap<QString, QString> m_quantidades; // by editor name
    ImagensJanela m_imagens;
    RegistroEtiqueta m_registro;
    // Parent widget handed to the generator.
    QWidget m_janela;

    // Returns the first column of the first row, or an invalid QVariant when the query yields no
    // row; the result set is closed before returning.
    QVariant ler(const QString& sql)
    {
        FbResultSet rs = m_fb.query(sql);
        const QVariant v = rs.next() ? rs.value(0) : QVariant();
        rs.close();
        return v;
    }

    // Each lambda captures this, not a value. A field is read when the generator asks for it, not
    // when geracao() runs. That is why comEDepoisSem may create the generator before setting
    // m_tipo, and why later generations on one object see changed fields.
    std::unique_ptr<GeracaoEtiquetas> geracao()
    {
        FonteGeracao fonte;
        fonte.tipoMostrado = [this] { return m_tipo; };
        fonte.registro = [this] { return m_registro; };
        // Never returns nullopt. An editor name missing from m_quantidades reads as empty text, as
        // if the editor were blank.
        fonte.textoEditor = [this](const QString& nome) -> std::optional<QString> {
            return m_quantidades.value(nome, QString());
        };
        fonte.imagens = [this] { return m_imagens; };
        return std::make_unique<GeracaoEtiquetas>(m_fb, fonte, &m_janela);
    }

private slots:
    // Size tables are initialised once for the whole run, before any test.
    void initTestCase() { InicializarTamanhos(); }
    void init()
    {
        // A new embedded database per test, so codes issued and TBLCONFIG updates from one test
        // never reach the next.
        m_banco = BancoTeste::embutido();
        m_fb.open(m_banco->settings());
        m_registro = {};
        m_registro.REF = QStringLiteral("A1");
        m_registro.COR = QStringLiteral("Preto");
        // Quantity 2 of size 38 gives two labels. The tests below rely on it: two linhas, two PDF
        // pages, two ^XA jobs.
        m_quantidades = {{QStringLiteral("edtQ38"), QStringLiteral("2")}};
        m_imagens = {};
    }
    void cleanup()
    {
        // Previews are closed before the connection and database go away.
        fecharPreviews();
        m_fb.close();
        m_banco.reset();
    }

    // Neither "0" nor the non-numeric "x" yields a label, so generation stops with a single error
    // and opens no preview.
    void nadaParaGerar()
    {
        DialogosFalsos dialogos;
        m_tipo = QStringLiteral("60 x 30 - Com Código Barras");
        m_quantidades = {{QStringLiteral("edtQ38"), QStringLiteral("0")},
                         {QStringLiteral("edtQP"), QStringLiteral("x")}};
        auto g = geracao();
        g->GerarEtiquetas();
        QCOMPARE(dialogos.mensagens().size(), 1);
        QCOMPARE(dialogos.mensagens()[0].texto, QStringLiteral("Nada encontrado para gerar etiqueta"));
        QCOMPARE(dialogos.mensagens()[0].titulo, QStringLiteral("Erro!"));
        QVERIFY(previews().isEmpty());
    }

    // An empty aviso means no warning is expected. An empty titulo means the preview must not
    // carry the "Emissão de Etiqueta" title, as for the 29 x 90 type, whose row says it opens the
    // engine's window.
    void previewPorGeracao_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("comFoto");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("1 coluna sem, com branco") << "50 x 30 - 1 Coluna - Sem Código Barras " << false << ""
                                                  << "Emissão de Etiqueta";
        QTest::newRow("100 x 150 sem foto: aviso e preview")
            << "100 x 150" << false << "Necessário colocar uma imagem"
            << "Emissão de Etiqueta";
        QTest::newRow("100 x 150 com foto") << "100 x 150" << true << ""
                                            << "Emissão de Etiqueta";
        QTest::newRow("29 x 90: janela do motor") << "29 x 90 - Com Código Barras" << false << ""
                                                  << "";
    }
    void previewPorGeracao()
    {
        QFETCH(QString, tipo);
        QFETCH(bool, comFoto);
        QFETCH(QString, aviso);
        QFETCH(QString, titulo);
        DialogosFalsos dialogos;
        m_tipo = tipo;
        if (comFoto)
            m_imagens.produto = figura();
        auto g = geracao();
        g->GerarEtiquetas();
        // With a warning expected, it is raised by each of the two generations, hence 2 messages
        // at the check below.
        g->GerarEtiquetas(); // each generation opens its own preview
        QCOMPARE(dialogos.mensagens().size(), aviso.isEmpty() ? 0 : 2);
        if (!aviso.isEmpty())
            QCOMPARE(dialogos.mensagens()[0].texto, aviso);
        // QTRY because the preview windows may appear only after events are processed.
        QTRY_COMPARE(previews().size(), 2);
        for (PreviewEtiquetas* p : previews()) {
            QVERIFY(p->isMaximized());
            QVERIFY(!p->isModal());
            if (titulo.isEmpty())
                QVERIFY(p->windowTitle() != QStringLiteral("Emissão de Etiqueta"));
            else
                QCOMPARE(p->windowTitle(), titulo);
        }
        // linhas() holds only the latest generation: 2 from the default quantity, not 4.
        QCOMPARE(g->linhas().size(), 2);
    }

    // A preview prints what it showed. An open preview draws its pages again whenever they come back into
    // view or the zoom changes, and when the user prints; a later generation on the same layout object
    // (another record, another picture, the barcode hidden) must not reach it by then.
    void previewImprimeOQueMostrou_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("depois");
        QTest::newRow("60 x 40: figura e código") << "60 x 40 - Com Código Barras"
                                                  << "60 x 40 - Sem Código Barras";
        QTest::newRow("29 x 90: texto e figura por linha") << "29 x 90 - Com Código Barras"
                                                           << "29 x 90 - Sem Código Barras";
    }
    void previewImprimeOQueMostrou()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, depois);
        DialogosFalsos dialogos;
        m_tipo = tipo;
        m_imagens.produto = figura();
        m_imagens.comImagem = true;
        auto g = geracao();
        g->GerarEtiquetas();
        QTRY_COMPARE(previews().size(), 1);
        VisaoPaginas* pagina = previews()[0]->visao();
        // The zoom and the drawn viewport are taken now, so they can be compared after the second
        // generation has changed every input.
        const double zoom = pagina->zoom();
        const QImage mostrada = pagina->viewport()->grab().toImage();

        m_tipo = depois;
        m_registro.REF = QStringLiteral("OUTRA-REF-99");
        m_imagens.produto = figura(Qt::red);
        g->GerarEtiquetas();
        QTRY_COMPARE(previews().size(), 2);
        // Draw count before forcing a redraw. The final check proves the pages were drawn again,
        // not served from what was kept.
        const int desenhadas = pagina->desenhadas();
        pagina->definirZoom(zoom * 2); // the pages kept are dropped and drawn afresh
        pagina->viewport()->grab();
        pagina->definirZoom(zoom);
        // After zooming in and back, the redrawn page must match the first grab exactly, even
        // though the record, picture and type have since changed.
        QVERIFY(pagina->viewport()->grab().toImage() == mostrada);
        QVERIFY(pagina->desenhadas() > desenhadas);
    }

    // Before a job leaves the preview its barcodes are read back at the resolution it is drawn for. Here
    // PDF files are drawn for 72 dpi, where the GS1-128 symbol of "60 x 30" cannot get a dot per module:
    // the page has an empty box, and the user is asked before anything is written.
    void verificacaoAntesDeImprimir_data()
    {
        QTest::addColumn<int>("dpiPdf");
        QTest::addColumn<int>("resposta"); // -1: no question expected
        QTest::addColumn<bool>("arquivo");
        QTest::addColumn<int>("codigosNoPdf");
        QTest::newRow("legível: sai sem pergunta") << 0 << -1 << true << 2;
        QTest::newRow("ilegível: Cancelar não grava nada") << 72 << 1 << false << 0;
        QTest::newRow("ilegível: Imprimir assim grava a caixa vazia") << 72 << 0 << true << 0;
    }
    void verificacaoAntesDeImprimir()
    {
        QFETCH(int, dpiPdf);
        QFETCH(int, resposta);
        QFETCH(bool, arquivo);
        QFETCH(int, codigosNoPdf);
        QTemporaryDir pasta;
        // Points the config location at the temporary directory, so the PDF dpi written by
        // CalibracaoImpressoras stays out of the user's settings; unset again once printing is
        // done.
        qputenv("XDG_CONFIG_HOME", pasta.path().toUtf8());
        CalibracaoImpressoras().definirDpiPdf(dpiPdf);
        DialogosFalsos dialogos;
        // The answer is a button index in the order checked below: 0 "Imprimir assim", 1
        // "Cancelar".
        if (resposta >= 0)
            dialogos.setProximaResposta(resposta);
        m_tipo = QStringLiteral("60 x 30 - Com Código Barras");
        auto g = geracao();
        g->GerarEtiquetas();
        QTRY_COMPARE(previews().size(), 1);
        // Drops any message from generation, so only what printing raises is counted.
        dialogos.limpar();

        // What the print dialog hands the preview when the user prints to a file.
        const QString pdf = pasta.filePath(QStringLiteral("etiquetas.pdf"));
        imprimirEmPdf(pdf);
        qunsetenv("XDG_CONFIG_HOME");

        if (resposta < 0) {
            QVERIFY(dialogos.mensagens().isEmpty());
        } else {
            QCOMPARE(dialogos.mensagens().size(), 1);
            const MensagemDialogo& m = dialogos.mensagens()[0];
            QCOMPARE(m.titulo, QStringLiteral("Atenção!"));
            QCOMPARE(m.texto,
                     QStringLiteral("O código de barras %1 da referência A1, tamanho 38, na etiqueta "
                                    "\"60 x 30 - Com Código Barras\" não pôde ser lido de volta a 72 "
                                    "dpi: impresso assim, o leitor pode não reconhecê-lo.\r\n\r\n"
                                    "Deseja imprimir assim mesmo?")
                         .arg(g->linhas()[0].COD_BARRAS));
            QCOMPARE(m.botoes, (QStringList{QStringLiteral("Imprimir assim"), QStringLiteral("Cancelar")}));
        }
        QCOMPARE(QFile::exists(pdf), arquivo);
        if (!arquivo)
            return;
        // Rasterised at 203 dpi; one page per label, so page i must carry the code of line i.
        const QVector<QImage> paginas = rasterizarPdf(pdf, 203);
        QCOMPARE(paginas.size(), 2);
        int lidos = 0;
        for (int i = 0; i < paginas.size(); ++i)
            for (const CodigoLido& c : lerCodigos(paginas[i])) {
                QCOMPARE(c.texto, g->linhas()[i].COD_BARRAS);
                ++lidos;
            }
        // 2 when the symbols were readable; 0 when "Imprimir assim" wrote the empty boxes.
        QCOMPARE(lidos, codigosNoPdf);
    }

    // The same layout object serves both types; the second dispatch hides the barcode again.
    void comEDepoisSem()
    {
        DialogosFalsos dialogos;
        auto g = geracao();
        m_tipo = QStringLiteral("60 x 40 - Com Código Barras");
        // The type's layout is looked up so the test can check that the second generation reuses
        // the very same object.
        const TiposEtiqueta::Tipo tipo60x40 = *TiposEtiqueta::procurar(m_tipo);
        g->GerarEtiquetas();
        LayoutEtiqueta* layout = g->despacho().existente(tipo60x40);
        QVERIFY(layout->elemento(QStringLiteral("codbarras60_40"))->visivel);
        QVERIFY(!g->linhas()[0].COD_BARRAS.isEmpty());
        m_tipo = QStringLiteral("60 x 40 - Sem Código Barras");
        g->GerarEtiquetas();
        QCOMPARE(g->despacho().existente(tipo60x40), layout);
        QVERIFY(!layout->elemento(QStringLiteral("codbarras60_40"))->visivel);
        QVERIFY(g->linhas()[0].COD_BARRAS.isEmpty());
    }

    // A number that cannot be issued ends the generation with its error: no preview, nothing printed.
    void falhaAoEmitirNaoMostraNada()
    {
        // Sets the stored barcode base to a value from which issuing fails. The ErroEtiqueta
        // leaves GerarEtiquetas before any preview opens.
        m_fb.execute(QStringLiteral("UPDATE TBLCONFIG SET COD_BARRAS = '123' WHERE ID = 1"));
        m_tipo = QStringLiteral("60 x 30 - Com Código Barras");
        auto g = geracao();
        QVERIFY_THROWS_EXCEPTION(ErroEtiqueta, g->GerarEtiquetas());
        QVERIFY(previews().isEmpty());
    }

    // Through the real window: the record opened from the list, a quantity changed on screen but not
    // saved, "Gerar Etiqueta" clicked. The shown quantity counts, and the numbers are issued.
    void peloBotaoDaJanela()
    {
        // Seeds one ETQ row with 2 of size 38 and 1 of size P, so two sizes have quantities.
        JanelaTeste janela([](FbConnection& fb) {
            fb.execute(
                QStringLiteral("INSERT INTO ETQ (ID, REF, COR, MODELO, TIPO_ETQ, Q38, QTDP, LOGO) VALUES "
                               "(1, 'A1', 'Preto', 'Tênis', '60 x 30 - Com Código Barras', 2, 1, 'N')"));
        });
        janela->listagem()->btnPesquisaClick();
        janela->listagem()->dbgListagemDblClick();
        QCOMPARE(janela.editor(QStringLiteral("edtQ38"))->text(), QStringLiteral("2"));
        // Changed on screen only; ETQ still holds 2, which the check at the end confirms.
        janela.editor(QStringLiteral("edtQ38"))->setText(QStringLiteral("3"));
        janela.clicar(QStringLiteral("btnGera"));
        QTRY_COMPARE(previews().size(), 1);
        // One code is issued per size with a quantity, not per label: 2 rows for the 4 labels.
        QCOMPARE(janela.consultar(QStringLiteral("SELECT COUNT(*) FROM COD_BARRAS")).toInt(), 2); // 38 and P
        QCOMPARE(janela.consultar(QStringLiteral("SELECT LIST(TAMANHO) FROM COD_BARRAS")).toString(),
                 QStringLiteral("38,P"));
        QVERIFY(janela.dialogos.mensagens().isEmpty());
        // Four labels: three of 38 (as shown, not as stored), one of P.
        QCOMPARE(janela->geracao()->linhas().size(), 4);
        QCOMPARE(janela.consultar(QStringLiteral("SELECT Q38 FROM ETQ")).toInt(), 2);
        fecharPreviews();
    }

    // Above 10,000 labels the user is asked first; "Não" issues no number and prints nothing. A size's
    // labels are one row with its count, whatever the count.
    void muitasEtiquetas_data()
    {
        QTest::addColumn<QString>("q38");
        QTest::addColumn<QString>("q39");
        QTest::addColumn<int>("resposta"); // -1: no question
        QTest::addColumn<QString>("pergunta");
        QTest::newRow("10.000: sem pergunta") << "9999"
                                              << "1" << -1 << "";
        QTest::newRow("10.001: Não") << "10000"
                                     << "1" << 1 << "Gerar 10.001 etiquetas?";
        QTest::newRow("199.998: Sim") << "99999"
                                      << "99999" << 0 << "Gerar 199.998 etiquetas?";
    }
    void muitasEtiquetas()
    {
        QFETCH(QString, q38);
        QFETCH(QString, q39);
        QFETCH(int, resposta);
        QFETCH(QString, pergunta);
        std::unique_ptr<ServidorCups> cups;
        // Starts a CUPS server for this test into cups; the raw queue created next is what the
        // configured Zebra name must find.
        INICIAR_CUPS(cups);
        QVERIFY(cups->criarFilaRaw(QStringLiteral("ZebraTeste")));
        // The queue was created as "ZebraTeste" and the config names it in lower case, and the job
        // still goes out.
        m_fb.execute(QStringLiteral("UPDATE TBLCONFIG SET IMP_ZEBRA = 'zebrateste' WHERE ID = 1"));
        // Stored base before generating, to prove that answering "Não" issues no number.
        const QVariant baseAntes = ler(QStringLiteral("SELECT COD_BARRAS FROM TBLCONFIG WHERE ID = 1"));
        // A logo is required on the Zebra path; without one generation stops with the "Logo não
        // carregada" error, as in zebra().
        m_imagens.logo = figura();
        m_tipo = QStringLiteral("60 x 30 - Com Código Barras - ZEBRA");
        m_quantidades = {{QStringLiteral("edtQ38"), q38}, {QStringLiteral("edtQ39"), q39}};
        QByteArray dados;
        QString destino;
        auto saida = std::make_unique<ImpressoraGuardada>();
        saida->m_destino = &destino;
        saida->m_dados = &dados;
        DialogosFalsos dialogos;
        if (resposta >= 0)
            dialogos.setProximaResposta(resposta);
        auto g = geracao();
        g->definirImpressoraRaw(std::move(saida));
        g->GerarEtiquetas();

        // Row totals: 9999 + 1 = 10,000 asks nothing; 10000 + 1 = 10,001 asks; 99999 + 99999 =
        // 199,998 asks.
        const int total = q38.toInt() + q39.toInt();
        if (resposta >= 0) {
            QCOMPARE(dialogos.mensagens()[0].texto, pergunta);
            QCOMPARE(dialogos.mensagens()[0].botoes,
                     (QStringList{QStringLiteral("Sim"), QStringLiteral("Não")}));
        }
        // "Não": the question is the only message, nothing reaches the printer, and the base is
        // unchanged.
        if (resposta == 1) {
            QCOMPARE(dialogos.mensagens().size(), 1);
            QVERIFY(dados.isEmpty());
            QCOMPARE(ler(QStringLiteral("SELECT COD_BARRAS FROM TBLCONFIG WHERE ID = 1")), baseAntes);
            return;
        }
        QCOMPARE(g->linhas().size(), total);
        // Each label gets its own line, but lines are grouped by size, so two groups whatever the
        // counts.
        QCOMPARE(g->linhas().grupos().size(), 2);
        // The last line is a 39, so all of size 38 come first.
        QCOMPARE(g->linhas()[total - 1].TAM, QStringLiteral("39"));
        // One ^XA per label in the captured job.
        QCOMPARE(dados.count("^XA"), total);
        QCOMPARE(dialogos.mensagens().last().titulo, QStringLiteral("Ok!"));
    }

    void zebra_data()
    {
        QTest::addColumn<QString>("impressora");
        QTest::addColumn<bool>("comLogo");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("sem impressora")
            << "" << true
            << "Impressora Zebra não configurada. Configure o campo IMP_ZEBRA na tabela de "
               "configuração.";
        QTest::newRow("não instalada")
            << "Sumiu" << true << "A impressora configurada não está instalada no Windows:\r\nSumiu";
        QTest::newRow("sem logo") << "zebrateste" << false
                                  << "Logo não carregada. Configure o LOGO na tabela de configuração.";
        QTest::newRow("enviada") << "zebrateste" << true << "Etiquetas enviadas para a Zebra:\r\nzebrateste";
    }
    void zebra()
    {
        QFETCH(QString, impressora);
        QFETCH(bool, comLogo);
        QFETCH(QString, mensagem);
        std::unique_ptr<ServidorCups> cups;
        INICIAR_CUPS(cups);
        QVERIFY(cups->criarFilaRaw(QStringLiteral("ZebraTeste")));
        // Each row's printer name is written into IMP_ZEBRA through a bound parameter.
        m_fb.execute(QStringLiteral("UPDATE TBLCONFIG SET IMP_ZEBRA = ? WHERE ID = 1"), {impressora});
        if (comLogo)
            m_imagens.logo = figura();
        m_tipo = QStringLiteral("60 x 30 - Com Código Barras - ZEBRA");
        QString destino;
        QByteArray dados;
        auto saida = std::make_unique<ImpressoraGuardada>();
        saida->m_destino = &destino;
        saida->m_dados = &dados;
        DialogosFalsos dialogos;
        auto g = geracao();
        g->definirImpressoraRaw(std::move(saida));
        g->GerarEtiquetas();
        // Each row ends with exactly one message: an error that stops generation, or the success
        // notice.
        QCOMPARE(dialogos.mensagens().size(), 1);
        QCOMPARE(dialogos.mensagens()[0].texto, mensagem);
        const bool enviada = mensagem.startsWith(QStringLiteral("Etiquetas enviadas"));
        QCOMPARE(dialogos.mensagens()[0].titulo, enviada ? QStringLiteral("Ok!") : QStringLiteral("Erro!"));
        // Two labels from the default quantity when sent, nothing otherwise; the Zebra path never
        // opens a preview.
        QCOMPARE(dados.count("^XA"), enviada ? 2 : 0);
        if (enviada)
            QCOMPARE(destino, impressora);
        QVERIFY(previews().isEmpty());
    }
};

// Builds main around the program's own application object, so unhandled errors reach its handler.
ROTULIM_TESTE_GUI(TesteGeracao)
#include "TesteGeracao.moc"
