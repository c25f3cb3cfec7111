// Runs the first contact with a database server as the program makes it, for a test that needs the
// system's resolver set otherwise than the machine's: prints "ok" or the error's text, then the
// milliseconds it took. Arguments: the connection string and the timeout in seconds.

#include "data/ContatoServidor.h"
#include "data/FbError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argumentos = app.arguments();
    if (argumentos.size() != 3)
        return 2;
    QTextStream saida(stdout);
    QElapsedTimer relogio;
    relogio.start();
    try {
        ContatoServidor::conferir(argumentos[1], argumentos[2].toInt());
        saida << "ok\n";
    } catch (const FbError& e) {
        saida << e.message() << '\n';
    }
    saida << relogio.elapsed() << Qt::endl;
    return 0;
}
