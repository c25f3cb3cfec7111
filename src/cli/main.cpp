#include "cli/ComandoEtiquetas.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    // Text, pictures and PDF pages need the graphics module, never a screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The toolkit's own notices (a missing runtime folder, fonts) would break the one-line report.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QGuiApplication aplicacao(argc, argv);
    QTextStream saida(stdout);
    QTextStream erros(stderr);
    ComandoEtiquetas comando(saida, erros);
    return comando.executar(QCoreApplication::arguments());
}
