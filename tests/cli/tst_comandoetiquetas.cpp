/*
 * Runs the rotulim-etiquetas command as a separate process against an embedded test database and
 * private settings and shop-model folders. Each test checks the exit code, the one-line messages,
 * the files written and the barcode numbers issued. init creates a fresh database with five ETQ
 * records before every test, and cleanup discards it and empties the output folder, so tests share
 * no rows or files. executar closes the test's own connection while the command runs and reopens
 * it afterwards; tests that start the print spooler close it around that start as well. Issued
 * numbers are read from COD_BARRAS and, for page layouts, decoded from rendered pages.
 */
#include "ConfiguracaoTeste.h"
#include "data/AtualizadorBanco.h"
#include "data/FbConnection.h"
#include "data/Tamanhos.h"
#include "fixtures/BancoTeste.h"
#include "fixtures/ConteudoBanco.h"
#include "fixtures/Decodificador.h"
#include "fixtures/ModelosLoja.h"
#include "fixtures/ServidorCups.h"
#include "fixtures/ServidorTeste.h"
#include "labels/EmissorCodigoBarras.h"
#include "labels/GeradorEtiquetas.h"
#include "layouts/DecodificadorImagem.h"
#include "printing/CalibracaoImpressoras.h"
#include "zebra/ImprimirEtiquetasZebra.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cups/cups.h>
#include <unistd.h>

namespace {

// Records 1, 2, 3 and 5 use the page type, record 4 (Z1) uses the Zebra type, and kTipoLoja names
// the shop model that some tests write as a JSON file.
const QString kTipoPaginas = QStringLiteral("60 x 30 - Com Código Barras");
const QString kTipoZebra = QStringLiteral("60 x 30 - Com Código Barras - ZEBRA");
const QString kTipoLoja = QStringLiteral("Loja 40 x 25");

// Only the exit code and the two captured streams of one run, as executar returns them.
struct Execucao
{
    // executar sets -1 when the process did not exit normally, so a crash never matches any
    // expected code from 0 to 5.
    int codigo = -1;
    QByteArray saida;
    QByteArray erros;
};

// A file that cannot be opened reads as empty, so a missing output compares unequal to any
// expected content.
QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a failed run must find as it was: the database's rows (SQL run first) and the files.
struct Preparo
{
    bool semBanco = false; // the settings name a database that does not exist
    QString sql;           // run on the test database first
    // Plain files get the six bytes "antigo", which saidaEmPastaNova reads back to check that a
    // user's file was left alone.
    QStringList criar;     // files made first under the output folder ("pasta/" makes a folder)
};

// Every file and folder under pasta, with its size.
QStringList conteudo(const QString& pasta)
{
    // Hidden and system entries are listed too, so any stray file a failed run leaves behind shows
    // up. Folders get -1 as their size and files their byte count, so a file that was rewritten
    // with another length also changes the list.
    QStringList itens;
    QDirIterator it(pasta, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f = it.nextFileInfo();
        itens << QStringLiteral("%1 %2").arg(f.filePath()).arg(f.isDir() ? -1 : f.size());
    }
    // Sorted so that the comparison does not depend on the iterator's order.
    itens.sort();
    return itens;
}

} // namespace

// Registers Preparo with the meta-type system so it can be a column of erros_data.
Q_DECLARE_METATYPE(Preparo)

class TstComandoEtiquetas : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;
    // Settings folder whose ini points the command at the test database; executar hands its base
    // to the command as XDG_CONFIG_HOME.
    std::unique_ptr<ConfiguracaoTeste> m_configuracao;
    std::unique_ptr<ModelosLoja>
        m_loja; // the shop's models the command finds (none unless a test writes some)
    // The test's own connection. It must be closed whenever the command or the spooler starts, and
    // reopened afterwards.
    FbConnection m_fb;
    // Output folder of every test. cleanup empties it and makes it again, so its path stays the
    // same across tests.
    QTemporaryDir m_saida;

    // programa is the command by default. zplGrandeSemOTrabalhoNaMemoria passes /usr/bin/time
    // instead and puts the command among the arguments.
    Execucao executar(const QStringList& argumentos,
                      const QString& programa = QStringLiteral(ROTULIM_ETIQUETAS))
    {
        // The embedded engine lets one process at a time have the database.
        m_fb.close();
        QProcess processo;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // The two XDG variables point the command at this test's settings and shop models rather
        // than the user's.
        ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), m_configuracao->base());
        ambiente.insert(QStringLiteral("XDG_DATA_HOME"), m_loja->base());
        processo.setProcessEnvironment(ambiente);
        processo.start(programa, argumentos);
        // No timeout: a run that hangs blocks the test until QTest's own limit.
        processo.waitForFinished(-1);
        // Reopened before returning, so callers can query issued numbers right away.
        m_fb.open(m_banco->settings());
        return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
                processo.readAllStandardOutput(), processo.readAllStandardError()};
    }
    QString caminho(const QString& nome) const { return m_saida.filePath(nome); }

    // The rows the window makes of a record with these quantities (numbers already issued are found
    // again, new ones issued).
    LinhasImpressao linhasDaJanela(const QString& ref, const QString& cor, const QString& tipo,
                                   const QMap<QString, QString>& quantidades)
    {
        // The model is fixed to "Sandália", as in the rows init inserts. Sizes absent from
        // quantidades get empty text.
        RegistroEtiqueta registro;
        registro.REF = ref;
        registro.COR = cor;
        registro.MODELO = QStringLiteral("Sandália");
        GeradorEtiquetas::TextosQuantidade textos;
        for (size_t i = 0; i < Tamanhos.size(); ++i)
            textos[i] = quantidades.value(Tamanhos[i].rotulo);
        // The emitter works on the test's connection, so the window's path either finds the
        // numbers the command stored or issues new ones in the same database.
        EmissorCodigoBarras emissor(m_fb);
        return GeradorEtiquetas::expandir(registro, tipo, textos, &emissor);
    }
    // The numbers issued so far, the base of the next one and the generator of their rows; empty when
    // they cannot be read.
    QStringList contador()
    {
        try {
            // Three values: how many numbers exist, the base stored in TBLCONFIG, and the
            // generator read with GEN_ID(..., 0), which returns its value without advancing it.
            FbResultSet rs = m_fb.query(QStringLiteral(
                "SELECT (SELECT COUNT(*) FROM COD_BARRAS), C.COD_BARRAS, GEN_ID(GEN_CODBARRAS, 0) "
                "FROM TBLCONFIG C WHERE C.ID = 1"));
            rs.next();
            return {rs.value(0).toString(), rs.value(1).toString(), rs.value(2).toString()};
        } catch (const std::exception&) {
            // Empty when the tables are gone, as after errosDoBanco drops COD_BARRAS, so the
            // before and after values are still equal.
            return {};
        }
    }
    void preparar(const Preparo& preparo)
    {
        // Points the ini at a file inside the output folder that is never created, so the command
        // cannot find its database.
        if (preparo.semBanco)
            m_configuracao->escreverIni(m_saida.filePath(QStringLiteral("nao-existe.fdb")));
        if (!preparo.sql.isEmpty())
            m_fb.execute(preparo.sql);
        for (const QString& c : preparo.criar) {
            // An entry ending in "/" only makes the folder; other entries first get their parent
            // folders made.
            if (c.endsWith(QLatin1Char('/'))) {
                QVERIFY(QDir().mkpath(caminho(c)));
                continue;
            }
            QVERIFY(QDir().mkpath(QFileInfo(caminho(c)).absolutePath()));
            QFile f(caminho(c));
            // write must report all 6 bytes of "antigo" for the file to count as made.
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("antigo") == 6);
        }
    }
    // A refused run: its exit code, one line beginning with mensagem (the whole line when inteira), no
    // file touched, no number issued.
    void conferirRecusa(const QStringList& argumentos, int codigo, const QString& mensagem, bool inteira)
    {
        // Snapshots of the files and the counter taken before the run; both must be unchanged
        // after a refusal.
        const QStringList antes = conteudo(m_saida.path());
        const auto contadorAntes = contador();
        const Execucao e = executar(argumentos);
        QVERIFY2(e.codigo == codigo, e.erros.constData());
        // A refusal prints nothing on stdout, so a JSON summary or partial output fails here.
        QVERIFY(e.saida.isEmpty());
        // Exactly one newline on stderr means exactly one line.
        QCOMPARE(e.erros.count('\n'), 1);
        QVERIFY(e.erros.startsWith("rotulim-etiquetas: "));
        const QString linha = QString::fromUtf8(e.erros).trimmed();
        // With inteira the whole line must match; otherwise only its start is compared, because
        // some messages end with text from the database engine.
        if (inteira)
            QCOMPARE(linha, QStringLiteral("rotulim-etiquetas: ") + mensagem);
        else
            QVERIFY2(linha.startsWith(QStringLiteral("rotulim-etiquetas: ") + mensagem), e.erros.constData());
        QCOMPARE(conteudo(m_saida.path()), antes);
        QCOMPARE(contador(), contadorAntes);
    }
    QVector<QString> numerosEmitidos(const QString& ref)
    {
        QVector<QString> numeros;
        // Ordered by ID, which is the order of issue, so the first element is the first size
        // issued.
        FbResultSet rs =
            m_fb.query(QStringLiteral("SELECT COD_BARRAS FROM COD_BARRAS WHERE REF = ? ORDER BY ID"), {ref});
        while (rs.next())
            numeros << rs.value(0).toString().trimmed();
        return numeros;
    }

