#include "DialogosFalsos.h"
#include "TesteGui.h"
#include "app/PreviewEtiquetas.h"
#include "app/VisaoPaginas.h"
#include "data/Tamanhos.h"
#include "fixtures/Decodificador.h"
#include "fixtures/Pagina.h"
#include "fixtures/RasterPdf.h"
#include "fixtures/ServidorCups.h"
#include "fixtures/ServidorTeste.h"
#include "labels/Ean13.h"
#include "labels/GeradorEtiquetas.h"
#include "labels/TiposEtiqueta.h"
#include "layouts/DespachoEtiquetas.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <optional>
#include <unistd.h>

Q_DECLARE_METATYPE(ImpressaoEtiquetas::Resultado)

namespace {

// n labels of a type; each row its own EAN-13 (2000000000xxC) so every page can be told apart.
TrabalhoEtiquetas trabalho(const QString& tipo, int n, int primeiroCodigo = 1)
{
    RegistroEtiqueta registro;
    registro.REF = QStringLiteral("A1");
    registro.MODELO = QStringLiteral("Tênis");
    registro.COD_BARRAS = QStringLiteral("2000000000015");
    GeradorEtiquetas::TextosQuantidade quantidades;
    quantidades[52] = QString::number(n);
    const LinhasImpressao geradas = GeradorEtiquetas::expandir(registro, tipo, quantidades, nullptr);
    QVector<LinhaImpressao> linhas(geradas.begin(), geradas.end());
    if (!linhas.isEmpty() && !linhas[0].COD_BARRAS.isEmpty())
        for (int i = 0; i < linhas.size(); ++i) {
            const QString base = QStringLiteral("2000000%1").arg(primeiroCodigo + i, 5, 10, QLatin1Char('0'));
            linhas[i].COD_BARRAS = base + QString::number(Ean13::digitoVerificador(base));
        }
    static DespachoEtiquetas despacho([] { return ImagensJanela(); });
    return TrabalhoEtiquetas(*despacho.preparar(GeradorEtiquetas::tipoLimpo(tipo)).layout, linhas,
                             QDate(2024, 5, 17), GeradorEtiquetas::tipoLimpo(tipo));
}

PreviewEtiquetas* abrir(const TrabalhoEtiquetas& t)
{
    PreviewEtiquetas* p = PreviewEtiquetas::abrir(t, nullptr);
    p->visao()->viewport()->grab(); // drawn as on screen
    return p;
}

void fechar(PreviewEtiquetas* p)
{
    p->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A PDF file printer, as the print dialog leaves it when the user prints to a file.
struct ImpressoraPdf : QPrinter
{
    explicit ImpressoraPdf(const QString& arquivo) : QPrinter(QPrinter::HighResolution)
    {
        setOutputFormat(QPrinter::PdfFormat);
        setOutputFileName(arquivo);
    }
};

QString executar(const QString& programa, const QStringList& argumentos)
{
    QProcess processo;
    processo.start(programa, argumentos);
    if (!processo.waitForFinished(120000) || processo.exitCode() != 0)
        return {};
    return QString::fromUtf8(processo.readAllStandardOutput());
}

// Pages of a PDF file: each page's size in points and the barcodes read on it at 203 dpi.
struct PaginaPdf
{
    QSizeF pontos;
    QStringList codigos;
};
QList<PaginaPdf> lerPdf(const QString& pdf)
{
    QList<PaginaPdf> paginas;
    const QString info =
        executar(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                             QStringLiteral("9999"), pdf});
    static const QRegularExpression tamanho(QStringLiteral("Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"));
    for (auto m = tamanho.globalMatch(info); m.hasNext();) {
        const auto r = m.next();
        paginas.append({QSizeF(r.captured(1).toDouble(), r.captured(2).toDouble()), {}});
    }
    const QVector<QImage> imagens = rasterizarPdf(pdf, 203);
    for (int i = 0; i < imagens.size() && i < paginas.size(); ++i)
        for (const CodigoLido& c : lerCodigos(imagens[i]))
            paginas[i].codigos << c.texto;
    return paginas;
}

// The codes of a job's rows, page by page (one label per page in these layouts).
QList<QStringList> codigosPorPagina(const TrabalhoEtiquetas& t)
{
    QList<QStringList> codigos;
    for (const LinhaImpressao& l : t.linhas())
        codigos.append({l.COD_BARRAS});
    return codigos;
}

// Presses "Cancelar" on the progress window of a print as soon as some pages are done (before the window
// has had time to show itself, on a fast machine).
void cancelarQuandoComecar(bool* cancelado)
{
    auto* espera = new QTimer;
    espera->setInterval(5);
    QObject::connect(espera, &QTimer::timeout, [espera, cancelado] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->value() > 0) {
                espera->stop();
                espera->deleteLater();
                *cancelado = true;
                d->findChild<QPushButton*>()->click();
                return;
            }
    });
    espera->start();
}

