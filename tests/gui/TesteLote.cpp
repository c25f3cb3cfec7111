#include "DialogosFalsos.h"
#include "JanelaTeste.h"
#include "Previews.h"
#include "TesteGui.h"
#include "app/AbaListagem.h"
#include "app/GeracaoEtiquetas.h"
#include "app/PreviewEtiquetas.h"
#include "data/Tamanhos.h"
#include "fixtures/ConteudoBanco.h"
#include "fixtures/Pagina.h"
#include "fixtures/ServidorCups.h"
#include "fixtures/ServidorTeste.h"
#include "layouts/engine/DefinicaoLayout.h"
#include "layouts/engine/TrabalhoEtiquetas.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>

namespace {

QByteArray png(Qt::GlobalColor cor)
{
    QImage imagem(40, 40, QImage::Format_RGB32);
    imagem.fill(cor);
    return ConteudoBanco::emBytes(imagem);
}

// A camera's picture: 4000 x 3000 pixels of one colour with a frame, as JPEG.
QByteArray jpegDeCamera(Qt::GlobalColor cor)
{
    QImage imagem(4000, 3000, QImage::Format_RGB32);
    imagem.fill(cor);
    QPainter p(&imagem);
    p.setPen(QPen(Qt::white, 40));
    p.drawRect(imagem.rect().adjusted(100, 100, -100, -100));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "JPEG", 90);
    return bytes;
}

const PreviewEtiquetas* previewDoTipo(const QString& tipo)
{
    for (const PreviewEtiquetas* p : previews())
        if (p->trabalho().tipo() == tipo)
            return p;
    return nullptr;
}

QStringList referencias(const LinhasImpressao& linhas)
{
    QStringList refs;
    for (const LinhaImpressao& l : linhas)
        refs << l.REF + QLatin1Char('/') + l.TAM;
    return refs;
}

// The colour at the middle of a box (layout pixels) of a page drawn at 96 dpi.
QColor corNoMeio(const TrabalhoEtiquetas& trabalho, int pagina, const QRect& caixa)
{
    QImage imagem = paginaEmBranco(trabalho.definicao(), 96);
    QPainter p(&imagem);
    trabalho.desenharPagina(p, pagina);
    p.end();
    return imagem.pixelColor(caixa.center());
}

const QString k60x40 = QStringLiteral("60 x 40 - Com Código Barras");
const QString k60x30 = QStringLiteral("60 x 30 - Com Código Barras");
const QString kZebra = QStringLiteral("60 x 30 - Com Código Barras - ZEBRA");

void inserir(FbConnection& fb, int id, const QString& ref, const QVariant& cor, const QString& tipo,
             const QString& coluna, int quantidade, const QVariant& imagem = {})
{
    fb.execute(
        QStringLiteral("INSERT INTO ETQ (ID, REF, COR, MODELO, TIPO_ETQ, LOGO, %1, IMAGEM) "
                       "VALUES (?, ?, ?, ?, ?, 'S', ?, ?)")
            .arg(coluna),
        {id, ref, cor, QStringLiteral("M%1").arg(id, 3, 10, QLatin1Char('0')), tipo, quantidade, imagem});
}

// The pages of a PDF as a printer of 203 dpi without smoothing gets them.
QVector<QImage> rasterizar(const QString& pdf)
{
    QTemporaryDir pasta;
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QStringLiteral("203"), QStringLiteral("-aa"), QStringLiteral("no"),
                    QStringLiteral("-aaVector"), QStringLiteral("no"), QStringLiteral("-png"), pdf,
                    pasta.filePath(QStringLiteral("p"))});
    QVector<QImage> paginas;
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0)
        return paginas;
    for (const QString& f :
         QDir(pasta.path()).entryList({QStringLiteral("p-*.png")}, QDir::Files, QDir::Name))
        paginas << QImage(pasta.filePath(f)).convertToFormat(QImage::Format_RGB32);
    return paginas;
}

