// Zebra job benchmark: builds the job of N labels with a logo (about 3 kB a label) and hands it to a raw
// queue of a private spooler whose printer reads and discards. Reports MB/s for building (against a plain
// memory copy of the same bytes) and for spooling.
//
//   bench_zpl [N ...]     (default 1000 10000)

#include "fixtures/ServidorCups.h"
#include "printing/ImpressoraCups.h"
#include "zebra/ImprimirEtiquetasZebra.h"
#include "zebra/LogoZebra.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QList<int> tamanhos;
    for (int i = 1; i < argc; ++i)
        tamanhos << QString::fromLocal8Bit(argv[i]).toInt();
    if (tamanhos.isEmpty())
        tamanhos = {1000, 10000};

    QImage logo(200, 200, QImage::Format_RGB32);
    logo.fill(Qt::white);
    QPainter(&logo).fillRect(20, 20, 120, 160, Qt::black);
    const QString campo = ConverterLogoParaGFA(PrepararLogoZebra(logo));

    ServidorCups cups;
    if (!cups.iniciar() || !cups.criarFilaRaw(QStringLiteral("ZebraBench"))) {
        std::fprintf(stderr, "spooler: %s\n", qPrintable(cups.motivo()));
        return 1;
    }
    ImpressoraCups impressora;
    std::printf("labels,MB,build_ms,build_MB_s,memcpy_ms,memcpy_MB_s,spool_ms,spool_MB_s\n");
    for (int n : tamanhos) {
        QVector<LinhaImpressao> linhas(n);
        for (int i = 0; i < n; ++i) {
            linhas[i].REF = QStringLiteral("A%1").arg(1000 + i % 50);
            linhas[i].COR = QStringLiteral("Marrom Café");
            linhas[i].TAM = QStringLiteral("38");
            linhas[i].COD_BARRAS = QStringLiteral("7891234567895");
        }
        QElapsedTimer t;
        t.start();
        const QByteArray trabalho = MontarTrabalhoZebra(linhas, campo, true);
        const double msMontar = t.nsecsElapsed() / 1e6;

        t.restart();
        QByteArray copia(trabalho.size(), Qt::Uninitialized);
        std::memcpy(copia.data(), trabalho.constData(), size_t(trabalho.size()));
        const double msCopia = t.nsecsElapsed() / 1e6;

        t.restart();
        const bool ok = impressora.enviar(QStringLiteral("ZebraBench"), trabalho);
        const double msSpool = t.nsecsElapsed() / 1e6;
        const double mb = trabalho.size() / 1e6;
        std::printf("%d,%.1f,%.1f,%.0f,%.1f,%.0f,%.0f,%.0f%s\n", n, mb, msMontar, mb / (msMontar / 1000),
                    msCopia, mb / (msCopia / 1000), msSpool, mb / (msSpool / 1000), ok ? "" : ",FAILED");
        volatile char c = copia[copia.size() / 2];
        (void)c;
    }
    return 0;
}
