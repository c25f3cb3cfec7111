// Search benchmark: a database of 100,000 label records (a picture on one in ten), and the time from
// "Pesquisar" to the first rows the list shows, for an empty text and for a colour search; then the
// peak memory after scrolling through every row, to show it follows the rows read, not the table.
//
//   bench_search <database file>     (made on first use)

#include "data/CriadorBanco.h"
#include "data/FbConnection.h"
#include "data/ModeloEtiquetas.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Used both as the number of rows inserted and as the generator's value, so new IDs continue after
// the last inserted one.
constexpr int kRegistros = 100000;

// Peak resident memory of this process (kilobytes on Linux); being a peak it never goes down, so
// later readings show the highest so far.
long picoKb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

// One EXECUTE BLOCK inserts every row in a single statement. Colours cycle by MOD 5: I=0 gives
// 'Azul Marinho', I=3 'azul claro', so two in five contain "azul" in differing case. The picture
// goes only where MOD(I,10)=0, which is 10,000 rows.
void criar(const FbConnectionSettings& s)
{
    CriadorBanco::criar(s, CriadorBanco::Esquema::Atual, QStringLiteral("UTF8"), CriadorBanco::Gravacao::Rascunho);
    FbConnection fb;
    fb.open(s);
    const QByteArray foto(40 * 1024, 'F');
    fb.execute(QStringLiteral(
                   "EXECUTE BLOCK (FOTO BLOB = ?) AS DECLARE I INTEGER = 0; BEGIN "
                   "WHILE (I < %1) DO BEGIN "
                   "INSERT INTO ETQ (ID, REF, COR, MODELO, TIPO_ETQ, LOGO, IMAGEM, Q38, QTDP, PRECO) VALUES ("
                   ":I + 1, 'R' || LPAD(:I, 6, '0'), "
                   "CASE MOD(:I, 5) WHEN 0 THEN 'Azul Marinho' WHEN 1 THEN 'Preto' WHEN 2 THEN 'Marrom Café' "
                   "WHEN 3 THEN 'azul claro' ELSE 'Branco' END, "
                   "'Modelo ' || MOD(:I * 7919, 100000), '60 x 30 - Com Código Barras', 'S', "
                   "CASE WHEN MOD(:I, 10) = 0 THEN :FOTO ELSE NULL END, MOD(:I, 4), MOD(:I, 3), 199.9); "
                   "I = I + 1; END END")
                   .arg(kRegistros),
               {foto});
    // IDs were I + 1, up to 100,000; the generator set to that value makes the next ID handed out
    // follow them.
    fb.execute(QStringLiteral("SET GENERATOR GEN_ETQ TO %1").arg(kRegistros));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "uso: bench_search <arquivo do banco>\n");
        return 2;
    }
    FbConnectionSettings s;
    s.libraryFile = QStringLiteral("libfbclient.so.2");
    s.database = QString::fromLocal8Bit(argv[1]);
    s.embedded = true;
    // The database is built only when the file is missing; later runs reuse it.
    if (!QFile::exists(s.database)) {
        QElapsedTimer t;
        t.start();
        criar(s);
        std::printf("database made in %.1f s\n", t.elapsed() / 1000.0);
    }
    FbConnection fb;
    fb.open(s);
    ModeloEtiquetas modelo(fb);
    // The empty list is opened before the baseline, so the first reading includes the open
    // connection and model.
    modelo.abrirVazio();
    const long base = picoKb();

    struct Caso
    {
        const char* nome;
        QString campo;
        QString texto;
    };
    const Caso casos[] = {{"empty text", QStringLiteral("Referência"), QString()},
                          {"Cor azul", QStringLiteral("Cor"), QStringLiteral("azul")}};
    for (const Caso& c : casos) {
        double melhor = 1e9;
        double soma = 0;
        constexpr int kVezes = 5;
        // Five runs per case; the best and the mean are printed, and rowCount is what the model
        // holds after the last run, not the table size.
        for (int i = 0; i < kVezes; ++i) {
            QElapsedTimer t;
            t.start();
            modelo.pesquisar(c.campo, c.texto);
            const double ms = t.nsecsElapsed() / 1e6;
            melhor = std::min(melhor, ms);
            soma += ms;
        }
        std::printf("%-12s first %d rows: best %.1f ms, mean %.1f ms\n", c.nome, modelo.rowCount(), melhor,
                    soma / kVezes);
    }
    const long antesDeRolar = picoKb();
    QElapsedTimer t;
    t.start();
    // Fetching until canFetchMore is false reads every row of the last search, the colour case.
    while (modelo.canFetchMore())
        modelo.fetchMore();
    std::printf("scrolled through all %d rows of the colour search in %.0f ms\n", modelo.rowCount(),
                t.nsecsElapsed() / 1e6);
    std::printf("peak memory: %ld kB after opening, %ld kB after the first rows, %ld kB after every row\n", base,
                antesDeRolar, picoKb());
    return 0;
}