private Q_SLOTS:
    // The size table is filled once, before any test reads Tamanhos or builds quantities from it.
    void initTestCase() { InicializarTamanhos(); }
    void init()
    {
        // A new embedded database for each test, so numbers issued by one test never reach
        // another.
        m_banco = BancoTeste::embutido();
        m_configuracao = std::make_unique<ConfiguracaoTeste>();
        m_loja = std::make_unique<ModelosLoja>();
        m_configuracao->escreverIni(m_banco->arquivo());
        // Empty user and password are written to the settings.
        m_configuracao->escreverCredenciais(QString(), QString());
        m_fb.open(m_banco->settings());
        // Parameters bind in column order: ID, REF, COR, MODELO, TIPO_ETQ, Q38, QTDP, Q40, with
        // LOGO fixed to 'N'.
        const QString insert = QStringLiteral("INSERT INTO ETQ (ID, REF, COR, MODELO, TIPO_ETQ, LOGO, Q38, "
                                              "QTDP, Q40) VALUES (?, ?, ?, ?, ?, 'N', ?, ?, ?)");
        // A1 Preto: Q38 = 2 and QTDP = 1 give three labels of two sizes, so two numbers are
        // issued.
        m_fb.execute(insert, {1, QStringLiteral("A1"), QStringLiteral("Preto"), QStringLiteral("Sandália"),
                              kTipoPaginas, 2, 1, QVariant()});
        // B2 has two colours, so B2 without --cor is ambiguous, and each colour has one label.
        m_fb.execute(insert, {2, QStringLiteral("B2"), QStringLiteral("Azul"), QStringLiteral("Sandália"),
                              kTipoPaginas, 1, QVariant(), QVariant()});
        m_fb.execute(insert, {3, QStringLiteral("B2"), QStringLiteral("Verde"), QStringLiteral("Sandália"),
                              kTipoPaginas, 1, QVariant(), QVariant()});
        // Z1 is the only Zebra record: three labels in size 40.
        m_fb.execute(insert, {4, QStringLiteral("Z1"), QStringLiteral("Preto"), QStringLiteral("Sandália"),
                              kTipoZebra, QVariant(), QVariant(), 3});
        // C3 has no quantity at all and exists for the "nothing to generate" refusals.
        m_fb.execute(insert, {5, QStringLiteral("C3"), QStringLiteral("Preto"), QStringLiteral("Sandália"),
                              kTipoPaginas, QVariant(), QVariant(), QVariant()});
        // Zebra jobs need the configuration logo. Tests set it to NULL or drop its column to see
        // the command fail.
        m_fb.execute(QStringLiteral("UPDATE TBLCONFIG SET LOGO = ? WHERE ID = 1"), {ConteudoBanco::foto(1)});
    }
    void cleanup()
    {
        // The connection closes before the database object is destroyed, so the database file is
        // not still held open.
        m_fb.close();
        m_configuracao.reset();
        m_loja.reset();
        m_banco.reset();
        // Removed and made again, so m_saida keeps pointing at an existing empty folder for the
        // next test.
        QDir(m_saida.path()).removeRecursively();
        QDir().mkpath(m_saida.path());
    }

    void informacoes_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("trecho");
        // trecho only has to appear somewhere on stdout.
        QTest::newRow("ajuda") << QStringList{QStringLiteral("--help")}
                               << QStringLiteral("Uso: rotulim-etiquetas --ref REF");
        QTest::newRow("versão") << QStringList{QStringLiteral("--version")}
                                << QStringLiteral("rotulim-etiquetas ");
        // Types are listed one per line, so the Zebra type must be followed by a newline.
        QTest::newRow("tipos") << QStringList{QStringLiteral("--listar-tipos")}
                               << kTipoZebra + QLatin1Char('\n');
    }
    // The single size as people type it: its label, its caption, with or without the accent, any case.
    void tamanhoUnicoComoSeDigita_data()
    {
        QTest::addColumn<QString>("nome");
        // Covers the size's label, its caption with and without the accent, lower case and upper
        // case.
        for (const char* nome : {"U", "Único", "Unico", "unico", "ÚNICO"})
            QTest::newRow(nome) << QString::fromUtf8(nome);
    }
    void tamanhoUnicoComoSeDigita()
    {
        QFETCH(QString, nome);
        // A1 with two labels of the single size only: whichever spelling is typed must reach the
        // same size.
        const Execucao e = executar({QStringLiteral("--ref"), QStringLiteral("A1"), QStringLiteral("--quantidades"),
                                     nome + QStringLiteral("=2"), QStringLiteral("--pdf"),
                                     caminho(QStringLiteral("u.pdf")), QStringLiteral("--json")});
        QCOMPARE(e.codigo, 0);
        // The comma after 2 keeps counts such as 20 or 200 from matching.
        QVERIFY2(e.saida.contains("\"etiquetas\":2,"), e.saida.constData());
    }

    void informacoes()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, trecho);
        const Execucao e = executar(argumentos);
        QCOMPARE(e.codigo, 0);
        // Compared as text after decoding, since the type names contain accented letters.
        QVERIFY2(QString::fromUtf8(e.saida).contains(trecho), e.saida.constData());
        QVERIFY(e.erros.isEmpty());
    }

    // Every failure: one line, its own exit code, nothing written, nothing issued.
    void erros_data()
    {
        // Exit codes seen in the rows: 2 for arguments, 3 for records and quantities, 4 for the
        // database, 5 for output and printing.
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<Preparo>("preparo");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensagem");
        const QString pdf = caminho(QStringLiteral("e.pdf"));
        const QString zpl = caminho(QStringLiteral("e.zpl"));
        QTest::newRow("sem saída") << QStringList{"--ref", "A1"} << Preparo{} << 2
                                   << QStringLiteral("Escolha uma saída: --pdf, --png, --zpl ou --imprimir.");
        // Two outputs are refused as an output choice even when both name the same file.
        QTest::newRow("duas saídas") << QStringList{"--ref", "A1", "--pdf", pdf, "--zpl", pdf} << Preparo{}
                                     << 2
                                     << QStringLiteral(
                                            "Escolha uma saída: --pdf, --png, --zpl ou --imprimir.");
        QTest::newRow("opção desconhecida") << QStringList{"--ref", "A1", "--pfd", pdf} << Preparo{} << 2
                                            << QStringLiteral("Opção desconhecida: pfd (veja --help).");
        QTest::newRow("sem referência") << QStringList{"--pdf", pdf} << Preparo{} << 2
                                        << QStringLiteral("Informe a referência com --ref (veja --help).");
        // One valid size does not save the run: an unknown name anywhere refuses all of it.
        QTest::newRow("tamanho desconhecido")
            << QStringList{"--ref", "A1", "--quantidades", "37=2,XX=1", "--pdf", pdf} << Preparo{} << 2
            << QStringLiteral("Tamanho desconhecido em --quantidades: XX");
        QTest::newRow("quantidades vazio")
            << QStringList{"--ref", "A1", "--quantidades", "", "--pdf", pdf} << Preparo{} << 2
            << QStringLiteral("--quantidades está vazio: informe tamanho=quantidade, como \"37=2,38=1,P=4\".");
        // Only commas and spaces count as empty, the same as an empty string.
        QTest::newRow("quantidades só vírgulas")
            << QStringList{"--ref", "A1", "--quantidades", " , ,", "--pdf", pdf} << Preparo{} << 2
            << QStringLiteral("--quantidades está vazio: informe tamanho=quantidade, como \"37=2,38=1,P=4\".");
        QTest::newRow("dpi sem png") << QStringList{"--ref", "A1", "--dpi", "300", "--pdf", pdf} << Preparo{}
                                     << 2 << QStringLiteral("--dpi vale só com --png.");
        QTest::newRow("zebra em pdf")
            << QStringList{"--ref", "Z1", "--pdf", pdf} << Preparo{} << 2
            << QStringLiteral("O tipo %1 é impresso pela Zebra: use --zpl ou --imprimir.").arg(kTipoZebra);
        // The record's type decides the allowed outputs, in both directions.
        QTest::newRow("páginas em zpl")
            << QStringList{"--ref", "A1", "--zpl", pdf} << Preparo{} << 2
            << QStringLiteral("O tipo %1 não é da Zebra: use --pdf, --png ou --imprimir.").arg(kTipoPaginas);
        QTest::newRow("não encontrada") << QStringList{"--ref", "X9", "--pdf", pdf} << Preparo{} << 3
                                        << QStringLiteral("Referência não encontrada: X9");
        QTest::newRow("cor não encontrada")
            << QStringList{"--ref", "A1", "--cor", "Rosa", "--pdf", pdf} << Preparo{} << 3
            << QStringLiteral("Referência A1 na cor Rosa não encontrada.");
        // Both colours are named in the message, so the user can repeat the command with --cor.
        QTest::newRow("ambígua")
            << QStringList{"--ref", "B2", "--pdf", pdf} << Preparo{} << 3
            << QStringLiteral(
                   "A referência B2 tem mais de um registro; escolha a cor com --cor: Azul, Verde");
        // 38=0 replaces the stored quantities and leaves nothing to print.
        QTest::newRow("nada a gerar")
            << QStringList{"--ref", "A1", "--quantidades", "38=0", "--pdf", pdf} << Preparo{} << 3
            << QStringLiteral("Nada encontrado para gerar etiqueta: sem quantidade em A1 Preto.");
        // A1 alone would print, but C3 has no quantity, so the whole job is refused and no A1
        // number is issued.
        QTest::newRow("uma das referências sem quantidade")
            << QStringList{"--ref", "A1", "--ref", "C3", "--pdf", pdf} << Preparo{} << 3
            << QStringLiteral("Nada encontrado para gerar etiqueta: sem quantidade em C3 Preto.");
        // The message ends with "Detalhe técnico: ", so erros compares only its start; the
        // engine's text follows it.
        QTest::newRow("sem banco") << QStringList{"--ref", "A1", "--pdf", pdf} << Preparo{true} << 4
                                   << QStringLiteral(
                                          "O banco de dados %1 não foi encontrado. Confira a chave "
                                          "PATH_BASE do arquivo rotulim.ini ou restaure uma cópia de "
                                          "segurança. Detalhe técnico: ")
                                          .arg(caminho(QStringLiteral("nao-existe.fdb")));

        // The output is checked before a number is issued.
        QTest::newRow("pdf em /proc")
            << QStringList{"--ref", "A1", "--pdf", "/proc/etiquetas.pdf"} << Preparo{} << 5
            << QStringLiteral("Não é possível gravar na pasta /proc.");
        // The missing folder under /proc is not created; the refusal comes first.
        QTest::newRow("zpl em pasta nova sob /proc")
            << QStringList{"--ref", "Z1", "--zpl", "/proc/nova/z.zpl"} << Preparo{} << 5
            << QStringLiteral("Não é possível gravar na pasta /proc.");
        // The output folder itself given as the PDF's name.
        QTest::newRow("pdf numa pasta")
            << QStringList{"--ref", "A1", "--pdf", m_saida.path()} << Preparo{} << 5
            << QStringLiteral("%1 é uma pasta: informe o nome do arquivo.").arg(m_saida.path());
        // A path that runs through the existing plain file "arquivo", which preparar creates.
        QTest::newRow("pdf dentro de um arquivo")
            << QStringList{"--ref", "A1", "--pdf", caminho(QStringLiteral("arquivo/e.pdf"))}
            << Preparo{false, {}, {QStringLiteral("arquivo")}} << 5
            << QStringLiteral("%1 é um arquivo, não uma pasta.").arg(caminho(QStringLiteral("arquivo")));
        QTest::newRow("png num arquivo")
            << QStringList{"--ref", "A1", "--png", caminho(QStringLiteral("arquivo"))}
            << Preparo{false, {}, {QStringLiteral("arquivo")}} << 5
            << QStringLiteral("%1 é um arquivo, não uma pasta.").arg(caminho(QStringLiteral("arquivo")));
        // Pages numbered 0003 and 0011 belong to another job. The message gives their count, 2,
        // and names the first page found.
        QTest::newRow("png sobre páginas de outro trabalho")
            << QStringList{"--ref", "A1", "--png", caminho(QStringLiteral("paginas"))}
            << Preparo{false,
                       {},
                       {QStringLiteral("paginas/pagina-0003.png"), QStringLiteral("paginas/pagina-0011.png")}}
            << 5
            << QStringLiteral(
                   "A pasta %1 já tem 2 páginas (pagina-0003.png ...) de outro trabalho: esvazie a "
                   "pasta ou escolha outra.")
                   .arg(caminho(QStringLiteral("paginas")));
        // Preparo sets the stored logo to NULL. A Zebra job cannot be built then, and the command
        // exits with the output code 5.
        QTest::newRow("zebra sem logo")
            << QStringList{"--ref", "Z1", "--zpl", zpl}
            << Preparo{false, QStringLiteral("UPDATE TBLCONFIG SET LOGO = NULL WHERE ID = 1"), {}} << 5
            << QStringLiteral("Logo não carregada. Configure o LOGO na tabela de configuração.");

        // Quantities within the editors' bound, and a large job only when confirmed.
        QTest::newRow("quantidade acima de 99.999")
            << QStringList{"--ref", "A1", "--quantidades", "37=100000", "--pdf", pdf} << Preparo{} << 2
            << QStringLiteral("Quantidade acima de 99.999 em --quantidades: 37=100000");
        // Both quantities are at the int maximum. The message names the first one, 37, and the
        // exit is the argument code 2, not the confirmation asked for large jobs.
        QTest::newRow("quantidades no maior int")
            << QStringList{"--ref", "A1", "--quantidades", "37=2147483647,38=2147483647", "--pdf", pdf}
            << Preparo{} << 2 << QStringLiteral("Quantidade acima de 99.999 em --quantidades: 37=2147483647");
        // A stored quantity above the bound is a record problem (exit 3). It is written with dot
        // thousands separators: 100.000.
        QTest::newRow("quantidade guardada acima de 99.999")
            << QStringList{"--ref", "A1", "--pdf", pdf}
            << Preparo{false, QStringLiteral("UPDATE ETQ SET Q38 = 100000 WHERE ID = 1"), {}} << 3
            << QStringLiteral(
                   "A referência A1 tem 100.000 etiquetas no tamanho 38: o máximo por tamanho é 99.999.");
        // 5001 + 5000 = 10001 labels, one more than allowed without --sim.
        QTest::newRow("mais de 10.000 sem --sim")
            << QStringList{"--ref", "A1", "--quantidades", "37=5001,38=5000", "--pdf", pdf} << Preparo{} << 2
            << QStringLiteral("Gerar 10.001 etiquetas? Confirme com --sim.");
        // --quantidades applies to each record: 5001 for A1 Preto and 5001 for B2 Azul give
        // 10.002.
        QTest::newRow("mais de 10.000 somando as referências")
            << QStringList{"--ref", "A1",   "--ref",         "B2",      "--cor", "Preto",
                           "--cor", "Azul", "--quantidades", "37=5001", "--pdf", pdf}
            << Preparo{} << 2 << QStringLiteral("Gerar 10.002 etiquetas? Confirme com --sim.");
    }
    void erros()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(Preparo, preparo);
        QFETCH(int, codigo);
        QFETCH(QString, mensagem);
        preparar(preparo);
        // A database's error ends with the engine's own text, in its language.
        conferirRecusa(argumentos, codigo, mensagem, !mensagem.endsWith(QStringLiteral("Detalhe técnico: ")));
        // No row asks for a number, but A1 is checked on every row because A1 is the reference
        // most rows use.
        QVERIFY(numerosEmitidos(QStringLiteral("A1")).isEmpty());
    }

    // A database that fails under the command: one Portuguese line, exit 4, never an abort.
    void errosDoBanco_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("argumentos");
        // The %1 placeholder is filled with the database file's path in errosDoBanco.
        QTest::addColumn<QString>("mensagem"); // %1: the database
        const QString pdf = caminho(QStringLiteral("e.pdf"));
        // Without COD_BARRAS the database is reported as not belonging to the system.
        QTest::newRow("sem a tabela dos números")
            << QStringLiteral("DROP TABLE COD_BARRAS") << QStringList{"--ref", "A1", "--pdf", pdf}
            << QStringLiteral(
                   "O banco de dados %1 não tem as tabelas do Rotulim: não é um banco deste sistema ou "
                   "está incompleto. Confira a chave PATH_BASE do arquivo rotulim.ini ou restaure "
                   "uma cópia de segurança. Detalhe técnico: ");
        // A missing logo column only matters for a type that shows the logo, and then it is a
        // generic database error.
        QTest::newRow("sem a coluna do logo, tipo da Zebra")
            << QStringLiteral("ALTER TABLE TBLCONFIG DROP LOGO")
            << QStringList{"--ref", "Z1", "--zpl", caminho(QStringLiteral("e.zpl"))}
            << QStringLiteral("Erro no banco de dados %1. Detalhe técnico: ");
    }
    void errosDoBanco()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, argumentos);
        QFETCH(QString, mensagem);
        // The schema is changed on the test's connection before executar closes it for the run.
        m_fb.execute(sql);
        conferirRecusa(argumentos, 4, mensagem.arg(m_banco->arquivo()), false);
    }

    // The logo of the configuration is read only for labels that show it (over a network every read
    // is a wait): without its column, a type without the logo still prints, one with it does not.
    void logoLidoSoQuandoMostrado()
    {
        m_fb.execute(QStringLiteral("ALTER TABLE TBLCONFIG DROP LOGO"));
        const QStringList argumentos{"--ref", "A1", "--pdf", caminho(QStringLiteral("l.pdf"))};
        // A1's page type shows no logo, so the run succeeds even without the column.
        const Execucao semLogo = executar(argumentos);
        QVERIFY2(semLogo.codigo == 0, qPrintable(semLogo.erros));
        // Switching record 1 to a type that prints the logo makes the same arguments need the
        // column, so they fail with exit 4.
        m_fb.execute(QStringLiteral("UPDATE ETQ SET TIPO_ETQ = '75 x 35 - Com Código Barras' WHERE ID = 1"));
        const Execucao comLogo = executar(argumentos);
        QCOMPARE(comLogo.codigo, 4);
        QVERIFY2(comLogo.erros.contains("LOGO"), qPrintable(comLogo.erros));
    }

    // The PDF's and the PNG pages' barcodes are the numbers issued for the record, one label per unit,
    // and the window then finds the same numbers for the same reference and sizes.
    void paginasComOsNumerosDaJanela_data()
    {
        QTest::addColumn<bool>("png");
        QTest::newRow("pdf") << false;
        QTest::newRow("png") << true;
    }
    void paginasComOsNumerosDaJanela()
    {
        QFETCH(bool, png);
        // A PNG target is a folder of pages; a PDF target is a single file.
        const QString alvo = caminho(png ? QStringLiteral("paginas") : QStringLiteral("a1.pdf"));
        const Execucao e = executar({"--ref", "A1", png ? "--png" : "--pdf", alvo, "--json"});
        QCOMPARE(e.codigo, 0);
        QVERIFY(e.erros.isEmpty());
        const QJsonObject resumo = QJsonDocument::fromJson(e.saida).object();
        QCOMPARE(resumo.value(QStringLiteral("registros")).toInt(), 1);
        // A1: 2 labels in size 38 plus 1 in P make 3 labels and 2 issued numbers.
        QCOMPARE(resumo.value(QStringLiteral("etiquetas")).toInt(), 3);
        QCOMPARE(resumo.value(QStringLiteral("numerosEmitidos")).toInt(), 2);
        QCOMPARE(resumo.value(QStringLiteral("saida")).toString(), alvo);

        QVector<QImage> paginas;
        if (png) {
            // Sorting by name keeps the decoded numbers in page order.
            for (const QString& f : QDir(alvo).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name))
                paginas << QImage(QDir(alvo).filePath(f));
            // The first page is numbered 0001, with four digits.
            QCOMPARE(QDir(alvo).entryList(QDir::Files).first(), QStringLiteral("pagina-0001.png"));
        } else {
            QProcess pdftoppm;
            // 203 dpi gray without anti-aliasing renders bars as hard-edged dots the decoder can
            // read. Files come out as p-<n>.png next to the PDF.
            pdftoppm.start(QStringLiteral("pdftoppm"), {"-r", "203", "-aa", "no", "-aaVector", "no", "-gray",
                                                        "-png", alvo, caminho(QStringLiteral("p"))});
            QVERIFY(pdftoppm.waitForFinished(-1));
            QCOMPARE(pdftoppm.exitCode(), 0);
            for (const QString& f :
                 QDir(m_saida.path()).entryList({QStringLiteral("p-*.png")}, QDir::Files, QDir::Name))
                paginas << QImage(caminho(f));
        }
        QStringList lidos;
        for (const QImage& p : paginas)
            for (const CodigoLido& c : lerCodigos(p))
                lidos << c.texto;
        const QVector<QString> emitidos = numerosEmitidos(QStringLiteral("A1"));
        QCOMPARE(emitidos.size(), 2);
        // One label a unit: the first number twice for size 38, then the second for P.
        QCOMPARE(lidos, (QStringList{emitidos[0], emitidos[0], emitidos[1]})); // 38 twice, then P

        // The window is given the same quantities and must find the command's numbers instead of
        // issuing new ones; janela[1] is the second size-38 row.
        const LinhasImpressao janela = linhasDaJanela(QStringLiteral("A1"), QStringLiteral("Preto"),
                                                      kTipoPaginas, {{"38", "2"}, {"P", "1"}});
        QCOMPARE(janela[0].COD_BARRAS, emitidos[0]);
        QCOMPARE(janela[2].COD_BARRAS, emitidos[1]);
        // The count is still 2, which proves the window issued nothing.
        QCOMPARE(numerosEmitidos(QStringLiteral("A1")).size(), 2);
    }

    // A shop's model is listed after the program's types and prints its own page: 40 x 25 mm, the EAN-13
    // of each label the number issued for its size.
    void modeloDaLoja()
    {
        // ModelosLoja starts empty in every test; this writes the model that makes kTipoLoja
        // exist.
        m_loja->escrever(QStringLiteral("loja.json"), ModelosLoja::modelo(kTipoLoja));
        m_fb.execute(QStringLiteral("INSERT INTO ETQ (ID, REF, COR, MODELO, TIPO_ETQ, LOGO, Q38, Q40) "
                                    "VALUES (6, 'L1', 'Azul', 'Bota', ?, 'N', 2, 1)"),
                     {kTipoLoja});
        const Execucao lista = executar({"--listar-tipos"});
        QCOMPARE(lista.codigo, 0);
        QVERIFY(lista.erros.isEmpty());
        const QStringList tipos = QString::fromUtf8(lista.saida).split(u'\n', Qt::SkipEmptyParts);
        // 30 lines: the program's own types followed by the shop's one, which must come last.
        QCOMPARE(tipos.size(), 30);
        QCOMPARE(tipos.last(), kTipoLoja);

        const QString pdf = caminho(QStringLiteral("loja.pdf"));
        const Execucao e = executar({"--ref", "L1", "--pdf", pdf});
        QVERIFY2(e.codigo == 0, e.erros.constData());
        QVERIFY(e.erros.isEmpty());
        QProcess pdftoppm;
        pdftoppm.start(QStringLiteral("pdftoppm"), {"-r", "203", "-aa", "no", "-aaVector", "no", "-gray",
                                                    "-png", pdf, caminho(QStringLiteral("l"))});
        QVERIFY(pdftoppm.waitForFinished(-1));
        QCOMPARE(pdftoppm.exitCode(), 0);
        QStringList lidos;
        for (const QString& f :
             QDir(m_saida.path()).entryList({QStringLiteral("l-*.png")}, QDir::Files, QDir::Name)) {
            const QImage pagina(caminho(f));
            // 40 x 25 mm at 203 dpi (320 x 200 dots, the page's size in whole points rounded).
            QVERIFY2(qAbs(pagina.width() - 320) <= 1 && qAbs(pagina.height() - 200) <= 1,
                     qPrintable(QStringLiteral("%1 x %2").arg(pagina.width()).arg(pagina.height())));
            for (const CodigoLido& c : lerCodigos(pagina)) {
                // "]E0" is the symbology identifier of EAN-13.
                QCOMPARE(c.simbologia, QStringLiteral("]E0"));
                lidos << c.texto;
            }
        }
        const QVector<QString> emitidos = numerosEmitidos(QStringLiteral("L1"));
        QCOMPARE(emitidos.size(), 2);
        // Q38 = 2 and Q40 = 1: the first number twice, then the second.
        QCOMPARE(lidos, (QStringList{emitidos[0], emitidos[0], emitidos[1]}));
    }

    // A record whose model's file was removed: refused with the file to restore, nothing written.
    void modeloRemovido()
    {
        // The record names kTipoLoja, but this test writes no model file, so the type cannot be
        // found.
        m_fb.execute(QStringLiteral("INSERT INTO ETQ (ID, REF, COR, MODELO, TIPO_ETQ, LOGO, Q38) "
                                    "VALUES (6, 'L1', 'Azul', 'Bota', ?, 'N', 2)"),
                     {kTipoLoja});
        // The file name is the type with spaces turned into underscores: "Loja 40 x 25" becomes
        // Loja_40_x_25.json, in the models folder.
        conferirRecusa(
            {"--ref", "L1", "--pdf", caminho(QStringLiteral("loja.pdf"))}, 3,
            QStringLiteral("A referência L1: O modelo de etiqueta \"%1\" não foi encontrado: restaure o "
                           "arquivo Loja_40_x_25.json em %2.")
                .arg(kTipoLoja, m_loja->pasta()),
            true);
    }

    // A model that cannot be used is said on stderr, and the command goes on with the others.
    void modeloRuimAvisado()
    {
        const QString ruim = m_loja->escrever(QStringLiteral("a.json"), "{\n  \"formato\": 1,\n");
        m_loja->escrever(QStringLiteral("b.json"), ModelosLoja::modelo(kTipoLoja));
        const Execucao e = executar({"--listar-tipos"});
        QCOMPARE(e.codigo, 0);
        QVERIFY(QString::fromUtf8(e.saida).endsWith(kTipoLoja + u'\n'));
        // Exactly one warning line, for the broken file only.
        QCOMPARE(e.erros.count('\n'), 1);
        QVERIFY2(
            QString::fromUtf8(e.erros).startsWith(
                QStringLiteral("rotulim-etiquetas: aviso: modelo deixado de fora: %1, linha 3").arg(ruim)),
            e.erros.constData());
    }

    // A database of an older version gets its columns at the command's start, as at the window's, and
    // then its labels, read in the same transaction as its numbers.
    void bancoDeVersaoAnterior()
    {
        // Closed before the database object is replaced, so the old file is not held open.
        m_fb.close();
        m_banco = BancoTeste::embutido(CriadorBanco::Esquema::Antigo);
        m_configuracao->escreverIni(m_banco->arquivo());
        m_fb.open(m_banco->settings());
        m_fb.execute(QStringLiteral("INSERT INTO ETQ (ID, REF, COR, MODELO, TIPO_ETQ, LOGO, Q38) "
                                    "VALUES (1, 'V1', 'Preto', 'Sandália', ?, 'N', 2)"),
                     {kTipoPaginas});
        // Closed again so the command can open the old-schema database, update it and issue
        // numbers.
        m_fb.close();
        const QString pdf = caminho(QStringLiteral("v1.pdf"));
        const Execucao e = executar({"--ref", "V1", "--pdf", pdf});
        QVERIFY2(e.codigo == 0, e.erros.constData());
        QVERIFY(QFileInfo::exists(pdf));
        m_fb.open(m_banco->settings());
        // No update left pending means the command brought the schema up to date.
        QVERIFY(AtualizadorBanco::pendentes(m_fb).isEmpty());
        QCOMPARE(numerosEmitidos(QStringLiteral("V1")).size(), 1);
    }

    // The ZPL file is the job the window sends for the same rows, and --imprimir puts those very bytes
    // on the queue.
    void zebraComoAJanela()
    {
        const QString zpl = caminho(QStringLiteral("z1.zpl"));
        // 40=2 and U=1 make three labels.
        const Execucao e = executar({"--ref", "Z1", "--quantidades", "40=2,U=1", "--zpl", zpl});
        QVERIFY2(e.codigo == 0, e.erros.constData());
        const LinhasImpressao janela = linhasDaJanela(QStringLiteral("Z1"), QStringLiteral("Preto"),
                                                      kTipoZebra, {{"40", "2"}, {"U", "1"}});
        // The expected job is built from the window's rows and the same stored photo, so the file
        // must match byte for byte.
        const QByteArray esperado = MontarTrabalhoZebra(
            janela, CampoLogoZebra(DecodificadorImagem::decodificar(ConteudoBanco::foto(1))), true);
        QCOMPARE(lerArquivo(zpl), esperado);
        // One ^XA for each of the three labels.
        QCOMPARE(esperado.count("^XA"), 3);

        // The spooler starts with the database closed: it would keep the engine's files open otherwise.
        m_fb.close();
        std::unique_ptr<ServidorCups> cups;
        INICIAR_CUPS(cups);
        m_fb.open(m_banco->settings());
        QVERIFY2(cups->criarFilaRaw(QStringLiteral("ZebraTeste")), qPrintable(cups->motivo()));
        // The same quantities again: the numbers are found again, so the queue gets the same bytes
        // as the file.
        const Execucao impressao =
            executar({"--ref", "Z1", "--quantidades", "40=2,U=1", "--imprimir", "ZebraTeste"});
        QCOMPARE(impressao.codigo, 0);
        // The spooler delivers in the background; this waits up to 20 s for the full size before
        // comparing the contents.
        QTRY_COMPARE_WITH_TIMEOUT(cups->recebido().size(), esperado.size(), 20000);
        QCOMPARE(cups->recebido(), esperado);
    }

    // A page layout sent to a queue: the spooler gets the whole PDF, its barcodes the numbers issued.
    void paginasNaFila()
    {
        m_fb.close();
        std::unique_ptr<ServidorCups> cups;
        INICIAR_CUPS(cups);
        m_fb.open(m_banco->settings());
        QVERIFY2(cups->criarFilaRaw(QStringLiteral("Etiquetas")), qPrintable(cups->motivo()));
        // B2 Azul has a single label, so the PDF has one page with one barcode.
        const Execucao e = executar({"--ref", "B2", "--cor", "Azul", "--imprimir", "Etiquetas"});
        QVERIFY2(e.codigo == 0, e.erros.constData());
        // Waits until the PDF's closing %%EOF arrives, which means the whole document was
        // received.
        QTRY_VERIFY_WITH_TIMEOUT(cups->recebido().trimmed().endsWith("%%EOF"), 20000);
        const QString pdf = caminho(QStringLiteral("recebido.pdf"));
        QFile arquivo(pdf);
        QVERIFY(arquivo.open(QIODevice::WriteOnly) && arquivo.write(cups->recebido()) > 0);
        arquivo.close();
        QProcess pdftoppm;
        pdftoppm.start(QStringLiteral("pdftoppm"),
                       {"-r", "203", "-aa", "no", "-aaVector", "no", "-gray", "-png", pdf, caminho("r")});
        QVERIFY(pdftoppm.waitForFinished(-1) && pdftoppm.exitCode() == 0);
        const QStringList lidas = QDir(m_saida.path()).entryList({QStringLiteral("r-*.png")}, QDir::Files);
        QCOMPARE(lidas.size(), 1);
        const QVector<CodigoLido> codigos = lerCodigos(QImage(caminho(lidas[0])));
        QCOMPARE(codigos.size(), 1);
        // value(0) gives an empty string when nothing was issued, so the comparison fails instead
        // of reading past the end.
        QCOMPARE(codigos[0].texto, numerosEmitidos(QStringLiteral("B2")).value(0));
    }

    // Several processes on one local database: while this one has it open, two commands issue every size
    // of a record each at the same moment. Both succeed and no number repeats.
    void doisComandosComOBancoAberto()
    {
        QStringList todos;
        // One label of every size, so each command issues Tamanhos.size() numbers.
        for (const TTamanho& t : Tamanhos)
            todos << t.rotulo + QStringLiteral("=1");
        // An open result set keeps this process's transaction alive while the two commands run.
        FbResultSet aberta = m_fb.query(QStringLiteral("SELECT ID FROM ETQ"));
        QVERIFY(aberta.next());
        QProcess comando[2];
        const QString refs[2] = {QStringLiteral("A1"), QStringLiteral("B2")};
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), m_configuracao->base());
        // Both are started before either is waited on, so they issue numbers at the same time.
        for (int i = 0; i < 2; ++i) {
            comando[i].setProcessEnvironment(ambiente);
            comando[i].start(QStringLiteral(ROTULIM_ETIQUETAS),
                             {"--ref", refs[i], "--cor", i == 0 ? "Preto" : "Azul", "--quantidades",
                              todos.join(QLatin1Char(',')), "--pdf",
                              caminho(refs[i] + QStringLiteral(".pdf")), "--json"});
        }
        for (QProcess& c : comando) {
            QVERIFY(c.waitForFinished(60000));
            QVERIFY2(c.exitStatus() == QProcess::NormalExit && c.exitCode() == 0,
                     c.readAllStandardError().constData());
            const QJsonObject resumo = QJsonDocument::fromJson(c.readAllStandardOutput()).object();
            QCOMPARE(resumo.value(QStringLiteral("numerosEmitidos")).toInt(), int(Tamanhos.size()));
        }
        aberta.close();
        const QVector<QString> a = numerosEmitidos(refs[0]);
        const QVector<QString> b = numerosEmitidos(refs[1]);
        QCOMPARE(a.size(), int(Tamanhos.size()));
        QCOMPARE(b.size(), int(Tamanhos.size()));
        // The union has 2 × Tamanhos.size() elements only if no number repeats, either within a
        // record or between the two.
        QCOMPARE(QSet<QString>(a.begin(), a.end()).unite(QSet<QString>(b.begin(), b.end())).size(),
                 2 * int(Tamanhos.size()));
    }

    // The command has the database only while it reads and issues: while it writes a long job, the file
    // is no longer open in it.
    void bancoLivreEnquantoEscreve()
    {
        m_fb.close();
        QTemporaryDir pasta;
        // Canonical path, because the links under /proc/<pid>/fd point at resolved paths.
        const QString arquivoBanco = QFileInfo(m_banco->arquivo()).canonicalFilePath();
        QProcess comando;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), m_configuracao->base());
        ambiente.insert(QStringLiteral("XDG_DATA_HOME"), m_loja->base());
        comando.setProcessEnvironment(ambiente);
        // One label a page. Under AddressSanitizer every page costs about 25 ms (the PDF writer takes two
        // 16 MB buffers a page, and their shadow is mapped afresh each time), so the sanitizer build
        // writes fewer; both are many polls long.