// Whether some pixel is near the colour (a picture in a PDF may be stored with loss).
bool temCor(const QImage& imagem, Qt::GlobalColor cor)
{
    const QColor procurada(cor);
    for (int y = 0; y < imagem.height(); ++y) {
        const auto* linha = reinterpret_cast<const QRgb*>(imagem.constScanLine(y));
        for (int x = 0; x < imagem.width(); ++x)
            if (std::abs(qRed(linha[x]) - procurada.red()) < 40 &&
                std::abs(qGreen(linha[x]) - procurada.green()) < 40 &&
                std::abs(qBlue(linha[x]) - procurada.blue()) < 40)
                return true;
    }
    return false;
}

} // namespace

// "Gerar Etiquetas" on the list: several records' labels in one go, from the real window.
class TesteLote : public QObject
{
    Q_OBJECT

    static void pesquisar(JanelaTeste& janela) { janela->listagem()->btnPesquisaClick(); }
    static void selecionarTudo(JanelaTeste& janela)
    {
        QTableView* grade = janela->listagem()->dbgListagem();
        grade->setFocus();
        QTest::keyClick(grade, Qt::Key_A, Qt::ControlModifier);
    }

private slots:
    void initTestCase() { InicializarTamanhos(); }
    void cleanup() { fecharPreviews(); }

    // Seven records in list order, of two page layouts and the Zebra type, two of them without any
    // quantity: one preview per layout with its records' labels in list order, each record's own
    // picture, one Zebra job with both Zebra records, the numbers issued in list order, and the two
    // records named at the end.
    void registrosDeTiposMisturados()
    {
        std::unique_ptr<ServidorCups> cups;
        INICIAR_CUPS(cups);
        QVERIFY2(cups->criarFilaRaw(QStringLiteral("ZebraTeste")), qPrintable(cups->motivo()));
        JanelaTeste janela([](FbConnection& fb) {
            inserir(fb, 1, QStringLiteral("A1"), QStringLiteral("Preto"), k60x40, QStringLiteral("Q38"), 2,
                    png(Qt::red));
            inserir(fb, 2, QStringLiteral("B2"), QStringLiteral("Azul"), kZebra, QStringLiteral("Q39"), 1);
            inserir(fb, 3, QStringLiteral("C3"), QStringLiteral("Verde"), k60x40, QStringLiteral("QTDP"), 1,
                    png(Qt::blue));
            inserir(fb, 4, QStringLiteral("D4"), QStringLiteral("Rosa"), k60x30, QStringLiteral("Q38"), 1);
            inserir(fb, 5, QStringLiteral("E5"), QStringLiteral("Cinza"), kZebra, QStringLiteral("Q40"), 2);
            inserir(fb, 6, QStringLiteral("F6"), QStringLiteral("Bege"), k60x30, QStringLiteral("Q38"), 0);
            inserir(fb, 7, QStringLiteral("G7"), QVariant(), k60x30, QStringLiteral("QTDM"), 0);
            fb.execute(QStringLiteral("UPDATE TBLCONFIG SET IMP_ZEBRA = 'ZebraTeste', LOGO = ? WHERE ID = 1"),
                       {png(Qt::black)});
        });
        pesquisar(janela);
        selecionarTudo(janela);
        QCOMPARE(janela->listagem()->linhasSelecionadas().size(), 7);
        janela.clicar(QStringLiteral("btnGeraLote"));

        QCOMPARE(previews().size(), 2);
        const PreviewEtiquetas* sapatos = previewDoTipo(k60x40);
        const PreviewEtiquetas* simples = previewDoTipo(k60x30);
        QVERIFY(sapatos && simples);
        QCOMPARE(referencias(sapatos->trabalho().linhas()),
                 (QStringList{QStringLiteral("A1/38"), QStringLiteral("A1/38"), QStringLiteral("C3/P")}));
        QCOMPARE(referencias(simples->trabalho().linhas()), QStringList{QStringLiteral("D4/38")});
        // Each label with its own record's picture, on the pages as printed.
        QRect foto;
        for (const Elemento& e : sapatos->trabalho().definicao().elementos)
            if (e.nome == QLatin1String("imgSapato"))
                foto = e.caixa;
        QVERIFY(!foto.isEmpty());
        QCOMPARE(sapatos->trabalho().paginas(), 3);
        QCOMPARE(corNoMeio(sapatos->trabalho(), 0, foto), QColor(Qt::red));
        QCOMPARE(corNoMeio(sapatos->trabalho(), 1, foto), QColor(Qt::red));
        QCOMPARE(corNoMeio(sapatos->trabalho(), 2, foto), QColor(Qt::blue));

        // One Zebra job through the spooler, B2's label before E5's two.
        QTRY_COMPARE(cups->recebido().count("^XA"), 3);
        const QByteArray zpl = cups->recebido();
        QVERIFY(zpl.indexOf("B2") >= 0 && zpl.indexOf("B2") < zpl.indexOf("E5"));
        QCOMPARE(zpl.count("E5"), 2);

        // The numbers in list order, one per reference and size.
        QCOMPARE(janela
                     .consultar(QStringLiteral("SELECT LIST(TRIM(REF) || '/' || TRIM(TAMANHO), ' ') FROM "
                                               "(SELECT REF, TAMANHO FROM COD_BARRAS ORDER BY COD_BARRAS)"))
                     .toString(),
                 QStringLiteral("A1/38 B2/39 C3/P D4/38 E5/40"));

        const auto& mensagens = janela.dialogos.mensagens();
        QVERIFY(!mensagens.isEmpty());
        QCOMPARE(mensagens.last().texto, QStringLiteral("2 registros sem quantidade: F6 Bege, G7"));
        QCOMPARE(mensagens.first().texto, QStringLiteral("Etiquetas enviadas para a Zebra:\r\nZebraTeste"));
        QCOMPARE(mensagens.size(), 2);
    }

