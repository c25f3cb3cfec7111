// Redraw time of the label view on "Detalhes" for every label type, at screen resolution: the label drawn
// again from the editors' values (as after a key) and the view painted, as the window does it.
//
//   bench_vivo [redraws per type, default 60]
//
// Prints "type,label_px,median_ms,worst_ms"; the first few redraws of a type (fonts, layouts) are not
// counted.

#include "app/VisaoEtiqueta.h"
#include "comum/FiguraAmostra.h"
#include "comum/RegistroAmostra.h"
#include "data/Tamanhos.h"
#include "labels/TiposEtiqueta.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int vezes = argc > 1 ? std::max(1, QString::fromUtf8(argv[1]).toInt()) : 60;
    constexpr int kAquecimento = 3;
    InicializarTamanhos();

    AmostraEtiqueta::Entrada entrada;
    entrada.registro = RegistroAmostra();
    entrada.quantidades[Tamanhos.size() - 1] = QStringLiteral("12");
    entrada.imagens = {FiguraAmostra(Qt::darkCyan), true, FiguraAmostra(Qt::darkRed)};

    // The view as large as on "Detalhes".
    VisaoEtiqueta visao;
    visao.resize(404, 302);
    QImage tela(visao.size(), QImage::Format_ARGB32_Premultiplied);
    int n = 0;
    visao.definirFonte(
        [&] {
            // Every redraw sees another text, as while typing.
            AmostraEtiqueta::Entrada e = entrada;
            e.registro.COR += QString::number(n++ % 10);
            return e;
        },
        [](const RegistroEtiqueta& registro, const QString&) { return registro.COD_BARRAS; });

    std::printf("type,label_px,median_ms,worst_ms\n");
    double piorMediana = 0, piorDeTodos = 0;
    for (const TiposEtiqueta::Tipo& tipo : TiposEtiqueta::todos()) {
        entrada.tipoMostrado = tipo.nome;
        std::vector<double> ms;
        for (int i = 0; i < kAquecimento + vezes; ++i) {
            QElapsedTimer relogio;
            relogio.start();
            visao.redesenhar();
            visao.render(&tela);
            const double decorrido = relogio.nsecsElapsed() / 1e6;
            if (i >= kAquecimento)
                ms.push_back(decorrido);
        }
        std::sort(ms.begin(), ms.end());
        const double mediana = ms[ms.size() / 2];
        piorMediana = std::max(piorMediana, mediana);
        piorDeTodos = std::max(piorDeTodos, ms.back());
        const QSize px = visao.desenho().imagem.size();
        std::printf("\"%s\",%dx%d,%.2f,%.2f\n", qPrintable(tipo.nome.trimmed()), px.width(), px.height(),
                    mediana, ms.back());
    }
    std::printf("highest median %.2f ms (target < 16), worst %.2f ms (target < 50)\n", piorMediana,
                piorDeTodos);
    return 0;
}
