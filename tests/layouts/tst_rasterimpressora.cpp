// Barcodes as the printer gets them. The program writes a job's pages to PDF for a printer of 203, 300
// or 600 dpi, exactly as the preview sends them to the spooler; Ghostscript and poppler (the rasterisers
// of the printers' filters) turn them into a printer's raster without anti-aliasing. Every barcode of
// every label type must decode, and every bar and space must be a whole number of modules, each module
// the same number of dots: no error of even one dot.

#include "fixtures/Decodificador.h"
#include "labels/TiposEtiqueta.h"
#include "layouts/DespachoEtiquetas.h"
#include "layouts/engine/DefinicaoLayout.h"
#include "layouts/engine/LayoutEtiqueta.h"
#include "layouts/engine/Renderizador.h"
#include "layouts/engine/SimboloBarras.h"
#include "layouts/engine/TrabalhoEtiquetas.h"

#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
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

// Every page of the PDF as a printer's raster at dpi.
QVector<QImage> rasterizar(const QString& rasterizador, const QString& pdf, int dpi, const QString& pasta)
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
                      QStringLiteral("-sOutputFile=%1/pagina-%d.pgm").arg(pasta),
                      pdf};
    } else {
        programa = QStringLiteral("pdftoppm");
        argumentos = {QStringLiteral("-gray"),
                      QStringLiteral("-aa"),
                      QStringLiteral("no"),
                      QStringLiteral("-aaVector"),
                      QStringLiteral("no"),
                      QStringLiteral("-r"),
                      QString::number(dpi),
                      pdf,
                      pasta + QStringLiteral("/pagina")};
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

} // namespace

class TstRasterImpressora : public QObject
{
    Q_OBJECT

    ImagensJanela m_imagens;
    DespachoEtiquetas m_despacho{[this] { return m_imagens; }};

private Q_SLOTS:
    void initTestCase()
    {
        QImage figura(80, 60, QImage::Format_RGB32);
        figura.fill(QColor(0, 160, 0));
        m_imagens = {figura, true, figura};
    }

    void barrasEmPontosInteiros_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QString>("rasterizador");
        for (const TiposEtiqueta::Tipo& t : TiposEtiqueta::todos()) {
            if (t.saida == TiposEtiqueta::Saida::Zebra || !t.codigoBarras)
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

        QSet<QString> lidos;
        QStringList modulos;
        for (const QImage& pagina : rasterizar(rasterizador, pdf, dpi, pasta.path())) {
            QVERIFY(!pagina.isNull());
            for (const CodigoLido& lido : lerCodigos(pagina)) {
                lidos.insert(lido.texto);
                int erro = 0;
                const std::optional<int> m = moduloExato(pagina, lido, erro);
                QVERIFY2(m, qPrintable(QStringLiteral("%1: barras fora da grade, erro de %2 pontos")
                                           .arg(lido.texto)
                                           .arg(erro)));
                modulos << QString::number(*m);
            }
        }
        QCOMPARE(lidos, (QSet<QString>{rotulos[0].COD_BARRAS, rotulos[1].COD_BARRAS}));
        qInfo("%s a %d dpi: módulo de %s pontos", qPrintable(tipo), dpi, qPrintable(modulos.join(u'/')));
    }
};

QTEST_MAIN(TstRasterImpressora)
#include "tst_rasterimpressora.moc"