    // Ctrl+A takes the whole list, also the rows the grid has not fetched yet.
    void selecionarTudoBuscaOResto()
    {
        JanelaTeste janela([](FbConnection& fb) {
            for (int i = 1; i <= 205; ++i)
                inserir(fb, i, QStringLiteral("R%1").arg(i), QStringLiteral("Preto"), k60x30,
                        QStringLiteral("Q38"), 1);
        });
        pesquisar(janela);
        selecionarTudo(janela);
        const QVector<int> linhas = janela->listagem()->linhasSelecionadas();
        QCOMPARE(linhas.size(), 205);
        QCOMPARE(linhas.last(), 204);
    }

    // The button follows the selection and is off while a record is in edit.
    void botaoSoComSelecaoForaDaEdicao()
    {
        JanelaTeste janela([](FbConnection& fb) {
            inserir(fb, 1, QStringLiteral("A1"), QStringLiteral("Preto"), k60x30, QStringLiteral("Q38"), 1);
        });
        QPushButton* botao = janela->listagem()->btnGeraLote();
        QVERIFY(!botao->isEnabled());
        pesquisar(janela);
        QVERIFY(botao->isEnabled());
        janela->listagem()->dbgListagemDblClick();
        janela.clicar(QStringLiteral("btnAlterar"));
        QVERIFY(!botao->isEnabled());
        janela.clicar(QStringLiteral("btnCancelar"));
        QVERIFY(botao->isEnabled());
        janela->listagem()->dbgListagem()->clearSelection();
        QVERIFY(!botao->isEnabled());
    }