#if defined(__SANITIZE_ADDRESS__)
        const char* quantidades = "38=1500";
#else
        const char* quantidades = "38=9000";
#endif
        comando.start(QStringLiteral(ROTULIM_ETIQUETAS), {"--ref", "A1", "--quantidades", quantidades, "--pdf",
                                                          pasta.filePath(QStringLiteral("muitas.pdf"))});
        QVERIFY(comando.waitForStarted());
        bool escrevendo = false, juntos = false;
        // Each entry in the folder is a symbolic link to what the process has open.
        const QString fds = QStringLiteral("/proc/%1/fd").arg(comando.processId());
        // Polls every 5 ms until the command exits, reading its open descriptors each time.
        while (!comando.waitForFinished(5)) {
            bool banco = false, saida = false;
            for (const QFileInfo& fd :
                 QDir(fds).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
                const QString alvo = fd.symLinkTarget();
                banco = banco || alvo == arquivoBanco;
                // Anything under the temporary folder counts as the job being written.
                saida = saida || alvo.startsWith(pasta.path() + QLatin1Char('/'));
            }
            // escrevendo records that some poll saw the output open; juntos records that some poll
            // saw the database and the output open at once.
            escrevendo = escrevendo || saida;
            juntos = juntos || (banco && saida);
        }
        // Checked only after the loop, once the process has exited.
        QCOMPARE(comando.exitCode(), 0);
        QVERIFY2(escrevendo, "the writing of the job was never seen");
        QVERIFY2(!juntos, "the database was open while the job was written");
        m_fb.open(m_banco->settings());
    }

    // Two references, one job: the rows of both in order, their numbers issued once.
    void duasReferenciasUmTrabalho()
    {
        // A1 Preto gives 3 labels and 2 numbers, and B2 Verde gives 1 label and 1 number: 4
        // labels, 3 numbers, 2 records in total.
        const QString pdf = caminho(QStringLiteral("duas.pdf"));
        const Execucao e = executar(
            {"--ref", "A1", "--ref", "B2", "--cor", "pReTo", "--cor", "VERDE", "--pdf", pdf, "--json"});
        QCOMPARE(e.codigo, 0);
        // The whole summary is compared, so its keys must come in this order and nothing else may
        // be printed.
        QCOMPARE(QString::fromUtf8(e.saida).trimmed(),
                 QStringLiteral("{\"etiquetas\":4,\"numerosEmitidos\":3,\"registros\":2,\"saida\":\"%1\"}")
                     .arg(pdf));
        QCOMPARE(numerosEmitidos(QStringLiteral("B2")).size(), 1);
        QVERIFY(lerArquivo(pdf).startsWith("%PDF"));
    }

    // A database of character set NONE, as older copies keep theirs (WIN1252 bytes): several accented
    // references in one job are found, the colour whatever its case, and their numbers are stored as the
    // window stores them, so the window finds them again.
    void referenciasAcentuadasEmBancoNone()
    {
        m_fb.close();
        // A database with character set NONE, made fresh for this test in place of the one from
        // init.
        m_banco = BancoTeste::embutido(CriadorBanco::Esquema::Atual, QStringLiteral("NONE"));
        m_configuracao->escreverIni(m_banco->arquivo());
        m_fb.open(m_banco->settings());
        const QString insert = QStringLiteral("INSERT INTO ETQ (ID, REF, COR, MODELO, TIPO_ETQ, LOGO, Q38) "
                                              "VALUES (?, ?, ?, 'Sandália', ?, 'N', 1)");
        m_fb.execute(insert, {1, QStringLiteral("Ação1"), QStringLiteral("Café"), kTipoPaginas});
        m_fb.execute(insert, {2, QStringLiteral("Ação1"), QStringLiteral("Preto"), kTipoPaginas});
        m_fb.execute(insert, {3, QStringLiteral("Pé2"), QStringLiteral("Pêssego"), kTipoPaginas});
        // Ação1 has two colours, so --cor chooses Café. "CAFÉ" and "pêssego" must match whatever
        // their case.
        const Execucao e = executar({"--ref", "Ação1", "--ref", "Pé2", "--cor", "CAFÉ", "--cor", "pêssego",
                                     "--pdf", caminho(QStringLiteral("none.pdf")), "--json"});
        QVERIFY2(e.codigo == 0, e.erros.constData());
        QVERIFY2(e.saida.contains("\"registros\":2"), e.saida.constData());
        const QStringList numeros = numerosEmitidos(QStringLiteral("Ação1"));
        QCOMPARE(numeros.size(), 1);
        QCOMPARE(numerosEmitidos(QStringLiteral("Pé2")).size(), 1);
        // The window's emitter must find the stored number for size 38 of Ação1, which shows the
        // bytes were stored the way the window reads them.
        EmissorCodigoBarras emissor(m_fb);
        RegistroEtiqueta registro;
        registro.REF = QStringLiteral("Ação1");
        QCOMPARE(emissor.conhecido(registro, QStringLiteral("38")), numeros.first());
    }

    // Missing folders of the output are made; a folder of pages may hold other files.
    void saidaEmPastaNova_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("gravado");
        // An empty string means the row puts no user file in the folder.
        QTest::addColumn<QString>("outro"); // a file of the user's in the folder, kept
        QTest::newRow("pdf") << QStringList{"--ref", "A1", "--pdf", caminho(QStringLiteral("nova/sub/a.pdf"))}
                             << QStringLiteral("nova/sub/a.pdf") << QString();
        QTest::newRow("zpl") << QStringList{"--ref", "Z1", "--zpl", caminho(QStringLiteral("nova/z.zpl"))}
                             << QStringLiteral("nova/z.zpl") << QString();
        // A1 gives three labels, one a page, so the last page is pagina-0003.png. leia-me.txt is
        // not a page and must not count as another job's.
        QTest::newRow("png com outro arquivo na pasta")
            << QStringList{"--ref", "A1", "--png", caminho(QStringLiteral("paginas"))}
            << QStringLiteral("paginas/pagina-0003.png") << QStringLiteral("paginas/leia-me.txt");
    }
    void saidaEmPastaNova()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, gravado);
        QFETCH(QString, outro);
        // The user's file gets "antigo" before the run and must still hold it afterwards.
        if (!outro.isEmpty())
            preparar(Preparo{false, {}, {outro}});
        const Execucao e = executar(argumentos);
        QVERIFY2(e.codigo == 0, e.erros.constData());
        QVERIFY(QFileInfo(caminho(gravado)).size() > 0);
        if (!outro.isEmpty())
            QCOMPARE(lerArquivo(caminho(outro)), QByteArray("antigo"));
    }

    // The preview's read-back before anything is written: PDF files drawn for 72 dpi (the calibration's
    // choice) and 72-dpi pages cannot give the GS1-128 symbol a dot per module.
    void leituraDeVolta_data()
    {
        QTest::addColumn<QString>("saida");
        QTest::addColumn<bool>("assimMesmo");
        QTest::newRow("pdf: recusado") << QStringLiteral("--pdf") << false;
        QTest::newRow("png: recusado") << QStringLiteral("--png") << false;
        QTest::newRow("pdf: assim mesmo") << QStringLiteral("--pdf") << true;
        QTest::newRow("png: assim mesmo") << QStringLiteral("--png") << true;
    }
    void leituraDeVolta()
    {
        QFETCH(QString, saida);
        QFETCH(bool, assimMesmo);
        // Sets the calibration's PDF resolution to 72 dpi before the command reads it.
        CalibracaoImpressoras().definirDpiPdf(72);
        const QString alvo = caminho(QStringLiteral("saida"));
        QStringList argumentos{"--ref", "A1", saida, alvo};
        if (saida == QLatin1String("--png"))
            argumentos << "--dpi"
                       << "72";
        if (assimMesmo)
            argumentos << "--imprimir-assim-mesmo";
        const Execucao e = executar(argumentos);
        // Both numbers are issued either way, because the read-back runs after they are issued.
        const QVector<QString> emitidos = numerosEmitidos(QStringLiteral("A1"));
        QCOMPARE(emitidos.size(), 2);
        if (assimMesmo) {
            QVERIFY2(e.codigo == 0, e.erros.constData());
            QVERIFY(QFileInfo::exists(saida == QLatin1String("--png") ? alvo + "/pagina-0001.png" : alvo));
            return;
        }
        QCOMPARE(e.codigo, 5);
        // A1 has two barcodes: the message names the first and counts the other one ("Outros 1").
        QCOMPARE(
            QString::fromUtf8(e.erros),
            QStringLiteral("rotulim-etiquetas: O código de barras %1 da referência A1, tamanho 38, na "
                           "etiqueta \"60 x 30 - Com Código Barras\" não pôde ser lido de volta a 72 dpi: "
                           "impresso assim, o leitor pode não reconhecê-lo. Outros 1 códigos de barras "
                           "deste trabalho têm o mesmo problema. Para gerar assim mesmo, use "
                           "--imprimir-assim-mesmo.\n")
                .arg(emitidos[0]));
        // A refused run leaves neither the file nor the folder.
        QVERIFY(!QFileInfo::exists(alvo));
    }

    // A calibration value edited by hand that is not a number reads as 0 and is named on the error
    // output; the labels are written all the same.
    void calibracaoQueNaoENumero()
    {
        const QString arquivo = CalibracaoImpressoras().caminho();
        // The calibration file's folder may not exist in a fresh settings folder.
        QDir().mkpath(QFileInfo(arquivo).absolutePath());
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // "nan" is not a number for the [pdf] section's dpi key.
        f.write("[pdf]\ndpi=nan\n");
        f.close();
        const QString alvo = caminho(QStringLiteral("etiquetas.pdf"));
        const Execucao e = executar({"--ref", "A1", "--pdf", alvo});
        QVERIFY2(e.codigo == 0, e.erros.constData());
        // The warning is the only thing on stderr, and the exit code is still 0.
        QCOMPARE(
            QString::fromUtf8(e.erros),
            QStringLiteral("rotulim-etiquetas: aviso: O valor \"nan\" de dpi na seção [pdf] do arquivo %1 "
                           "não é um número e foi lido como 0.\n")
                .arg(arquivo));
        QVERIFY(QFileInfo(alvo).size() > 0);
    }

    // A queue that refuses jobs is found before a number is issued, and gets nothing.
    void filaQueRecusa_data()
    {
        QTest::addColumn<QString>("ref");
        QTest::newRow("páginas") << QStringLiteral("A1");
        QTest::newRow("zebra") << QStringLiteral("Z1");
    }
    void filaQueRecusa()
    {
        QFETCH(QString, ref);
        m_fb.close();
        std::unique_ptr<ServidorCups> cups;
        INICIAR_CUPS(cups);
        m_fb.open(m_banco->settings());
        // A raw queue made on the test's own spooler.
        QVERIFY2(cups->criarFilaRaw(QStringLiteral("Parada")), qPrintable(cups->motivo()));
        QProcess rejeitar;
        // cupsreject sets the queue to refuse jobs with a reason, and the command must quote that
        // reason.
        rejeitar.start(
            QStringLiteral("/usr/sbin/cupsreject"),
            {QStringLiteral("-r"), QStringLiteral("Sem papel na loja 2"), QStringLiteral("Parada")});
        QVERIFY(rejeitar.waitForFinished(15000) && rejeitar.exitCode() == 0);
        // Exit 5, the whole line, and no file or number changed.
        conferirRecusa(
            {"--ref", ref, "--imprimir", "Parada"}, 5,
            QStringLiteral("A fila de impressão Parada não está aceitando trabalhos: Sem papel na loja 2."),
            true);
        // The queue received no bytes.
        QVERIFY(cups->recebido().isEmpty());
    }

    // The queue as the spooler tells it, asked before a number is issued: one that does not exist, and a
    // print service that is not running (told as such, not as a missing queue), get nothing; a stopped
    // queue takes the job (exit 0), and the command says the labels wait there.
    void filaESpooler_data()
    {
        // An empty caso changes nothing: the queue exists and runs.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("ref");
        QTest::addColumn<QString>("fila");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensagem"); // the one line on the error output, after the program's name
        // FilaQueNaoExiste is never created on the spooler.
        QTest::newRow("fila inexistente")
            << ""
            << "A1"
            << "FilaQueNaoExiste" << 5 << "A fila de impressão FilaQueNaoExiste não existe.";
        const QString semServico = QStringLiteral("O serviço de impressão (CUPS) não está funcionando neste "
                                                  "computador: não foi possível conectar a "
                                                  "ele para usar a fila Parada.");
        QTest::newRow("serviço de impressão parado, páginas") << "sem serviço"
                                                              << "A1"
                                                              << "Parada" << 5 << semServico;
        QTest::newRow("serviço de impressão parado, zebra") << "sem serviço"
                                                            << "Z1"
                                                            << "Parada" << 5 << semServico;
        const QString parada = QStringLiteral("aviso: A fila de impressão Parada está parada (Troca do "
                                              "rolo): as etiquetas ficam esperando na fila "
                                              "até que alguém retome a fila.");
        QTest::newRow("fila parada, páginas") << "parada"
                                              << "A1"
                                              << "Parada" << 0 << parada;
        QTest::newRow("fila parada, zebra") << "parada"
                                            << "Z1"
                                            << "Parada" << 0 << parada;
    }
    void filaESpooler()
    {
        QFETCH(QString, caso);
        QFETCH(QString, ref);
        QFETCH(QString, fila);
        QFETCH(int, codigo);
        QFETCH(QString, mensagem);
        m_fb.close();
        std::unique_ptr<ServidorCups> cups;
        INICIAR_CUPS(cups);
        m_fb.open(m_banco->settings());
        QVERIFY2(cups->criarFilaRaw(QStringLiteral("Parada")), qPrintable(cups->motivo()));
        // The queue is made first and the service stopped after, so the command meets a queue name
        // with no service behind it.
        if (caso == QStringLiteral("sem serviço"))
            QVERIFY(cups->encerrarServico());
        else if (caso == QLatin1String("parada"))
            QVERIFY(cups->pararFila(QStringLiteral("Parada"), QStringLiteral("Troca do rolo")));
        const QStringList argumentos{"--ref", ref, "--imprimir", fila};
        // Refused cases go through conferirRecusa, which checks that nothing was written or
        // issued.
        if (codigo != 0) {
            conferirRecusa(argumentos, codigo, mensagem, true);
            QVERIFY(numerosEmitidos(ref).isEmpty());
            return;
        }
        const Execucao e = executar(argumentos);
        QVERIFY2(e.codigo == 0, e.erros.constData());
        // A stopped queue still exits 0, with the warning as the only stderr line.
        QCOMPARE(QString::fromUtf8(e.erros),
                 QStringLiteral("rotulim-etiquetas: ") + mensagem + QLatin1Char('\n'));
        // The job waits in the queue; the printer has nothing yet.
        const QList<ServidorCups::Trabalho> trabalhos = cups->trabalhos(fila);
        QCOMPARE(trabalhos.size(), 1);
        // The job is held as pending in the stopped queue.
        QCOMPARE(trabalhos[0].estado, int(IPP_JSTATE_PENDING));
        // After a short wait conexoes() is still 0, which is how this test sees that nothing
        // reached the printer.
        QTest::qWait(200);
        QCOMPARE(cups->conexoes(), 0);
    }

    // A full disk under the output, a small tmpfs: with no room at all it is found before a number is
    // issued; with room for less than the job, the numbers are issued but no part of a file is left.
    void discoCheio_data()
    {
        // PDF and PNG print 400 A1 labels in size 38; ZPL prints 2000 Z1 labels in size 40.
        QTest::addColumn<QStringList>("argumentos"); // the output's name follows, under the mount
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("sobra");       // room for a little, not for the job
        QTest::addColumn<QString>("mensagem"); // %1: the mount, %2: the output
        const QString semEspaco =
            QStringLiteral("Não é possível gravar na pasta %1: não há espaço livre no disco.");
        const QString naoCabe =
            QStringLiteral("Não foi possível gravar o arquivo %2: não há espaço livre no disco.");
        const QStringList pdf{"--ref", "A1", "--quantidades", "38=400", "--pdf"};
        const QStringList png{"--ref", "A1", "--quantidades", "38=400", "--png"};
        const QStringList zpl{"--ref", "Z1", "--quantidades", "40=2000", "--zpl"};
        QTest::newRow("cheio: pdf") << pdf << QStringLiteral("a.pdf") << false << semEspaco;
        QTest::newRow("cheio: png") << png << QStringLiteral("paginas") << false << semEspaco;
        QTest::newRow("cheio: zpl") << zpl << QStringLiteral("z.zpl") << false << semEspaco;
        QTest::newRow("não cabe: pdf") << pdf << QStringLiteral("nova/a.pdf") << true << naoCabe;
        // Only the start of the page file's name is fixed, since the page where the disk fills
        // varies.
        QTest::newRow("não cabe: png") << png << QStringLiteral("paginas") << true
                                       << QStringLiteral("Não foi possível gravar o arquivo %2/pagina-");
        QTest::newRow("não cabe: zpl") << zpl << QStringLiteral("z.zpl") << true << naoCabe;
    }
    void discoCheio()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, nome);
        QFETCH(bool, sobra);
        QFETCH(QString, mensagem);
        // Mounting needs root. In CI that is a failure; elsewhere the test is skipped.
        if (geteuid() != 0) {
            if (ServidorTeste::emCI())
                QFAIL("mounting the small tmpfs needs root");
            QSKIP("mounting the small tmpfs needs root");
        }
        const QString disco = caminho(QStringLiteral("disco"));
        QVERIFY(QDir().mkpath(disco));
        QProcess montar;
        // A 1 MiB tmpfs mounted on a folder inside the output.
        montar.start(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=1m", "tmpfs", disco});
        QVERIFY(montar.waitForFinished(15000));
        QVERIFY2(montar.exitCode() == 0, montar.readAllStandardError().constData());
        // Its destructor unmounts on every way out of the test, including a failed check that
        // returns early.
        struct Desmontar
        {
            QString pasta;
            ~Desmontar() { QProcess::execute(QStringLiteral("umount"), {pasta}); }
        } desmontar{disco};
        // Filled to the last block, then given back 128 KiB where the job is to find some room.
        QFile enchimento(disco + QStringLiteral("/enchimento"));
        // Unbuffered, so each write reaches the file system and a short write shows that the disk
        // is full.
        QVERIFY(enchimento.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray bloco(4096, 'x');
        // 4096-byte blocks are written until one is only partly written, which leaves the mount
        // with no free block.
        while (enchimento.write(bloco) == bloco.size()) {
        }
        if (sobra)
            QVERIFY(enchimento.resize(enchimento.size() - 128 * 1024));
        enchimento.close();
        // The mount's listing before the run; after a failure it must be identical, with no
        // partial file left.
        const QStringList antes =
            QDir(disco).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

        const QString alvo = disco + QLatin1Char('/') + nome;
        // The output's name is appended to the row's arguments, under the mount.
        const Execucao e = executar(argumentos << alvo);
        QCOMPARE(e.codigo, 5);
        QVERIFY2(QString::fromUtf8(e.erros).startsWith(
                     QStringLiteral("rotulim-etiquetas: ") +
                     mensagem.replace(QLatin1String("%1"), disco).replace(QLatin1String("%2"), alvo)),
                 e.erros.constData());
        QCOMPARE(e.erros.count('\n'), 1);
        QCOMPARE(QDir(disco).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), antes);
        // The first value of contador is the count of issued numbers. One size is printed, so it
        // is 1 when the job started and 0 when the full disk was caught first.
        QCOMPARE(contador().value(0), sobra ? QStringLiteral("1") : QStringLiteral("0"));
    }

    // A large ZPL file is written as it is made, as the window sends a job: the command's memory stays
    // far below the file's size. More than 10,000 labels go with --sim.
    void zplGrandeSemOTrabalhoNaMemoria()
    {
        const QString zpl = caminho(QStringLiteral("grande.zpl"));
        const QString memoria = caminho(QStringLiteral("memoria"));
        constexpr qint64 kEtiquetas = 3 * 50000; // some 470 MB
        // GNU time reports the largest resident size the program reached, in KiB.
        const QStringList medir{"-f", "%M", "-o", memoria, QStringLiteral(ROTULIM_ETIQUETAS)};
        const QStringList comando{"--ref", "Z1", "--quantidades", "39=50000,40=50000,41=50000",
                                  "--zpl", zpl,  "--sim"};
        // /usr/bin/time is the program started, so executar's exit code is the command's, passed
        // through by time.
        const Execucao e = executar(medir + comando, QStringLiteral("/usr/bin/time"));
        QVERIFY2(e.codigo == 0, e.erros.constData());
        const qint64 tamanho = QFileInfo(zpl).size();
        // KiB converted to bytes.
        const qint64 residente = lerArquivo(memoria).trimmed().toLongLong() * 1024;
        QVERIFY(residente > 0);
#if !defined(__SANITIZE_ADDRESS__) // its quarantine keeps freed memory: the size says nothing there
        // The peak must stay below half the file's size, so the job cannot have been held whole in
        // memory.
        QVERIFY2(
            residente * 2 < tamanho,
            qPrintable(QStringLiteral("%1 bytes resident for a %2-byte file").arg(residente).arg(tamanho)));
#endif
        QFile f(zpl);
        QVERIFY(f.open(QIODevice::ReadOnly));
        qint64 etiquetas = 0;
        QByteArray resto;
        while (!f.atEnd()) {
            // The file is read 1 MiB at a time, keeping the previous chunk's last 2 bytes. A ^XA
            // split across two chunks is then counted once, and since it is 3 bytes long it can
            // never be counted twice.
            const QByteArray parte = resto + f.read(1 << 20);
            etiquetas += parte.count("^XA");
            resto = parte.right(2);
        }
        QCOMPARE(etiquetas, kEtiquetas);
    }
};

// QTEST_MAIN provides main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TstComandoEtiquetas)
#include "tst_comandoetiquetas.moc"
