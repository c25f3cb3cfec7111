// The window's "Gerar Etiqueta" for one record through a slow network: the generation's code as the
// window runs it on its open connection (the barcode numbers, the layout with the record's pictures, the
// job and the preview's first page), timed from the click to the page drawn, with the round trips it
// took. The connection goes through a relay of its own (../../tests/fixtures/ReleRede) that holds each
// direction back by the delay. The record gets one label of each of the 53 sizes.
//
//   bench_rede_janela <server host/port> <database path on the server> <REF> [delay ms = 25]
//
// SYSDBA's password comes in the environment, ROTULIM_TEST_FB_PASSWORD (as the tests get it): never on the
// command line, which any user of the machine can read.

#include "data/FbConnection.h"
#include "data/Tamanhos.h"
#include "fixtures/ReleRede.h"
#include "labels/EmissorCodigoBarras.h"
#include "labels/GeradorEtiquetas.h"
#include "layouts/DespachoEtiquetas.h"
#include "layouts/LoteEtiquetas.h"
#include "layouts/engine/TrabalhoEtiquetas.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString senha = qEnvironmentVariable("ROTULIM_TEST_FB_PASSWORD");
    if (argc < 4 || senha.isEmpty()) {
        std::fprintf(stderr, "uso: ROTULIM_TEST_FB_PASSWORD=<senha do SYSDBA> bench_rede_janela "
                             "<servidor/porta> <banco> <REF> [atraso ms]\n");
        return 2;
    }
    InicializarTamanhos();
    const QString servidor = QString::fromLocal8Bit(argv[1]);
    ReleRede rele(servidor.section(QLatin1Char('/'), 0, 0).toStdString(),
                  servidor.section(QLatin1Char('/'), 1).toInt(),
                  std::chrono::milliseconds(argc > 4 ? std::atoi(argv[4]) : 25));
    FbConnectionSettings s;
    s.libraryFile = QStringLiteral("libfbclient.so.2");
    s.database = QStringLiteral("127.0.0.1/%1:%2").arg(rele.porta()).arg(QString::fromLocal8Bit(argv[2]));
    s.user = QStringLiteral("SYSDBA");
    s.password = senha;
    s.embedded = false;
    FbConnection fb;
    fb.open(s);

    // What the window holds with the record open: its row, its pictures and the configuration's logo.
    QVariantMap colunas;
    {
        FbResultSet rs = fb.query(QStringLiteral("SELECT * FROM ETQ WHERE TRIM(REF) = ?"),
                                  {QString::fromLocal8Bit(argv[3])});
        if (!rs.next()) {
            std::fprintf(stderr, "registro não encontrado\n");
            return 1;
        }
        for (int c = 0; c < rs.columnCount(); ++c)
            if (!rs.isBlob(c))
                colunas.insert(rs.columnName(c), rs.value(c));
    }
    const QImage logo = LoteEtiquetas::logoDaConfiguracao(fb);
    const ImagensJanela imagens = LoteEtiquetas::imagensDoRegistro(fb, colunas, logo);
    const RegistroEtiqueta registro = RegistroEtiqueta::deColunas(colunas);
    const QString tipo = GeradorEtiquetas::tipoLimpo(colunas.value(QStringLiteral("TIPO_ETQ")).toString());
    GeradorEtiquetas::TextosQuantidade quantidades;
    for (auto& q : quantidades)
        q = QStringLiteral("1");
    DespachoEtiquetas despacho([&imagens] { return imagens; });

    // The click.
    const std::uint64_t antes = rele.totais().idasEVoltas;
    QElapsedTimer relogio;
    relogio.start();
    EmissorCodigoBarras emissor(fb);
    const LinhasImpressao linhas = GeradorEtiquetas::expandir(registro, tipo, quantidades, &emissor);
    const DespachoEtiquetas::Resultado r = despacho.preparar(tipo);
    if (r.acao != DespachoEtiquetas::Resultado::Acao::Preview) {
        std::fprintf(stderr, "o tipo %s não abre a visualização\n", qPrintable(tipo));
        return 1;
    }
    const TrabalhoEtiquetas trabalho(*r.layout, linhas, QDate::currentDate(), tipo);
    QImage pagina(600, 400, QImage::Format_RGB32);
    pagina.fill(Qt::white);
    QPainter p(&pagina);
    trabalho.desenharPagina(p, 0);
    p.end();
    const qint64 ms = relogio.elapsed();
    const std::uint64_t idasEVoltas = rele.totais().idasEVoltas - antes;
    std::printf("clique_ms=%lld idas_e_voltas=%llu etiquetas=%lld numerosEmitidos=%d\n", (long long)ms,
                (unsigned long long)idasEVoltas, (long long)linhas.size(), emissor.emitidos());
    fb.close();
    return 0;
}