// A tmpfs of the test's own, mounted with these options (root only); unmounted at the end.
struct DiscoProprio
{
    QTemporaryDir ponto;
    bool montado = false;

    bool montar(const QString& opcoes)
    {
        montado = QProcess::execute(QStringLiteral("mount"),
                                    {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                     opcoes, QStringLiteral("tmpfs"), ponto.path()}) == 0;
        return montado;
    }
    bool remontar(const QString& opcoes)
    {
        return QProcess::execute(QStringLiteral("mount"),
                                 {QStringLiteral("-o"), QStringLiteral("remount,") + opcoes, ponto.path()}) ==
               0;
    }
    ~DiscoProprio()
    {
        if (montado)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), ponto.path()});
    }
};

// Every file of a folder, hidden ones too, with its contents.
QMap<QString, QByteArray> conteudo(const QString& pasta)
{
    QMap<QString, QByteArray> arquivos;
    for (const QFileInfo& f : QDir(pasta).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QFile arquivo(f.filePath());
        arquivo.open(QIODevice::ReadOnly);
        arquivos.insert(f.fileName(), arquivo.readAll());
    }
    return arquivos;
}

} // namespace

#define EXIGIR_ROOT()                                                                                        \
    do {                                                                                                     \
        if (::geteuid() != 0) {                                                                              \
            if (ServidorTeste::emCI())                                                                       \
                QFAIL("mounting a small file system needs root, which CI has");                              \
            QSKIP("mounting a small file system needs root");                                                \
        }                                                                                                    \
    } while (0)

