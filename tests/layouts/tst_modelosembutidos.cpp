// Every built-in page type draws, dot for dot, the first page kept beside this test (paginas-ouro/): one
// record of several sizes through the expansion, the dispatch and the renderer, at the resolutions of
// the thermal printers and of a laser printer, as "rotulim-etiquetas --png" draws it.
//
// ROTULIM_GERAR_OURO=PASTA writes the pages into PASTA instead of comparing them: only for a deliberate
// change of a layout (see paginas-ouro/README).

#include "data/Tamanhos.h"
#include "fixtures/Pagina.h"
#include "labels/GeradorEtiquetas.h"
#include "labels/TiposEtiqueta.h"
#include "layouts/DespachoEtiquetas.h"
#include "layouts/engine/LayoutEtiqueta.h"
#include "layouts/engine/TrabalhoEtiquetas.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {

const QString kOuro = QStringLiteral(ROTULIM_PAGINAS_OURO);
const QDate kHoje(2026, 12, 16);
constexpr int kResolucoes[] = {203, 300, 600};

// One record with accents, every column filled and a model too long for any box.
RegistroEtiqueta registro()
{
    RegistroEtiqueta r;
    r.REF = QStringLiteral("SD4471");
    r.COR = QStringLiteral("CAMURÇA CONHAQUE");
    r.MODELO = QStringLiteral("Sandália Anabela Trançada com Fivela Dourada e Solado Antiderrapante");
    r.MATERIAL = QStringLiteral("Couro Legítimo");
    r.ESTAMPA = QStringLiteral("Onça Pintada");
    r.SKU = QStringLiteral("SD4471-CNQ-ÃO");
    r.PRECO = FbNumeric{19990, -2};
    return r;
}

// 37, 38, G1 once each, then 25 of 43/44: every cell of the price sheet, of the two columns and of the
// laser sheet's first row differs, and the laser sheet is full.
GeradorEtiquetas::TextosQuantidade quantidades()
{
    GeradorEtiquetas::TextosQuantidade q;
    const QHash<QString, QString> porTamanho{{QStringLiteral("37"), QStringLiteral("1")},
                                             {QStringLiteral("38"), QStringLiteral("1")},
                                             {QStringLiteral("G1"), QStringLiteral("1")},
                                             {QStringLiteral("43/44"), QStringLiteral("25")}};
    for (size_t i = 0; i < Tamanhos.size(); ++i)
        if (porTamanho.contains(Tamanhos[i].rotulo))
            q[i] = porTamanho.value(Tamanhos[i].rotulo);
    return q;
}

// The EAN-13 of each size, fixed instead of issued.
QString numero(const RegistroEtiqueta&, const QString& tamanho)
{
    static const QHash<QString, QString> numeros{{QStringLiteral("37"), QStringLiteral("7891234500373")},
                                                 {QStringLiteral("38"), QStringLiteral("7891234500380")},
                                                 {QStringLiteral("G1"), QStringLiteral("7891234500519")},
                                                 {QStringLiteral("43/44"), QStringLiteral("7891234500441")}};
    return numeros.value(tamanho);
}

// Flat shapes, smaller than any picture box at 203 dpi: drawn stretched, they stay flat.
QImage produto()
{
    QImage imagem(40, 30, QImage::Format_RGB32);
    imagem.fill(QColor(250, 235, 200));
    QPainter p(&imagem);
    p.fillRect(4, 14, 32, 10, QColor(140, 70, 20));
    p.fillRect(4, 24, 32, 3, Qt::black);
    p.fillRect(24, 6, 8, 8, QColor(0, 110, 60));
    return imagem;
}

QImage logo()
{
    QImage imagem(36, 18, QImage::Format_RGB32);
    imagem.fill(QColor(20, 40, 150));
    QPainter p(&imagem);
    p.fillRect(3, 3, 12, 12, QColor(230, 30, 30));
    p.fillRect(18, 7, 15, 4, Qt::white);
    return imagem;
}

