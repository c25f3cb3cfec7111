// Barcodes as the printer gets them. The program writes a job's pages to PDF for a printer of 203, 300
// or 600 dpi, exactly as the preview sends them to the spooler; Ghostscript and poppler (the rasterisers
// of the printers' filters) turn them into a printer's raster without anti-aliasing. Every barcode of
// every label type must decode, and every bar and space must be a whole number of modules, each module
// the same number of dots: no error of even one dot. The same holds for a job printed through a real
// spooler with its stock filters, taken as the raster the printer receives. A PDF file is also read on
// other devices: at other resolutions, smoothed or not, every barcode still reads.

#include "app/Dialogos.h"
#include "app/ImpressaoEtiquetas.h"
#include "fixtures/Decodificador.h"
#include "fixtures/RasterCups.h"
#include "fixtures/ServidorCups.h"
#include "labels/TiposEtiqueta.h"
#include "layouts/DespachoEtiquetas.h"
#include "layouts/engine/DefinicaoLayout.h"
#include "layouts/engine/LayoutEtiqueta.h"
#include "layouts/engine/ModuloCodigo.h"
#include "layouts/engine/Renderizador.h"
#include "layouts/engine/SimboloBarras.h"
#include "layouts/engine/TrabalhoEtiquetas.h"

#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <optional>

