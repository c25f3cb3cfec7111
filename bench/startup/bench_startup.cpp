// Time from process start to the main window ready: settings, connection, schema upgrade, queries and
// the window built and shown (the splash's five-second hand-over left out). Prints milliseconds.
// Run through run.sh, which prepares the settings folder and the demo database and takes the median.

#include "app/AplicacaoRotulim.h"
#include "app/TfrmRotulim.h"

#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QElapsedTimer relogio;
    relogio.start();
    int argcApp = 1;
    AplicacaoRotulim app(argcApp, argv);
    TfrmRotulim janela; // the start-up sequence runs here
    janela.show();
    QCoreApplication::processEvents();
    const qint64 ms = relogio.elapsed();
    std::printf("%lld\n", static_cast<long long>(ms));
    return argc > 1 ? 0 : 0;
}