// The page the type prints first, drawn for a printer of dpi onto an image of its dots.
QImage desenhar(const QString& tipo, bool comImagem, int dpi)
{
    const ImagensJanela imagens{produto(), comImagem, logo()};
    DespachoEtiquetas despacho([&imagens] { return imagens; });
    const DespachoEtiquetas::Resultado r = despacho.preparar(tipo);
    if (!r.layout)
        return {};
    const LinhasImpressao linhas = GeradorEtiquetas::expandir(registro(), tipo, quantidades(), numero,
                                                              QLocale(QLocale::Portuguese, QLocale::Brazil));
    const TrabalhoEtiquetas trabalho(*r.layout, linhas, kHoje, tipo);
    QImage pagina = paginaEmBranco(trabalho.definicao(), dpi);
    DestinoImpressao destino;
    destino.dpi = dpi;
    QPainter p(&pagina);
    trabalho.desenharPagina(p, 0, destino);
    p.end();
    return pagina;
}

// The page types: every type the dispatch draws on pages (the Zebra ones go out as ZPL).
QVector<QString> tiposDePagina()
{
    QVector<QString> tipos;
    for (const TiposEtiqueta::Tipo& t : TiposEtiqueta::todos()) {
        const QString tipo = GeradorEtiquetas::tipoLimpo(t.nome);
        if (DespachoEtiquetas({}).preparar(tipo).acao == DespachoEtiquetas::Resultado::Acao::Preview)
            tipos << tipo;
    }
    return tipos;
}

// "TfrmRep60x40_60x40-com-codigo-barras_300.png": the layout's class, the type without accents, the dpi.
QString nomeArquivo(const QString& tipo, bool comImagem, int dpi)
{
    const QString classe = DespachoEtiquetas({}).preparar(tipo).layout->definicao().classe;
    QString simples;
    for (const QChar c : tipo.normalized(QString::NormalizationForm_D))
        if (c.unicode() < 128)
            simples += c.toLower();
    simples.replace(QStringLiteral(" x "), QStringLiteral("x"));
    simples.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    simples.remove(QRegularExpression(QStringLiteral("^-|-$")));
    return QStringLiteral("%1_%2%3_%4.png")
        .arg(classe, simples, comImagem ? QString() : QStringLiteral("_sem-imagem"))
        .arg(dpi);
}

struct Linha
{
    QString tipo;
    bool comImagem;
    int dpi;
};

// Every type at every resolution with its record "Com imagem"; once more "Sem imagem", where the picture
// rules of the types differ (the resolution does not change which elements show).
QVector<Linha> linhas()
{
    QVector<Linha> v;
    for (const QString& tipo : tiposDePagina()) {
        for (const int dpi : kResolucoes)
            v.append({tipo, true, dpi});
        v.append({tipo, false, kResolucoes[0]});
    }
    return v;
}

// Kept as small as it stays exact: grey levels when the page has no colour, a palette when it has few.
QImage paraGuardar(const QImage& pagina)
{
    QSet<QRgb> cores;
    bool cinza = true;
    for (int y = 0; y < pagina.height(); ++y) {
        const auto* l = reinterpret_cast<const QRgb*>(pagina.constScanLine(y));
        for (int x = 0; x < pagina.width(); ++x) {
            cinza = cinza && qRed(l[x]) == qGreen(l[x]) && qGreen(l[x]) == qBlue(l[x]);
            if (cores.size() <= 256)
                cores.insert(l[x]);
        }
    }
    if (cinza)
        return pagina.convertToFormat(QImage::Format_Grayscale8);
    if (cores.size() <= 256) {
        QList<QRgb> tabela(cores.begin(), cores.end());
        std::sort(tabela.begin(), tabela.end());
        return pagina.convertToFormat(QImage::Format_Indexed8, tabela, Qt::ThresholdDither);
    }
    return pagina;
}

struct Diferenca
{
    qint64 pixels = 0;
    QRect onde;
};

Diferenca comparar(const QImage& a, const QImage& b)
{
    Diferenca d;
    for (int y = 0; y < a.height(); ++y) {
        const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        if (std::equal(la, la + a.width(), lb))
            continue;
        for (int x = 0; x < a.width(); ++x)
            if (la[x] != lb[x]) {
                ++d.pixels;
                d.onde |= QRect(x, y, 1, 1);
            }
    }
    return d;
}

// Where a page that differs is written, beside the test program.
QString diferentes()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("paginas-diferentes"));
}

} // namespace

