// Time from process start to the main window ready: settings, connection, schema upgrade, queries, the
// label models (the program's and the shop's) and the window built and shown (the splash's five-second
// hand-over left out). Prints milliseconds.
// Run through run.sh, which prepares the settings folder, the demo database and a shop's models folder,
// and takes the medians.
//
// bench_startup --modelos PASTA N writes N shop models into PASTA (copies of the program's own under new
// type names) and exits.

#include "app/AplicacaoRotulim.h"
#include "app/TfrmRotulim.h"
#include "layouts/modelos/EscritorModelo.h"
#include "layouts/modelos/ModelosEmbutidos.h"

#include <QDir>
#include <QElapsedTimer>
#include <cstdio>
#include <cstring>

namespace {

int escreverModelos(const QString& pasta, int quantos)
{
    QDir().mkpath(pasta);
    const auto& doPrograma = ModelosEmbutidos::conjunto().modelos();
    for (int i = 0; i < quantos; ++i) {
        ModeloLayout m = doPrograma[i % doPrograma.size()].modelo;
        m.definicao.classe = QStringLiteral("Loja%1").arg(i, 2, 10, QLatin1Char('0'));
        for (TipoModelo& t : m.tipos) {
            t.nome = QStringLiteral("Loja %1 - %2").arg(i, 2, 10, QLatin1Char('0')).arg(t.nome.trimmed());
            t.ordem = -1;
        }
        QString erro;
        if (!EscritorModelo::gravar(m, QDir(pasta).filePath(m.definicao.classe + QStringLiteral(".json")),
                                    &erro)) {
            std::fprintf(stderr, "%s\n", qPrintable(erro));
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--modelos") == 0)
        return escreverModelos(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    QElapsedTimer relogio;
    relogio.start();
    int argcApp = 1;
    AplicacaoRotulim app(argcApp, argv);
    TfrmRotulim janela; // the start-up sequence runs here
    janela.show();
    QCoreApplication::processEvents();
    const qint64 ms = relogio.elapsed();
    std::printf("%lld\n", static_cast<long long>(ms));
    return 0;
}