    // The list's "Gerar Etiquetas" printed to PDF from its preview, and the command-line program on the
    // same two records (a layout with each record's picture): the same pages, dot for dot.
    void janelaEComandoIguais()
    {
        QTemporaryDir pasta;
        auto janela = std::make_unique<JanelaTeste>([](FbConnection& fb) {
            inserir(fb, 1, QStringLiteral("A1"), QStringLiteral("Preto"), k60x40, QStringLiteral("Q38"), 2,
                    png(Qt::red));
            inserir(fb, 2, QStringLiteral("C3"), QStringLiteral("Verde"), k60x40, QStringLiteral("QTDP"), 1,
                    png(Qt::blue));
        });
        pesquisar(*janela);
        selecionarTudo(*janela);
        janela->clicar(QStringLiteral("btnGeraLote"));
        QCOMPARE(previews().size(), 1);
        const QString daJanela = pasta.filePath(QStringLiteral("janela.pdf"));
        imprimirEmPdf(daJanela);
        fecharPreviews();
        // The embedded engine lets one program at a time have the database.
        janela->janela.reset();
        janela->m_configuracao.escreverCredenciais(QString(), QString());

        const QString doComando = pasta.filePath(QStringLiteral("comando.pdf"));
        QProcess comando;
        comando.start(QStringLiteral(ROTULIM_ETIQUETAS),
                      {QStringLiteral("--ref"), QStringLiteral("A1"), QStringLiteral("--ref"),
                       QStringLiteral("C3"), QStringLiteral("--pdf"), doComando});
        QVERIFY(comando.waitForFinished(60000));
        QVERIFY2(comando.exitCode() == 0, comando.readAllStandardError().constData());

        const QVector<QImage> janelaPaginas = rasterizar(daJanela);
        const QVector<QImage> comandoPaginas = rasterizar(doComando);
        QCOMPARE(janelaPaginas.size(), 3);
        QCOMPARE(comandoPaginas.size(), 3);
        for (int i = 0; i < 3; ++i)
            QVERIFY2(janelaPaginas[i] == comandoPaginas[i],
                     qPrintable(QStringLiteral("página %1").arg(i + 1)));
        // Each with its record's picture.
        QVERIFY(temCor(janelaPaginas[0], Qt::red) && !temCor(janelaPaginas[0], Qt::blue));
        QVERIFY(temCor(janelaPaginas[2], Qt::blue) && !temCor(janelaPaginas[2], Qt::red));
    }

    // "Cancelar" while numbers are being issued, or while the records' pictures are read: nothing is
    // printed, the numbers issued stay issued and the message says so.
    void canceladoNaoImprime_data()
    {
        QTest::addColumn<int>("cancelarDepoisDe"); // the progress value past which "Cancelar" is pressed
        QTest::addColumn<QString>("emitidos");
        QTest::addColumn<QString>("mensagem");
        // The two records read, then one step for all the records' numbers (issued together) and a step
        // per record's pictures.
        QTest::newRow("emitindo os números")
            << 2 << "A1,B2"
            << "Geração cancelada: nenhuma etiqueta foi impressa. Os 2 números de código de barras já "
               "emitidos continuam reservados para as suas referências.";
        QTest::newRow("lendo as figuras")
            << 4 << "A1,B2"
            << "Geração cancelada: nenhuma etiqueta foi impressa. Os 2 números de código de barras já "
               "emitidos continuam reservados para as suas referências.";
    }
    void canceladoNaoImprime()
    {
        QFETCH(int, cancelarDepoisDe);
        QFETCH(QString, emitidos);
        QFETCH(QString, mensagem);
        JanelaTeste janela([](FbConnection& fb) {
            inserir(fb, 1, QStringLiteral("A1"), QStringLiteral("Preto"), k60x30, QStringLiteral("Q38"), 1);
            inserir(fb, 2, QStringLiteral("B2"), QStringLiteral("Azul"), k60x30, QStringLiteral("Q39"), 1);
        });
        pesquisar(janela);
        selecionarTudo(janela);
        QTimer vigia;
        connect(&vigia, &QTimer::timeout, &vigia, [&janela, cancelarDepoisDe] {
            auto* progresso = janela->findChild<QProgressDialog*>();
            if (progresso && progresso->value() > cancelarDepoisDe)
                progresso->cancel();
        });
        vigia.start(0);
        janela.clicar(QStringLiteral("btnGeraLote"));
        vigia.stop();
        QVERIFY(previews().isEmpty());
        QCOMPARE(janela.consultar(QStringLiteral("SELECT LIST(TRIM(REF)) FROM COD_BARRAS")).toString(),
                 emitidos);
        QCOMPARE(janela.dialogos.mensagens().size(), 1);
        QCOMPARE(janela.dialogos.mensagens()[0].texto, mensagem);
    }