class TstModelosEmbutidos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        InicializarTamanhos();
        // Only this run's differing pages are there to look at.
        QDir(diferentes()).removeRecursively();
    }

    // Each kept page belongs to a type the program draws, and each type has its pages: a type lost or
    // renamed fails here, not by a row that is no longer there.
    void paginasGuardadas()
    {
        if (qEnvironmentVariableIsSet("ROTULIM_GERAR_OURO"))
            QSKIP("gerando as páginas");
        QSet<QString> esperados;
        for (const Linha& l : linhas())
            esperados << nomeArquivo(l.tipo, l.comImagem, l.dpi);
        const QStringList lista = QDir(kOuro).entryList({QStringLiteral("*.png")}, QDir::Files);
        const QSet<QString> guardados(lista.begin(), lista.end());
        QStringList semTipo = QSet<QString>(guardados).subtract(esperados).values();
        QStringList semPagina = QSet<QString>(esperados).subtract(guardados).values();
        semTipo.sort();
        semPagina.sort();
        QVERIFY2(
            semTipo.isEmpty() && semPagina.isEmpty(),
            qPrintable(QStringLiteral("guardadas sem tipo: %1; tipos sem página guardada: %2")
                           .arg(semTipo.join(QStringLiteral(", ")), semPagina.join(QStringLiteral(", ")))));
    }

    void pagina_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("comImagem");
        QTest::addColumn<int>("dpi");
        for (const Linha& l : linhas())
            QTest::addRow("%s %s %d dpi", qPrintable(l.tipo), l.comImagem ? "com imagem" : "sem imagem",
                          l.dpi)
                << l.tipo << l.comImagem << l.dpi;
    }
    void pagina()
    {
        QFETCH(QString, tipo);
        QFETCH(bool, comImagem);
        QFETCH(int, dpi);
        const QString arquivo = nomeArquivo(tipo, comImagem, dpi);
        const QImage desenhada = desenhar(tipo, comImagem, dpi);
        QVERIFY(!desenhada.isNull());

        const QString gerar = qEnvironmentVariable("ROTULIM_GERAR_OURO");
        if (!gerar.isEmpty()) {
            QVERIFY(QDir().mkpath(gerar));
            const QImage guardar = paraGuardar(desenhada);
            QCOMPARE(guardar.convertToFormat(QImage::Format_RGB32), desenhada);
            QImageWriter escritor(QDir(gerar).filePath(arquivo), "png");
            escritor.setCompression(100); // Qt's scale: the most zlib does
            QVERIFY2(escritor.write(guardar), qPrintable(escritor.errorString()));
            return;
        }

        // A laser sheet at 600 dpi is more than the reader takes by default.
        QImageReader leitor(QDir(kOuro).filePath(arquivo));
        leitor.setAllocationLimit(512);
        const QImage guardada = leitor.read().convertToFormat(QImage::Format_RGB32);
        QVERIFY2(!guardada.isNull(), qPrintable(QStringLiteral("%1: %2").arg(arquivo, leitor.errorString())));
        QString diferenca;
        if (desenhada.size() != guardada.size()) {
            diferenca = QStringLiteral("a página tem %1 x %2 pontos, a guardada %3 x %4")
                            .arg(desenhada.width())
                            .arg(desenhada.height())
                            .arg(guardada.width())
                            .arg(guardada.height());
        } else {
            const Diferenca d = comparar(desenhada, guardada);
            if (d.pixels == 0)
                return;
            diferenca = QStringLiteral("%1 pontos diferem, entre (%2, %3) e (%4, %5)")
                            .arg(d.pixels)
                            .arg(d.onde.left())
                            .arg(d.onde.top())
                            .arg(d.onde.right())
                            .arg(d.onde.bottom());
        }
        const QString pasta = diferentes();
        QDir().mkpath(pasta);
        desenhada.save(QDir(pasta).filePath(arquivo));
        QFAIL(qPrintable(QStringLiteral("%1: %2; a página desenhada está em %3")
                             .arg(arquivo, diferenca, QDir(pasta).filePath(arquivo))));
    }
};

// The date element follows the system's locale and text follows the platform's font settings: the pages
// are drawn as in a Brazilian shop, offscreen, whatever the machine running the test says.
int main(int argc, char** argv)
{
    qputenv("LC_ALL", "pt_BR.UTF-8");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's types only, whatever models the machine's shop has.
    const QTemporaryDir semModelosDaLoja;
    qputenv("XDG_DATA_HOME", semModelosDaLoja.path().toLocal8Bit());
    QGuiApplication app(argc, argv);
    TstModelosEmbutidos teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_modelosembutidos.moc"
