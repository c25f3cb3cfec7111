// Generates N labels of a label type and renders them to a PDF, reporting wall time, labels per second
// and peak memory. The record carries its own EAN, so the database plays no part.
//
//   bench_render "<label type>" <N> <out.pdf> [--imagem] [--verificar]
//
// --verificar reads every distinct barcode of the job back at the PDF's resolution before printing, as
// the preview does before a job leaves it; its time is the last column (0 without it).

#include "comum/FiguraAmostra.h"
#include "comum/RegistroAmostra.h"
#include "data/Tamanhos.h"
#include "labels/GeradorEtiquetas.h"
#include "layouts/DespachoEtiquetas.h"
#include "layouts/engine/LayoutEtiqueta.h"
#include "layouts/engine/Renderizador.h"
#include "layouts/engine/TrabalhoEtiquetas.h"
#include "layouts/engine/VerificacaoCodigos.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>
#include <sys/resource.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "uso: bench_render \"<tipo de etiqueta>\" <N> <saida.pdf> [--imagem] [--verificar]\n");
        return 2;
    }
    const QString tipo = QString::fromUtf8(argv[1]);
    const int n = QString::fromUtf8(argv[2]).toInt();
    const QString saida = QString::fromUtf8(argv[3]);
    bool comImagem = false;
    bool verificar = false;
    for (int i = 4; i < argc; ++i) {
        comImagem |= QByteArray(argv[i]) == "--imagem";
        verificar |= QByteArray(argv[i]) == "--verificar";
    }

    InicializarTamanhos();
    const RegistroEtiqueta registro = RegistroAmostra();
    GeradorEtiquetas::TextosQuantidade quantidades;
    quantidades[52] = QString::number(n); // size U

    QElapsedTimer relogio;
    relogio.start();
    const LinhasImpressao linhas = GeradorEtiquetas::expandir(registro, tipo, quantidades, nullptr);
    const qint64 msGeracao = relogio.elapsed();

    ImagensJanela imagens;
    if (comImagem) {
        imagens.produto = FiguraAmostra(Qt::darkCyan);
        imagens.comImagem = true;
    }
    imagens.logo = FiguraAmostra(Qt::darkRed);
    DespachoEtiquetas despacho([&] { return imagens; });
    const auto r = despacho.preparar(GeradorEtiquetas::tipoLimpo(tipo));
    if (!r.layout) {
        std::fprintf(stderr, "tipo sem layout: %s\n", argv[1]);
        return 1;
    }
    const TrabalhoEtiquetas trabalho(*r.layout, linhas, QDate::currentDate(), tipo);
    DestinoImpressao destino;
    destino.dpi = DestinoImpressao::dpiPadraoPdf(trabalho.definicao());
    qint64 msVerificacao = 0;
    if (verificar) {
        QElapsedTimer v;
        v.start();
        const int falhas = int(VerificacaoCodigos::falhas(trabalho, destino.dpi).size());
        msVerificacao = v.elapsed();
        if (falhas > 0)
            std::fprintf(stderr, "%d códigos não lidos de volta\n", falhas);
    }
    QPdfWriter pdf(saida);
    trabalho.imprimir(pdf, destino);
    const qint64 msTotal = relogio.elapsed();

    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    std::printf("%s,%d,%.3f,%.3f,%.0f,%.1f,%.4f\n", argv[1], n, msGeracao / 1000.0, msTotal / 1000.0,
                n / (msTotal / 1000.0), uso.ru_maxrss / 1024.0, msVerificacao / 1000.0);
    return 0;
}