    // Records with a camera's pictures (4000 x 3000 JPEG), one of them "Sem imagem": the job keeps each
    // picture shown at no more than its box at the finest resolution pages are printed at and nothing of
    // the one not shown; a PDF of all the labels holds each picture once, at the dots it prints on.
    void fotosDeCameraNoTamanhoImpresso()
    {
        const QByteArray vermelha = jpegDeCamera(Qt::red);
        const QByteArray azul = jpegDeCamera(Qt::blue);
        JanelaTeste janela([&](FbConnection& fb) {
            inserir(fb, 1, QStringLiteral("A1"), QStringLiteral("Preto"), k60x40, QStringLiteral("Q38"), 4,
                    vermelha);
            inserir(fb, 2, QStringLiteral("B2"), QStringLiteral("Azul"), k60x40, QStringLiteral("Q39"), 4,
                    azul);
            inserir(fb, 3, QStringLiteral("C3"), QStringLiteral("Verde"), k60x40, QStringLiteral("Q40"), 4,
                    vermelha);
            fb.execute(QStringLiteral("UPDATE ETQ SET LOGO = 'N' WHERE ID = 3"));
            fb.execute(QStringLiteral("UPDATE TBLCONFIG SET LOGO = NULL WHERE ID = 1"));
        });
        pesquisar(janela);
        selecionarTudo(janela);
        janela.clicar(QStringLiteral("btnGeraLote"));
        QCOMPARE(previews().size(), 1);
        const TrabalhoEtiquetas& trabalho = previews()[0]->trabalho();
        QCOMPARE(trabalho.paginas(), 12);
        QRect caixa;
        for (const Elemento& e : trabalho.definicao().elementos)
            if (e.nome == QLatin1String("imgSapato"))
                caixa = e.caixa;
        QVERIFY(!caixa.isEmpty());
        const auto emPontos = [&caixa](int dpi) {
            return QSize(int(std::ceil(caixa.width() * dpi / 96.0)),
                         int(std::ceil(caixa.height() * dpi / 96.0)));
        };
        const QList<QImage> guardadas = trabalho.imagens();
        QCOMPARE(guardadas.size(), 2);
        for (const QImage& i : guardadas)
            QVERIFY2(i.size().boundedTo(emPontos(600)) == i.size(),
                     qPrintable(QStringLiteral("%1 x %2").arg(i.width()).arg(i.height())));

        // Printed to a file at the PDF's usual resolution for roll labels.
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("fotos.pdf"));
        imprimirEmPdf(arquivo);
        QFile pdf(arquivo);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray conteudo = pdf.readAll();
        static const QRegularExpression figura(
            QStringLiteral("/Subtype /Image\\s*/Width (\\d+)\\s*/Height (\\d+)"));
        QStringList tamanhos;
        for (const QRegularExpressionMatch& m : figura.globalMatch(QString::fromLatin1(conteudo))) {
            tamanhos << m.captured(1) + QLatin1String(" x ") + m.captured(2);
            QVERIFY2(QSize(m.captured(1).toInt(), m.captured(2).toInt()).boundedTo(emPontos(203)) ==
                         QSize(m.captured(1).toInt(), m.captured(2).toInt()),
                     qPrintable(tamanhos.last()));
        }
        QCOMPARE(tamanhos.size(), 2);
        // Each label with its own record's picture.
        const QVector<QImage> paginas = rasterizar(arquivo);
        QCOMPARE(paginas.size(), 12);
        QVERIFY(temCor(paginas[0], Qt::red) && !temCor(paginas[0], Qt::blue));
        QVERIFY(temCor(paginas[4], Qt::blue) && !temCor(paginas[4], Qt::red));
        QVERIFY(!temCor(paginas[8], Qt::red) && !temCor(paginas[8], Qt::blue));
    }
};

ROTULIM_TESTE_GUI(TesteLote)
#include "TesteLote.moc"
