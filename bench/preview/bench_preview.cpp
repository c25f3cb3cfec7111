// Opens the preview window on a job of N labels and reports the time until its first page is on screen
// and the memory with the window open; optionally prints the job to a PDF file from the window and
// reports that time and the peak memory. The record carries its own EAN, so the database plays no part.
//
//   bench_preview "<label type>" <N> [--pdf <out.pdf>] [--direto] [--zoom <Z>]
//
// --direto prints with the job's own loop instead (no progress window, no check), for comparison.
// --zoom Z then sets that zoom and scrolls 40 steps of the bar down, drawing each on screen, and reports
// the memory with the window open after that.
// Output: type,N,rows_s,first_page_ms,rss_open_MB,print_s,rss_peak_MB,zoom,rss_zoom_MB

#include "app/PreviewEtiquetas.h"
#include "app/VisaoPaginas.h"
#include "comum/RegistroAmostra.h"
#include "data/Tamanhos.h"
#include "layouts/DespachoEtiquetas.h"
#include "layouts/engine/DestinoImpressao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPrinter>
#include <QScrollBar>
#include <cstdio>
#include <sys/resource.h>

namespace {
double rssMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& linha : status.readAll().split('\n'))
        if (linha.startsWith("VmRSS:"))
            return linha.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

double picoMb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss / 1024.0;
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "uso: bench_preview \"<tipo de etiqueta>\" <N> [--pdf <saida.pdf>] [--direto] "
                             "[--zoom <Z>]\n");
        return 2;
    }
    const QString tipo = QString::fromUtf8(argv[1]);
    const int n = QString::fromUtf8(argv[2]).toInt();
    QString pdf;
    bool direto = false;
    double zoom = 0;
    for (int i = 3; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--pdf" && i + 1 < argc)
            pdf = QString::fromUtf8(argv[++i]);
        else if (QByteArray(argv[i]) == "--zoom" && i + 1 < argc)
            zoom = QByteArray(argv[++i]).toDouble();
        direto |= QByteArray(argv[i]) == "--direto";
    }

    InicializarTamanhos();
    GeradorEtiquetas::TextosQuantidade quantidades;
    quantidades[52] = QString::number(n); // size U
    QElapsedTimer relogio;
    relogio.start();
    ImagensJanela imagens;
    DespachoEtiquetas despacho([&] { return imagens; });
    const QString limpo = GeradorEtiquetas::tipoLimpo(tipo);
    const auto r = despacho.preparar(limpo);
    if (!r.layout) {
        std::fprintf(stderr, "tipo sem layout: %s\n", argv[1]);
        return 1;
    }
    std::optional<TrabalhoEtiquetas> trabalho;
    trabalho.emplace(*r.layout, GeradorEtiquetas::expandir(RegistroAmostra(), tipo, quantidades, nullptr),
                     QDate::currentDate(), limpo);
    const double sLinhas = relogio.elapsed() / 1000.0;

    // "Gerar Etiqueta" hands the job to the window; the clock stops when its first page is on screen.
    relogio.restart();
    PreviewEtiquetas* preview = PreviewEtiquetas::abrir(*trabalho, nullptr);
    trabalho.reset(); // the window's copy is the only one, as after a generation
    QEventLoop espera;
    QObject::connect(preview->visao(), &VisaoPaginas::paginaMostrada, &espera, &QEventLoop::quit);
    if (preview->visao()->desenhadas() == 0)
        espera.exec();
    const double msPrimeira = relogio.nsecsElapsed() / 1e6;
    app.processEvents();
    const double mbAberta = rssMb();

    double mbZoom = 0;
    if (zoom > 0) {
        VisaoPaginas* visao = preview->visao();
        visao->definirZoom(zoom);
        for (int passo = 0; passo < 40; ++passo) {
            visao->viewport()->grab();
            visao->verticalScrollBar()->setValue(visao->verticalScrollBar()->value() +
                                                 visao->verticalScrollBar()->singleStep());
        }
        app.processEvents();
        mbZoom = rssMb();
    }

    double sImpressao = 0;
    if (!pdf.isEmpty()) {
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(pdf);
        relogio.restart();
        if (direto) {
            DestinoImpressao destino;
            destino.dpi = DestinoImpressao::dpiPadraoPdf(preview->trabalho().definicao());
            preview->trabalho().imprimir(impressora, destino);
        } else if (preview->imprimirEm(impressora) != ImpressaoEtiquetas::Resultado::Impresso) {
            std::fprintf(stderr, "impressão não concluída\n");
            return 1;
        }
        sImpressao = relogio.elapsed() / 1000.0;
    }
    std::printf("%s,%d,%.3f,%.1f,%.1f,%.3f,%.1f,%.1f,%.1f\n", argv[1], n, sLinhas, msPrimeira, mbAberta,
                sImpressao, picoMb(), zoom, mbZoom);
    return 0;
}
