// What the main window does at start with the shop's models folder ($XDG_DATA_HOME/rotulim/modelos): the
// folder read as a GUI application reads it (every check of its files, barcodes measured against the
// printer's dots) and the text of the warning that names the files left out. Prints milliseconds and the
// warning's size in characters.
// Run through run.sh, which prepares the folder of each case.

#include "layouts/modelos/CatalogoModelos.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QElapsedTimer relogio;
    relogio.start();
    const QStringList erros = CatalogoModelos::processo().atual()->erros;
    const QString aviso = erros.join(QStringLiteral("\r\n"));
    std::printf("%lld ms, %lld caracteres\n", static_cast<long long>(relogio.elapsed()),
                static_cast<long long>(aviso.size()));
    return 0;
}