namespace {

// Two labels with different numbers, so two-column layouts show both on one page.
QVector<LinhaImpressao> linhas()
{
    QVector<LinhaImpressao> v;
    for (const char* numero : {"7891234567895", "2000000000015"}) {
        LinhaImpressao l;
        l.REF = QStringLiteral("A1020");
        l.MOD = QStringLiteral("Tênis Casual");
        l.COR = QStringLiteral("Preto");
        l.TAM = QStringLiteral("38");
        l.DESCRICAO = QStringLiteral("Tênis Casual Preto");
        l.PRECO = QStringLiteral("299,90");
        l.COD_BARRAS = QString::fromLatin1(numero);
        v << l;
    }
    return v;
}

// The pages of a job as the preview prints them to a PDF file.
void escreverPdf(const TrabalhoEtiquetas& trabalho, int dpi, const QString& arquivo)
{
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(arquivo);
    impressora.setFullPage(true);
    impressora.setPageLayout(Renderizador::layoutPagina(trabalho.definicao()));
    DestinoImpressao destino;
    destino.dpi = dpi;
    trabalho.imprimir(impressora, destino);
}

// Every page of the PDF as a raster at dpi; smoothed as a screen or a viewer draws it, or in plain dots as
// a printer's filters do.
QVector<QImage> rasterizar(const QString& rasterizador, const QString& pdf, int dpi, const QString& pasta,
                           bool suavizar = false)
{
    QStringList argumentos;
    QString programa;
    if (rasterizador == QLatin1String("ghostscript")) {
        programa = QStringLiteral("gs");
        argumentos = {QStringLiteral("-q"),
                      QStringLiteral("-dNOPAUSE"),
                      QStringLiteral("-dBATCH"),
                      QStringLiteral("-dSAFER"),
                      QStringLiteral("-sDEVICE=pgmraw"),
                      QStringLiteral("-r%1").arg(dpi),
                      QStringLiteral("-dGraphicsAlphaBits=%1").arg(suavizar ? 4 : 1),
                      QStringLiteral("-dTextAlphaBits=%1").arg(suavizar ? 4 : 1),
                      QStringLiteral("-sOutputFile=%1/pagina-%d.pgm").arg(pasta),
                      pdf};
    } else {
        programa = QStringLiteral("pdftoppm");
        const QString aa = suavizar ? QStringLiteral("yes") : QStringLiteral("no");
        argumentos = {
            QStringLiteral("-gray"), QStringLiteral("-aa"), aa,  QStringLiteral("-aaVector"),      aa,
            QStringLiteral("-r"),    QString::number(dpi),  pdf, pasta + QStringLiteral("/pagina")};
    }
    QProcess processo;
    processo.start(programa, argumentos);
    if (!processo.waitForFinished(60000) || processo.exitCode() != 0)
        qFatal("%s falhou: %s", qPrintable(programa), processo.readAllStandardError().constData());
    QVector<QImage> paginas;
    QDir dir(pasta);
    for (const QString& nome : dir.entryList({QStringLiteral("pagina*.pgm")}, QDir::Files, QDir::Name))
        paginas << QImage(dir.filePath(nome));
    return paginas;
}

struct Corrida
{
    bool escura;
    int inicio;
    int largura;
};

QVector<Corrida> corridas(const QImage& imagem, int y)
{
    QVector<Corrida> v;
    const auto* linha = imagem.constScanLine(y);
    for (int x = 0; x < imagem.width(); ++x) {
        const bool escura = linha[x] < 128;
        if (v.isEmpty() || v.last().escura != escura)
            v.append({escura, x, 0});
        ++v.last().largura;
    }
    return v;
}

// Bars then spaces, in modules, of the symbol a decoded text came from.
QVector<int> larguras(const CodigoLido& lido)
{
    const Simbologia s = lido.simbologia == QLatin1String("]E0")   ? Simbologia::Ean13
                         : lido.simbologia == QLatin1String("]C1") ? Simbologia::Gs1_128A
                                                                   : Simbologia::Code128A;
    const SimboloBarras simbolo = SimboloBarras::codificar(s, lido.texto);
    QVector<int> v;
    for (size_t i = 0; i < simbolo.modulos.size(); ++i) {
        if (i == 0 || simbolo.modulos[i] != simbolo.modulos[i - 1])
            v.append(0);
        ++v.last();
    }
    return v;
}

// The module in dots when every bar and space on the decoded scanline is a whole number of that many
// dots; otherwise nothing, and erro tells the worst difference in dots.
std::optional<int> moduloExato(const QImage& pagina, const CodigoLido& lido, int& erro)
{
    const QVector<int> esperado = larguras(lido);
    const int y = lido.posicao.center().y();
    const QVector<Corrida> linha = corridas(pagina, y);
    erro = 1 << 20;
    for (int i = 0; i + esperado.size() <= linha.size(); ++i) {
        const Corrida& primeira = linha[i];
        if (!primeira.escura || primeira.inicio < lido.posicao.left() - 40 ||
            primeira.inicio > lido.posicao.left() + 40)
            continue;
        const int modulo = std::max(1, int(std::lround(double(primeira.largura) / esperado[0])));
        int pior = 0;
        for (int k = 0; k < esperado.size(); ++k)
            pior = std::max(pior, std::abs(linha[i + k].largura - esperado[k] * modulo));
        erro = std::min(erro, pior);
        if (pior == 0)
            return modulo;
    }
    return std::nullopt;
}

// What both decoders read on the pages, and, when the pages are at the resolution they were drawn for,
// whether every barcode lies on the dot grid.
struct Leitura
{
    QSet<QString> zxing;
    QSet<QString> zbar;
    QStringList foraDaGrade; // "text: error of n dots"
    QStringList modulos;     // dots per module of each barcode read
};

Leitura ler(const QVector<QImage>& paginas, bool naGrade)
{
    Leitura l;
    for (const QImage& pagina : paginas) {
        for (const CodigoLido& lido : lerCodigos(pagina)) {
            l.zxing.insert(lido.texto);
            if (!naGrade)
                continue;
            int erro = 0;
            if (const std::optional<int> m = moduloExato(pagina, lido, erro))
                l.modulos << QString::number(*m);
            else
                l.foraDaGrade << QStringLiteral("%1: erro de %2 pontos").arg(lido.texto).arg(erro);
        }
        // zbar wants more than a pixel per module: it reads the page as a scanner sees the printed one,
        // each dot or pixel a square of 2 x 2.
        for (const CodigoLido& lido : lerCodigosZbar(pagina.scaled(pagina.size() * 2, Qt::IgnoreAspectRatio)))
            l.zbar.insert(lido.texto);
    }
    return l;
}

void tiposComCodigo(const std::function<void(const QString&)>& linha)
{
    for (const TiposEtiqueta::Tipo& t : TiposEtiqueta::todos())
        if (!t.zebra() && t.codigoBarras)
            linha(t.nome.trimmed());
}

} // namespace

class TstRasterImpressora : public QObject
{
    Q_OBJECT

    ImagensJanela m_imagens;
    DespachoEtiquetas m_despacho{[this] { return m_imagens; }};
    std::unique_ptr<ServidorCups> m_cups;
    QSet<QString> m_filas;
    QStringList m_mensagens;

