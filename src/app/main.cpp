#include "app/AplicacaoRotulim.h"
#include "app/SinaisTermino.h"
#include "app/TfrmAbertura.h"
#include "app/TfrmRotulim.h"

#include <cstdio>

namespace {
// Without a display Qt aborts with a message few users understand.
bool semTela()
{
    return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
           qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}
} // namespace

int main(int argc, char* argv[])
{
    if (semTela()) {
        std::fprintf(stderr,
                     "Rotulim: nenhuma tela gráfica encontrada (DISPLAY e WAYLAND_DISPLAY estão vazios).\n"
                     "Abra-o numa sessão gráfica ou, sem tela, num servidor X virtual:\n"
                     "    xvfb-run -a %s\n",
                     argc > 0 ? argv[0] : "rotulim");
        return 1;
    }
    // No command-line argument is read, not even Qt's own.
    int argcApp = argc > 0 ? 1 : 0;
    AplicacaoRotulim app(argcApp, argv);
    app.instalarTraducoes();
    SinaisTermino sinais; // before the database engine is loaded, which keeps these handlers

    // Created first, so it is the main window; its start-up sequence runs now and it stays hidden.
    TfrmRotulim frmRotulim;
    TfrmAbertura frmAbertura(&frmRotulim);
    frmAbertura.show();
    frmAbertura.raise();
    frmAbertura.activateWindow();
    return app.exec();
}
