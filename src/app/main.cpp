#include "Versao.h"
#include "app/AplicacaoRotulim.h"
#include "app/SinaisTermino.h"
#include "app/TfrmAbertura.h"
#include "app/TfrmRotulim.h"
#include "data/AmbienteFirebird.h"

#include <cstdio>
#include <cstring>

namespace {
// Without a display Qt aborts with a message few users understand.
bool semTela()
{
    return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
           qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}
const char* const ajuda =
    "Uso: rotulim [--help | --version]\n"
    "\n"
    "Abre o Rotulim, o programa de etiquetas de produtos da loja. As configurações ficam em\n"
    "$XDG_CONFIG_HOME/rotulim (~/.config/rotulim): rotulim.ini e credentials.ini. Sem rotulim.ini o\n"
    "programa mostra \"Erro Nivel 1\" e fecha; \"rotulim-db configurar\" escreve uma primeira configuração.\n"
    "\n"
    "  -h, --help      mostra esta ajuda e sai\n"
    "  -v, --version   mostra a versão e sai\n"
    "\n"
    "Veja também: rotulim-db(1), rotulim-etiquetas(1).\n";

// Answered before the toolkit starts, so they need no display. Any other argument is ignored.
bool responderSemJanela(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(ajuda, stdout);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "-v") == 0) {
            std::fputs("Rotulim " ROTULIM_VERSAO "\n", stdout);
            return true;
        }
    }
    return false;
}
} // namespace

int main(int argc, char* argv[])
{
    if (responderSemJanela(argc, argv))
        return 0;
    if (semTela()) {
        std::fprintf(stderr,
                     "Rotulim: nenhuma tela gráfica encontrada (DISPLAY e WAYLAND_DISPLAY estão vazios).\n"
                     "Abra-o numa sessão gráfica ou, sem tela, num servidor X virtual:\n"
                     "    xvfb-run -a %s\n",
                     argc > 0 ? argv[0] : "rotulim");
        return 1;
    }
    // Before any thread starts: the database engine's variables, read when it is loaded.
    AmbienteFirebird::preparar();
    // No other command-line argument is read, not even Qt's own.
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