// The preview window: pages as the job lays them out, navigation, zoom, and what it prints.
class TestePreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InicializarTamanhos(); }

    void paginasETamanho_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("etiquetas");
        QTest::addColumn<int>("paginas");
        QTest::addColumn<QSizeF>("mm");
        QTest::newRow("60 x 30: uma por página") << "60 x 30 - Com Código Barras" << 5 << 5 << QSizeF(60, 30);
        QTest::newRow("50 x 30 em 2 colunas")
            << "50 x 30 - 2 Colunas - Com Código Barras" << 5 << 3 << QSizeF(100, 30);
        QTest::newRow("laser: 27 por folha carta")
            << "25,4 x 66,7 (laser)" << 30 << 2 << QSizeF(215.9, 279.4);
    }
    void paginasETamanho()
    {
        QFETCH(QString, tipo);
        QFETCH(int, etiquetas);
        QFETCH(int, paginas);
        QFETCH(QSizeF, mm);
        PreviewEtiquetas* p = abrir(trabalho(tipo, etiquetas));
        QCOMPARE(p->visao()->paginas(), paginas);
        QCOMPARE(p->textoPagina(), QStringLiteral("1 / %1").arg(paginas));
        // The page setup starts from the job's own page, not the printer's usual paper.
        const QSizeF pagina = p->impressora().pageLayout().fullRect(QPageLayout::Millimeter).size();
        QVERIFY2(qAbs(pagina.width() - mm.width()) < 0.1 && qAbs(pagina.height() - mm.height()) < 0.1,
                 qPrintable(QStringLiteral("%1 x %2").arg(pagina.width()).arg(pagina.height())));
        fechar(p);
    }

    // The keys and buttons of navigation; the last page is drawn when reached.
    void navegacao()
    {
        PreviewEtiquetas* p = abrir(trabalho(QStringLiteral("60 x 30 - Com Código Barras"), 20));
        QApplication::setActiveWindow(p);
        QVERIFY(QTest::qWaitForWindowActive(p));
        QSignalSpy mostradas(p->visao(), &VisaoPaginas::paginaMostrada);
        const auto tecla = [p](Qt::Key k) { QTest::keyClick(p->visao(), k); };
        tecla(Qt::Key_End);
        QCOMPARE(p->textoPagina(), QStringLiteral("20 / 20"));
        p->visao()->viewport()->grab();
        QVERIFY(mostradas.contains(QVariantList{19}));
        tecla(Qt::Key_PageUp);
        QCOMPARE(p->textoPagina(), QStringLiteral("19 / 20"));
        tecla(Qt::Key_Home);
        QCOMPARE(p->textoPagina(), QStringLiteral("1 / 20"));
        tecla(Qt::Key_PageDown);
        QCOMPARE(p->visao()->paginaAtual(), 1);
        p->acao(QStringLiteral("ultimaPagina"))->trigger();
        QCOMPARE(p->visao()->paginaAtual(), 19);
        p->acao(QStringLiteral("primeiraPagina"))->trigger();
        auto* campo = p->findChild<QLineEdit*>(QStringLiteral("edtPagina"));
        campo->setText(QStringLiteral("7"));
        emit campo->editingFinished();
        QCOMPARE(p->visao()->paginaAtual(), 6);
        QCOMPARE(p->textoPagina(), QStringLiteral("7 / 20"));
        QVERIFY(
            p->acao(QStringLiteral("imprimir"))->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_P)));
        // Every button of the bar shows its picture (a button without one would be a blank square).
        for (const QAction* a : p->actions())
            QVERIFY2(!a->icon().pixmap(24, 24).isNull(), qPrintable(a->objectName()));
        fechar(p);
    }

    void zoom_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("com vírgula") << "514,9%"
                                     << "514,9%";
        QTest::newRow("sem o sinal") << "50"
                                     << "50,0%";
        QTest::newRow("acima do máximo") << "1.500,0 %"
                                         << "1.000,0%";
        QTest::newRow("não é número: fica o anterior") << "abc"
                                                       << "100,0%";
    }
    void zoom()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, mostrado);
        PreviewEtiquetas* p = abrir(trabalho(QStringLiteral("60 x 30 - Com Código Barras"), 3));
        p->visao()->definirZoom(1.0);
        auto* caixa = p->findChild<QComboBox*>(QStringLiteral("cbbZoom"));
        caixa->setEditText(digitado);
        emit caixa->lineEdit()->editingFinished();
        QCOMPARE(p->textoZoom(), mostrado);
        QCOMPARE(PreviewEtiquetas::formatarZoom(p->visao()->zoom()), mostrado);
        fechar(p);
    }

    // Fitting follows the window; a step of zoom leaves the fitting and shows its value.
    void ajustes()
    {
        PreviewEtiquetas* p = abrir(trabalho(QStringLiteral("60 x 30 - Com Código Barras"), 3));
        p->acao(QStringLiteral("ajustarLargura"))->trigger();
        const double largura = p->visao()->zoom();
        const int util = p->visao()->viewport()->width();
        QVERIFY(qAbs(60 / 25.4 * p->visao()->logicalDpiX() * largura - (util - 24)) < 1);
        QCOMPARE(p->textoZoom(), PreviewEtiquetas::formatarZoom(largura));
        p->acao(QStringLiteral("aumentarZoom"))->trigger();
        QCOMPARE(p->visao()->zoom(), largura * 1.25);
        QVERIFY(!p->acao(QStringLiteral("ajustarLargura"))->isChecked());
        QCOMPARE(p->textoZoom(), PreviewEtiquetas::formatarZoom(largura * 1.25));
        fechar(p);
    }

    // Only the pages in view are drawn, and what is kept of them stays within its bound however far
    // the user goes.
    void desenhaSoOQueSeVe()
    {
        PreviewEtiquetas* p = abrir(trabalho(QStringLiteral("60 x 30 - Sem Código Barras"), 10000));
        QCOMPARE(p->visao()->paginas(), 10000);
        QVERIFY(p->visao()->desenhadas() <= 2);
        p->acao(QStringLiteral("ajustarLargura"))->trigger();
        for (int i = 0; i < 400; ++i) {
            p->visao()->irParaPagina(i * 25);
            p->visao()->viewport()->grab();
        }
        QVERIFY(p->visao()->desenhadas() >= 400);
        QVERIFY(p->visao()->desenhadas() <= 2 * 400 + 2);
        QVERIFY(p->visao()->guardadas() < 400);
        QVERIFY(p->visao()->bytesGuardados() <= VisaoPaginas::BytesGuardados);
        fechar(p);
    }

    // At the highest zoom a sheet is many times the screen: only the pieces of it in view are drawn, and
    // a step of the bar draws only what comes into view, within what is kept.
    void zoomMaximoDesenhaSoOQueSeVe()
    {
        PreviewEtiquetas* p = abrir(trabalho(TiposEtiqueta::kLaser, 60));
        VisaoPaginas* v = p->visao();
        v->definirZoom(VisaoPaginas::ZoomMaximo);
        const QSize tela = v->viewport()->size() * v->devicePixelRatioF();
        const qint64 lado = VisaoPaginas::LadoPedaco;
        const qint64 antes = v->pixelsDesenhados();
        v->viewport()->grab();
        const qint64 vistos = v->pixelsDesenhados() - antes;
        QVERIFY2(vistos > 0 && vistos <= (tela.width() + 2 * lado) * (tela.height() + 2 * lado),
                 qPrintable(QString::number(vistos)));
        QVERIFY(v->bytesGuardados() > 0);

        const qint64 depois = v->pixelsDesenhados();
        QScrollBar* barra = v->verticalScrollBar();
        barra->setValue(barra->value() + barra->singleStep());
        v->viewport()->grab();
        QVERIFY(v->pixelsDesenhados() - depois <= (tela.width() + 2 * lado) * lado);
        QVERIFY(v->bytesGuardados() <= VisaoPaginas::BytesGuardados);
        fechar(p);
    }

    // A page drawn in pieces shows what the page drawn whole has, pixel for pixel.
    void pedacosFormamAPagina()
    {
        const TrabalhoEtiquetas t = trabalho(TiposEtiqueta::kLaser, 30);
        VisaoPaginas visao(t);
        visao.resize(700, 500);
        visao.show();
        QVERIFY(QTest::qWaitForWindowExposed(&visao));
        visao.definirZoom(3);
        const int dpi = visao.logicalDpiX() * 3;
        QCOMPARE(visao.logicalDpiY() * 3, dpi);
        QCOMPARE(visao.devicePixelRatioF(), 1.0);
        visao.horizontalScrollBar()->setValue(500);
        visao.verticalScrollBar()->setValue(700);
        const int antes = visao.desenhadas();
        const QImage tela = visao.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(visao.desenhadas() - antes > 1);

        QImage pagina = paginaEmBranco(t.definicao(), dpi);
        QPainter p(&pagina);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        t.desenharPagina(p, 0);
        p.end();
        // The page starts 12 pixels in from the window's corner, moved by the bars.
        QCOMPARE(tela, pagina.copy(QRect(QPoint(500 - 12, 700 - 12), tela.size())));
    }

    // What goes to a PDF file is the pages shown: as many, the same size, each with its own label.
    void imprimeEmPdfOQueMostra_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QSizeF>("pontos");
        QTest::newRow("60 x 30") << "60 x 30 - Com Código Barras" << QSizeF(170.08, 85.04);
        QTest::newRow("29 x 90, da janela do motor") << "29 x 90 - Com Código Barras" << QSizeF(82.2, 255.12);
    }
    void imprimeEmPdfOQueMostra()
    {
        QFETCH(QString, tipo);
        QFETCH(QSizeF, pontos);
        QTemporaryDir pasta;
        DialogosFalsos dialogos;
        const TrabalhoEtiquetas t = trabalho(tipo, 4);
        PreviewEtiquetas* p = abrir(t);
        ImpressoraPdf pdf(pasta.filePath(QStringLiteral("e.pdf")));
        QCOMPARE(p->imprimirEm(pdf), ImpressaoEtiquetas::Resultado::Impresso);
        const QList<PaginaPdf> paginas = lerPdf(pdf.outputFileName());
        QCOMPARE(paginas.size(), p->visao()->paginas());
        QList<QStringList> lidos;
        for (const PaginaPdf& pagina : paginas) {
            QVERIFY(qAbs(pagina.pontos.width() - pontos.width()) < 0.5 &&
                    qAbs(pagina.pontos.height() - pontos.height()) < 0.5);
            lidos << pagina.codigos;
        }
        QCOMPARE(lidos, codigosPorPagina(t));
        QVERIFY(dialogos.mensagens().isEmpty());
        fechar(p);
    }

    // Two previews open at once, each printing its own labels.
    void duasPreviewsCadaUmaOSeu()
    {
        QTemporaryDir pasta;
        DialogosFalsos dialogos;
        const TrabalhoEtiquetas a = trabalho(QStringLiteral("60 x 30 - Com Código Barras"), 2, 100);
        const TrabalhoEtiquetas b = trabalho(QStringLiteral("60 x 30 - Com Código Barras"), 3, 200);
        PreviewEtiquetas* pa = abrir(a);
        PreviewEtiquetas* pb = abrir(b);
        ImpressoraPdf pdfB(pasta.filePath(QStringLiteral("b.pdf")));
        ImpressoraPdf pdfA(pasta.filePath(QStringLiteral("a.pdf")));
        QCOMPARE(pb->imprimirEm(pdfB), ImpressaoEtiquetas::Resultado::Impresso);
        QCOMPARE(pa->imprimirEm(pdfA), ImpressaoEtiquetas::Resultado::Impresso);
        for (auto [arquivo, t] : {std::pair{pdfA.outputFileName(), a}, std::pair{pdfB.outputFileName(), b}}) {
            QList<QStringList> lidos;
            for (const PaginaPdf& pagina : lerPdf(arquivo))
                lidos << pagina.codigos;
            QCOMPARE(lidos, codigosPorPagina(t));
        }
        fechar(pa);
        fechar(pb);
    }

    // A long print cancelled from its progress window leaves nothing: no file, nothing spooled.
    void cancelarImpressaoLonga_data()
    {
        QTest::addColumn<bool>("naImpressora");
        QTest::newRow("arquivo PDF") << false;
        QTest::newRow("impressora") << true;
    }
    void cancelarImpressaoLonga()
    {
        QFETCH(bool, naImpressora);
        std::unique_ptr<ServidorCups> cups;
        if (naImpressora) {
            INICIAR_CUPS(cups);
            QVERIFY(cups->criarFilaRaw(QStringLiteral("Termica")));
        }
        QTemporaryDir pasta;
        DialogosFalsos dialogos;
        PreviewEtiquetas* p = abrir(trabalho(QStringLiteral("60 x 30 - Sem Código Barras"), 20000));
        ImpressoraPdf pdf(pasta.filePath(QStringLiteral("longo.pdf")));
        QPrinter impressora(QPrinter::HighResolution);
        if (naImpressora)
            impressora.setPrinterName(QStringLiteral("Termica"));
        bool cancelado = false;
        cancelarQuandoComecar(&cancelado);
        QCOMPARE(p->imprimirEm(naImpressora ? impressora : static_cast<QPrinter&>(pdf)),
                 ImpressaoEtiquetas::Resultado::Cancelado);
        QVERIFY(cancelado);
        QVERIFY(!QFile::exists(pdf.outputFileName()));
        if (naImpressora) {
            QTest::qWait(200); // anything sent would have reached the listener by now
            QCOMPARE(cups->conexoes(), 0);
            QVERIFY(QDir::temp().entryList({QStringLiteral("rotulim-impressao-*")}).isEmpty());
        }
        QVERIFY(dialogos.mensagens().isEmpty());
        fechar(p);
    }

    // A PDF that cannot be written whole leaves the folder as it was (a file there before untouched, no
    // part of the new one) and the window says so; it never counts as printed.
    void pdfQueNaoPodeSerGravado_data()
    {
        QTest::addColumn<QString>("disco");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("disco cheio") << QStringLiteral("size=256k")
                                     << QStringLiteral("não há espaço livre no disco");
        QTest::newRow("pasta só de leitura") << QStringLiteral("ro") << QStringLiteral("não aceita gravação");
    }
    void pdfQueNaoPodeSerGravado()
    {
        QFETCH(QString, disco);
        QFETCH(QString, motivo);
        EXIGIR_ROOT();
        DiscoProprio pasta;
        QVERIFY(pasta.montar(QStringLiteral("size=256k")));
        const QString destino = pasta.ponto.filePath(QStringLiteral("etiquetas.pdf"));
        QFile anterior(destino);
        QVERIFY(anterior.open(QIODevice::WriteOnly));
        anterior.write("%PDF-1.4 da semana passada");
        anterior.close();
        if (disco == QLatin1String("ro"))
            QVERIFY(pasta.remontar(QStringLiteral("ro")));
        const QMap<QString, QByteArray> antes = conteudo(pasta.ponto.path());

        DialogosFalsos dialogos;
        PreviewEtiquetas* p = abrir(trabalho(QStringLiteral("60 x 30 - Sem Código Barras"), 2000));
        ImpressoraPdf pdf(destino);
        QCOMPARE(p->imprimirEm(pdf), ImpressaoEtiquetas::Resultado::Falhou);
        QCOMPARE(conteudo(pasta.ponto.path()), antes);
        QCOMPARE(dialogos.mensagens().size(), 1);
        const QString texto = dialogos.mensagens()[0].texto;
        QVERIFY2(texto.startsWith(QStringLiteral("Não foi possível gravar o arquivo %1").arg(destino)) &&
                     texto.contains(motivo),
                 qPrintable(texto));
        QCOMPARE(pdf.outputFileName(), destino);
        fechar(p);
    }

    // A job with a number per label is read back under a progress window with "Cancelar", with the
    // windows answering meanwhile; cancelled there, nothing is printed.
    void conferenciaLongaComCancelar_data()
    {
        QTest::addColumn<bool>("cancelar");
        QTest::newRow("até o fim") << false;
        QTest::newRow("cancelada") << true;
    }
    void conferenciaLongaComCancelar()
    {
        QFETCH(bool, cancelar);
        QTemporaryDir pasta;
        DialogosFalsos dialogos;
        PreviewEtiquetas* p = abrir(trabalho(QStringLiteral("60 x 30 - Com Código Barras"), 300));
        ImpressoraPdf pdf(pasta.filePath(QStringLiteral("e.pdf")));
        int respostas = 0;
        QTimer vigia;
        vigia.setInterval(5);
        connect(&vigia, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<QProgressDialog*>(w);
                if (!d || !d->isVisible() ||
                    d->labelText() != QStringLiteral("Conferindo os códigos de barras..."))
                    continue;
                // Pressed once the window has answered twice, however fast the reading goes.
                if (++respostas == 2 && cancelar)
                    d->findChild<QPushButton*>()->click();
            }
        });
        vigia.start();
        const ImpressaoEtiquetas::Resultado resultado = p->imprimirEm(pdf);
        vigia.stop();
        QVERIFY2(respostas >= 2, qPrintable(QString::number(respostas)));
        QCOMPARE(resultado, cancelar ? ImpressaoEtiquetas::Resultado::Cancelado
                                     : ImpressaoEtiquetas::Resultado::Impresso);
        QCOMPARE(QFile::exists(pdf.outputFileName()), !cancelar);
        QVERIFY(dialogos.mensagens().isEmpty());
        fechar(p);
    }

    // A spooler that stops answering (stopped as a hung server is) while the pages go to it: the window
    // keeps answering, a progress window with "Cancelar" shows, a print asked again meanwhile starts
    // nothing and the window stays open, and "Cancelar" ends the print at once with nothing at the
    // printer, no job left in the queue and no temporary file.
    void envioComSpoolerParado()
    {
        std::unique_ptr<ServidorCups> cups;
        INICIAR_CUPS(cups);
        QVERIFY(cups->criarFilaRaw(QStringLiteral("Termica")));
        DialogosFalsos dialogos;
        PreviewEtiquetas* p = abrir(trabalho(QStringLiteral("60 x 30 - Sem Código Barras"), 3));
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setPrinterName(QStringLiteral("Termica"));
        const QStringList temporariosAntes = QDir::temp().entryList({QStringLiteral("rotulim-impressao-*")});

        int batidas = 0; // the window's timer, while the send waits on the spooler
        bool imprimirAtivo = true;
        bool fechou = false;
        std::optional<ImpressaoEtiquetas::Resultado> segunda;
        QElapsedTimer relogio;
        qint64 canceladoEm = -1;
        QTimer vigia;
        vigia.setInterval(20);
        connect(&vigia, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<QProgressDialog*>(w);
                if (!d || !d->labelText().startsWith(QStringLiteral("Enviando as etiquetas")))
                    continue;
                ++batidas;
                if (canceladoEm >= 0 || !d->isVisible())
                    return;
                imprimirAtivo = p->acao(QStringLiteral("imprimir"))->isEnabled();
                segunda = p->imprimirEm(impressora);
                fechou = p->close();
                canceladoEm = relogio.elapsed();
                d->findChild<QPushButton*>()->click();
                return;
            }
        });
        QVERIFY(cups->suspender());
        vigia.start();
        relogio.start();
        const ImpressaoEtiquetas::Resultado resultado = p->imprimirEm(impressora);
        const qint64 fim = relogio.elapsed();
        vigia.stop();
        QVERIFY(cups->retomar());

        QVERIFY2(canceladoEm >= 0, "no progress window while the spooler did not answer");
        QVERIFY2(batidas >= 10, qPrintable(QString::number(batidas)));
        QCOMPARE(segunda, std::optional(ImpressaoEtiquetas::Resultado::Cancelado));
        QVERIFY(!imprimirAtivo);
        QVERIFY(!fechou);
        QVERIFY(p->isVisible());
        QCOMPARE(resultado, ImpressaoEtiquetas::Resultado::Cancelado);
        QVERIFY2(fim - canceladoEm < 5000,
                 qPrintable(QStringLiteral("ended %1 ms after Cancelar").arg(fim - canceladoEm)));
        QVERIFY(p->acao(QStringLiteral("imprimir"))->isEnabled());
        QTest::qWait(1000); // what the spooler got meanwhile is handled by now
        QVERIFY(cups->trabalhos(QStringLiteral("Termica")).isEmpty());
        QCOMPARE(cups->conexoes(), 0);
        QCOMPARE(QDir::temp().entryList({QStringLiteral("rotulim-impressao-*")}), temporariosAntes);
        QVERIFY(dialogos.mensagens().isEmpty());
        fechar(p);
    }

    // What the queue says is told in words: a stopped queue takes the job, which waits there; a queue
    // that takes no jobs, or a print service that is not running, gets nothing.
    void filaDaImpressora_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<ImpressaoEtiquetas::Resultado>("resultado");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("texto");
        QTest::newRow("fila parada")
            << "parada" << ImpressaoEtiquetas::Resultado::Impresso << "Atenção!"
            << "As etiquetas foram enviadas. A fila de impressão Termica está parada (Troca do rolo): as "
               "etiquetas ficam esperando na fila até que alguém retome a fila.";
        QTest::newRow("fila recusando")
            << "recusando" << ImpressaoEtiquetas::Resultado::Falhou << "Erro!"
            << "A fila de impressão Termica não está aceitando trabalhos: Sem etiquetas. Nada foi enviado à "
               "impressora.";
        QTest::newRow("serviço de impressão parado")
            << "sem serviço" << ImpressaoEtiquetas::Resultado::Falhou << "Erro!"
            << "O serviço de impressão (CUPS) não está funcionando neste computador: não foi possível "
               "conectar "
               "a ele para usar a fila Termica. Nada foi enviado à impressora.";
    }
    void filaDaImpressora()
    {
        QFETCH(QString, caso);
        QFETCH(ImpressaoEtiquetas::Resultado, resultado);
        QFETCH(QString, titulo);
        QFETCH(QString, texto);
        std::unique_ptr<ServidorCups> cups;
        INICIAR_CUPS(cups);
        QVERIFY(cups->criarFilaRaw(QStringLiteral("Termica")));
        DialogosFalsos dialogos;
        PreviewEtiquetas* p = abrir(trabalho(QStringLiteral("60 x 30 - Sem Código Barras"), 2));
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setPrinterName(QStringLiteral("Termica"));
        if (caso == QLatin1String("parada"))
            QVERIFY(cups->pararFila(QStringLiteral("Termica"), QStringLiteral("Troca do rolo")));
        else if (caso == QLatin1String("recusando"))
            QVERIFY(cups->recusar(QStringLiteral("Termica"), QStringLiteral("Sem etiquetas")));
        else
            QVERIFY(cups->encerrarServico());

        QCOMPARE(p->imprimirEm(impressora), resultado);
        QCOMPARE(dialogos.mensagens().size(), 1);
        QCOMPARE(dialogos.mensagens()[0].titulo, titulo);
        QCOMPARE(dialogos.mensagens()[0].texto, texto);
        if (caso != QStringLiteral("sem serviço")) {
            const QList<ServidorCups::Trabalho> trabalhos = cups->trabalhos(QStringLiteral("Termica"));
            QCOMPARE(trabalhos.size(), resultado == ImpressaoEtiquetas::Resultado::Impresso ? 1 : 0);
        }
        QTest::qWait(200);
        QCOMPARE(cups->conexoes(), 0);
        fechar(p);
    }

    // A whole print reaches the printer as one job with every page.
    void imprimeNaImpressora()
    {
        std::unique_ptr<ServidorCups> cups;
        INICIAR_CUPS(cups);
        QVERIFY(cups->criarFilaRaw(QStringLiteral("Termica")));
        DialogosFalsos dialogos;
        const TrabalhoEtiquetas t = trabalho(QStringLiteral("60 x 30 - Com Código Barras"), 3);
        PreviewEtiquetas* p = abrir(t);
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setPrinterName(QStringLiteral("Termica"));
        QCOMPARE(p->imprimirEm(impressora), ImpressaoEtiquetas::Resultado::Impresso);
        // A raw queue passes the document on as the program wrote it.
        QTRY_VERIFY_WITH_TIMEOUT(cups->recebido().contains("%%EOF"), 30000);
        QTemporaryDir pasta;
        QFile recebido(pasta.filePath(QStringLiteral("r.pdf")));
        QVERIFY(recebido.open(QIODevice::WriteOnly));
        recebido.write(cups->recebido().mid(cups->recebido().indexOf("%PDF")));
        recebido.close();
        QList<QStringList> lidos;
        for (const PaginaPdf& pagina : lerPdf(recebido.fileName()))
            lidos << pagina.codigos;
        QCOMPARE(lidos, codigosPorPagina(t));
        QCOMPARE(cups->conexoes(), 1);
        fechar(p);
    }
};

ROTULIM_TESTE_GUI(TestePreview)
#include "TestePreview.moc"
