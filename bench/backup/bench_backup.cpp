// Backup and restore of a database through the services manager (embedded engine), timed.
//
//   bench_backup backup <database> <backup file>
//   bench_backup restore <backup file> <database>

#include "data/CopiaSeguranca.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "uso: bench_backup backup <banco> <arquivo> | restore <arquivo> <banco>\n");
        return 2;
    }
    FbConnectionSettings servicos;
    servicos.libraryFile = QStringLiteral("libfbclient.so.2");
    servicos.embedded = true;
    const QByteArray acao = argv[1];
    QElapsedTimer t;
    t.start();
    if (acao == "backup")
        CopiaSeguranca::fazerBackup(servicos, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    else
        CopiaSeguranca::restaurar(servicos, QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[2]));
    std::printf("%s %.0f ms\n", acao.constData(), t.nsecsElapsed() / 1e6);
    return 0;
}