    TrabalhoEtiquetas trabalho(const QString& tipo, const QVector<LinhaImpressao>& rotulos)
    {
        const auto preparo = m_despacho.preparar(tipo);
        if (!preparo.layout)
            qFatal("tipo sem layout: %s", qPrintable(tipo));
        return TrabalhoEtiquetas(*preparo.layout, rotulos, QDate(2026, 12, 16), tipo);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QImage figura(80, 60, QImage::Format_RGB32);
        figura.fill(QColor(0, 160, 0));
        m_imagens = {figura, true, figura};
        Dialogos::setRespondente([this](const MensagemDialogo& m) {
            m_mensagens << m.texto;
            return -1;
        });
    }
    void cleanupTestCase() { Dialogos::setRespondente({}); }

    void barrasEmPontosInteiros_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QString>("rasterizador");
        for (const TiposEtiqueta::Tipo& t : TiposEtiqueta::todos()) {
            if (t.zebra() || !t.codigoBarras)
                continue;
            for (const int dpi : {203, 300, 600})
                for (const char* r : {"ghostscript", "poppler"})
                    QTest::addRow("%s a %d dpi, %s", qPrintable(t.nome.trimmed()), dpi, r)
                        << t.nome.trimmed() << dpi << QString::fromLatin1(r);
        }
    }
    void barrasEmPontosInteiros()
    {
        QFETCH(QString, tipo);
        QFETCH(int, dpi);
        QFETCH(QString, rasterizador);
        const auto preparo = m_despacho.preparar(tipo);
        QVERIFY(preparo.layout);
        const QVector<LinhaImpressao> rotulos = linhas();
        const TrabalhoEtiquetas trabalho(*preparo.layout, rotulos, QDate(2026, 12, 16), tipo);
        QTemporaryDir pasta;
        const QString pdf = pasta.filePath(QStringLiteral("etiquetas.pdf"));
        escreverPdf(trabalho, dpi, pdf);

        const QVector<QImage> paginas = rasterizar(rasterizador, pdf, dpi, pasta.path());
        for (const QImage& pagina : paginas)
            QVERIFY(!pagina.isNull());
        const Leitura l = ler(paginas, true);
        QVERIFY2(l.foraDaGrade.isEmpty(), qPrintable(QStringLiteral("barras fora da grade: ") +
                                                     l.foraDaGrade.join(QStringLiteral("; "))));
        const QSet<QString> esperados{rotulos[0].COD_BARRAS, rotulos[1].COD_BARRAS};
        QCOMPARE(l.zxing, esperados);
        QCOMPARE(l.zbar, esperados);
        // The module the program tells the user is the one printed.
        for (const ModuloCodigo& m : ModuloCodigo::doLayout(preparo.layout->definicao(), rotulos[0], dpi))
            for (const QString& medido : l.modulos)
                QCOMPARE(QString::number(m.pontos), medido);
        qInfo("%s a %d dpi: módulo de %s pontos", qPrintable(tipo), dpi, qPrintable(l.modulos.join(u'/')));
    }

    // A job printed through a spooler with the stock filter chain of a raster printer: the raster the
    // printer gets keeps every bar on its dots.
    void codigosPeloSpooler_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QString>("rasterizador");
        tiposComCodigo([](const QString& tipo) {
            for (const int dpi : {203, 300})
                for (const char* r : {"gstoraster", "pdftoraster"})
                    QTest::addRow("%s a %d dpi, %s", qPrintable(tipo), dpi, r)
                        << tipo << dpi << QString::fromLatin1(r);
        });
    }
    void codigosPeloSpooler()
    {
        QFETCH(QString, tipo);
        QFETCH(int, dpi);
        QFETCH(QString, rasterizador);
        if (!m_cups)
            INICIAR_CUPS(m_cups);
        const QString fila = QStringLiteral("Raster%1_%2").arg(dpi).arg(rasterizador);
        if (!m_filas.contains(fila)) {
            QVERIFY2(m_cups->criarFilaDeRaster(fila, dpi, rasterizador), qPrintable(m_cups->motivo()));
            m_filas.insert(fila);
        }
        const QVector<LinhaImpressao> rotulos = linhas();
        const TrabalhoEtiquetas t = trabalho(tipo, rotulos);
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setPrinterName(fila);
        const qsizetype antes = m_cups->recebido().size();
        m_mensagens.clear();
        QCOMPARE(ImpressaoEtiquetas::imprimir(t, impressora, nullptr),
                 ImpressaoEtiquetas::Resultado::Impresso);
        QVERIFY2(m_mensagens.isEmpty(), qPrintable(m_mensagens.join(u'\n')));
        QVERIFY(m_cups->esperarFila(fila, 120000));
        const QVector<QImage> paginas = paginasRasterCups(m_cups->recebido().mid(antes));
        QCOMPARE(paginas.size(), t.paginas());

        const Leitura l = ler(paginas, true);
        QVERIFY2(l.foraDaGrade.isEmpty(), qPrintable(QStringLiteral("barras fora da grade: ") +
                                                     l.foraDaGrade.join(QStringLiteral("; "))));
        const QSet<QString> esperados{rotulos[0].COD_BARRAS, rotulos[1].COD_BARRAS};
        QCOMPARE(l.zxing, esperados);
        QCOMPARE(l.zbar, esperados);
    }

    // The preview's PDF file read as a viewer or another printer draws it: drawn for its usual printer
    // (automatic resolution, alvo 0), and, at 300 dpi, drawn for 300 dpi as a shop chooses for PDFs that
    // go to a print shop or an office laser.
    void pdfEmOutrasResolucoes_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("alvo");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<bool>("suavizar");
        QTest::addColumn<QString>("rasterizador");
        tiposComCodigo([](const QString& tipo) {
            for (const int alvo : {0, 300})
                for (const int dpi : {300, 600, 1200})
                    for (const bool suavizar : {false, true})
                        for (const char* r : {"ghostscript", "poppler"}) {
                            if (alvo == 300 && dpi != 300)
                                continue; // a 300-dot grid is exact at 600 and 1200 as well
                            QTest::addRow("%s%s a %d dpi%s, %s", qPrintable(tipo),
                                          alvo ? " (PDF de 300 dpi)" : "", dpi, suavizar ? " suavizado" : "",
                                          r)
                                << tipo << alvo << dpi << suavizar << QString::fromLatin1(r);
                        }
        });
    }
    void pdfEmOutrasResolucoes()
    {
        QFETCH(QString, tipo);
        QFETCH(int, alvo);
        QFETCH(int, dpi);
        QFETCH(bool, suavizar);
        QFETCH(QString, rasterizador);
        const QVector<LinhaImpressao> rotulos = linhas();
        const TrabalhoEtiquetas t = trabalho(tipo, rotulos);
        const int padrao = DestinoImpressao::dpiPadraoPdf(t.definicao());
        if (alvo == padrao)
            QSKIP("o PDF automático deste tipo já é de 300 dpi");
        if (alvo == 0)
            alvo = padrao;
        QTemporaryDir pasta;
        const QString pdf = pasta.filePath(QStringLiteral("etiquetas.pdf"));
        escreverPdf(t, alvo, pdf);
        // Below two pixels a module no longer keeps its width on a grid foreign to it (a dot of 203 dpi
        // is 1.48 pixels at 300): no decoder reads it, however the bars are drawn. The rows of the PDF
        // drawn for 300 dpi cover that case.
        for (const ModuloCodigo& m : ModuloCodigo::doLayout(t.definicao(), rotulos[0], alvo))
            if (m.pontos * dpi < 2 * alvo && dpi % alvo != 0)
                QSKIP(qPrintable(QStringLiteral("módulo de %1 ponto(s) a %2 dpi: menos de 2 pixels a %3 dpi")
                                     .arg(m.pontos)
                                     .arg(alvo)
                                     .arg(dpi)));

        const Leitura l = ler(rasterizar(rasterizador, pdf, dpi, pasta.path(), suavizar), false);
        const QSet<QString> esperados{rotulos[0].COD_BARRAS, rotulos[1].COD_BARRAS};
        QCOMPARE(l.zxing, esperados);
        QCOMPARE(l.zbar, esperados);
    }
};

QTEST_MAIN(TstRasterImpressora)
#include "tst_rasterimpressora.moc"
