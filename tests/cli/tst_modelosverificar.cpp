// "rotulim-db modelos verificar": a label model file checked before it is installed, through the real
// program, with the loader's messages and its exit codes.

#include "fixtures/ExecucaoPrograma.h"
#include "fixtures/ModelosLoja.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {

using Resultado = ExecucaoPrograma;

// Every run goes to the binary named by the ROTULIM_DB macro; the result gives the exit status in
// codigo, standard output in saida and standard error in erros, which is what each test compares.
Resultado rodar(const QStringList& argumentos)
{
    return ExecucaoPrograma::rodar(QStringLiteral(ROTULIM_DB), argumentos);
}

// Options go between the action and the file: verificar(p, {"--loja"}) runs "modelos verificar
// --loja p".
Resultado verificar(const QString& arquivo, const QStringList& opcoes = {})
{
    return rodar(QStringList{QStringLiteral("modelos"), QStringLiteral("verificar")} + opcoes +
                 QStringList{arquivo});
}

// A model for a 40 x 25 roll with the pieces each row changes on their own lines.
QByteArray modelo(const QString& tipo, const QString& pagina, const QString& elemento)
{
    return QStringLiteral("{\n"
                          "  \"formato\": 1,\n"
                          "  \"tipos\": [%1],\n"
                          "  \"pagina\": %2,\n"
                          "  \"banda\": {\"x\": 0, \"y\": 0, \"largura\": 151, \"altura\": 94},\n"
                          "  \"elementos\": [\n"
                          "    %3\n"
                          "  ]\n"
                          "}\n")
        .arg(tipo, pagina, elemento)
        .toUtf8();
}

// One type with only a name, and not a name that any of the program's own models use.
const QString kTipo = QStringLiteral("{\"nome\": \"40 x 25 - Loja\"}");
// The loader's messages give this page as 152 × 95 px, so the band's 151 × 94 fits inside it and a
// box at x 400 does not.
const QString kPagina = QStringLiteral("{\"larguraMm\": 40, \"alturaMm\": 25}");
// A "dados" element bound to the column REF. Its box is the only "\"x\": 4" in the text, so the
// rows below that replace that string move only this box.
const QString kTexto = QStringLiteral("{\"nome\": \"ref\", \"tipo\": \"dados\", \"coluna\": \"REF\", "
                                      "\"caixa\": {\"x\": 4, \"y\": 4, \"largura\": 100, \"altura\": 15}, "
                                      "\"fonte\": {\"familia\": \"Arial\", \"px\": 13}}");
// %1 is the box width and must be filled before the text is used: 140 passes in valido, and 40 is
// refused as too small for the EAN-13 symbol at 203 dpi.
const QString kCodigo =
    QStringLiteral("{\"nome\": \"barras\", \"tipo\": \"codigo\", \"coluna\": \"COD_BARRAS\", "
                   "\"simbologia\": \"ean13\", "
                   "\"caixa\": {\"x\": 4, \"y\": 30, \"largura\": %1, \"altura\": 50}, "
                   "\"fonte\": {\"familia\": \"Arial\", \"px\": 11}}");

} // namespace

class TstModelosVerificar : public QObject
{
    Q_OBJECT

    QTemporaryDir m_pasta;

    // The path is always modelo.json in the test's folder, truncated on each call, so every call
    // replaces the last file. On a failed open or a short write it returns an empty path, and the
    // command is then run on that empty argument.
    QString escrever(const QByteArray& texto)
    {
        const QString caminho = m_pasta.filePath(QStringLiteral("modelo.json"));
        QFile arquivo(caminho);
        if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || arquivo.write(texto) != texto.size())
            return {};
        return caminho;
    }

private Q_SLOTS:
    // A text element and a 140 px barcode together: success means exit 0, nothing on standard
    // error, and exactly the line "<path>: ok".
    void valido()
    {
        const QString caminho =
            escrever(modelo(kTipo, kPagina, kTexto + QStringLiteral(",\n    ") + kCodigo.arg(140)));
        const Resultado r = rodar({QStringLiteral("modelos"), QStringLiteral("verificar"), caminho});
        QCOMPARE(r.erros, QString());
        QCOMPARE(r.codigo, 0);
        QCOMPARE(r.saida, caminho + QStringLiteral(": ok\n"));
    }

    // Each bad file: exit 1 and the loader's message with the file, the line and the field.
    void ruins_data()
    {
        QTest::addColumn<QByteArray>("texto");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("não é JSON")
            << modelo(kTipo, kPagina, kTexto).replace("\"formato\": 1,", "\"formato\": 1")
            << "linha 3: o texto não é um modelo em JSON";
        // An extra key inside pagina is named with its dotted path and the line of pagina.
        QTest::newRow("campo desconhecido")
            << modelo(kTipo, QStringLiteral("{\"larguraMm\": 40, \"alturaMm\": 25, \"cor\": \"branca\"}"),
                      kTexto)
            << "linha 4, campo pagina.cor: campo desconhecido.";
        // The entry has another key, "ean13", so the missing nome is the only fault.
        QTest::newRow("sem nome") << modelo(QStringLiteral("{\"ean13\": true}"), kPagina, kTexto)
                                  << "linha 3, campo tipos[0].nome: campo obrigatório ausente.";
        // The first replace moves only the box. The second inserts naPagina right after the column
        // value.
        QTest::newRow("caixa fora da página")
            << modelo(kTipo, kPagina,
                      QString(kTexto)
                          .replace("\"x\": 4", "\"x\": 400")
                          .replace("\"REF\"", "\"REF\", \"naPagina\": true"))
            << "linha 7, campo elementos[0].caixa: a caixa (x 400, y 4, 100 × 15 px) sai da página (152 × 95 "
               "px).";
        // The same barcode as in valido, with a width of 40 instead of 140.
        QTest::newRow("código pequeno demais a 203 dpi")
            << modelo(kTipo, kPagina, kCodigo.arg(40))
            << "linha 7, campo elementos[0].caixa: a caixa do código de barras (x 4, y 30, 40 × 50 px) é "
               "pequena "
               "demais para o símbolo a 203 dpi";
        QTest::newRow("coluna desconhecida")
            << modelo(kTipo, kPagina, QString(kTexto).replace("\"REF\"", "\"FORNECEDOR\""))
            << "linha 7, campo elementos[0].coluna: coluna \"FORNECEDOR\" desconhecida";
        // The width given as the string "40" instead of a number.
        QTest::newRow("tipo de valor errado")
            << modelo(kTipo, QStringLiteral("{\"larguraMm\": \"40\", \"alturaMm\": 25}"), kTexto)
            << "linha 4, campo pagina.larguraMm: deveria ser um número.";
        QTest::newRow("grade que sai da página")
            << modelo(kTipo, kPagina, kTexto)
                   .replace(
                       "\"altura\": 94},",
                       "\"altura\": 94}, \"grade\": {\"colunas\": 2, \"larguraCelula\": 151, \"linhas\": 1, "
                       "\"alturaLinha\": 94},")
            << "linha 5, campo grade: as células da grade, 2 × 1 de 151 × 94 px com 0 px entre as colunas, "
               "vão da banda até x 302, y 94 e saem da página (152 × 95 px).";
        // 1e308 is still a finite double; the message prints it as 1e+308 against the 1000 mm
        // limit.
        QTest::newRow("página de 1e308 mm")
            << modelo(kTipo, QStringLiteral("{\"larguraMm\": 1e308, \"alturaMm\": 25}"), kTexto)
            << "linha 4, campo pagina.larguraMm: o valor 1e+308 passa do máximo de 1000 mm.";
        // The name of a type that one of the program's models already uses; the message names that
        // model's file.
        QTest::newRow("nome de um tipo do programa")
            << modelo(QStringLiteral("{\"nome\": \"60 x 40 - Com Código Barras\"}"), kPagina, kTexto)
            << "linha 3, campo tipos[0].nome: o tipo \"60 x 40 - Com Código Barras\" já é de outro modelo "
               "(TfrmRep60x40.json, do programa).";
    }
    // Exit 1 with empty standard output. The message must start with "<path>, ". contains rather
    // than equality lets the text go on after the expected part, as the JSON and barcode rows do.
    void ruins()
    {
        QFETCH(QByteArray, texto);
        QFETCH(QString, mensagem);
        const QString caminho = escrever(texto);
        const Resultado r = rodar({QStringLiteral("modelos"), QStringLiteral("verificar"), caminho});
        QCOMPARE(r.codigo, 1);
        QCOMPARE(r.saida, QString());
        QVERIFY2(r.erros.startsWith(caminho + QStringLiteral(", ")), qPrintable(r.erros));
        QVERIFY2(r.erros.contains(caminho + QStringLiteral(", ") + mensagem), qPrintable(r.erros));
        QCOMPARE(r.erros.count(QLatin1Char('\n')), 1); // one message for one fault
    }

    // The installed copies of the program's own models are read whole; each is refused only for giving the
    // type names of the model it is a copy of, as the program refuses it in the shop's folder.
    void embutidosInstalados()
    {
        // ROTULIM_MODELOS is the folder of the installed models. The count of 18 must change
        // whenever a model is added or removed. Every line of each run must name the file's own
        // model as the owner of the type, so any other fault fails the test.
        const QDir pasta(QStringLiteral(ROTULIM_MODELOS));
        const QStringList arquivos = pasta.entryList({QStringLiteral("TfrmRep*.json")}, QDir::Files);
        QCOMPARE(arquivos.size(), 18);
        for (const QString& nome : arquivos) {
            const Resultado r = verificar(pasta.filePath(nome));
            QCOMPARE(r.codigo, 1);
            QCOMPARE(r.saida, QString());
            // SkipEmptyParts drops the empty piece after the last newline.
            const QStringList mensagens = r.erros.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            QVERIFY(!mensagens.isEmpty());
            for (const QString& m : mensagens)
                QVERIFY2(
                    m.startsWith(pasta.filePath(nome) + QStringLiteral(", linha ")) &&
                        m.endsWith(QStringLiteral("\" já é de outro modelo (%1, do programa).").arg(nome)),
                    qPrintable(m));
        }
    }

    // A copy of a program's model under its own type names is refused, wherever it is: the program leaves
    // it out of the shop's folder for those names. Renamed, it passes.
    void copiaDeModeloDoPrograma()
    {
        QFile original(QDir(QStringLiteral(ROTULIM_MODELOS)).filePath(QStringLiteral("TfrmRep60x40.json")));
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray texto = original.readAll();
        const QString caminho = escrever(texto);
        Resultado r = verificar(caminho);
        QCOMPARE(r.codigo, 1);
        QCOMPARE(r.saida, QString());
        const QString mensagem =
            QStringLiteral("%1, linha %2, campo tipos[%3].nome: o tipo \"60 x 40 - %4 Código "
                           "Barras\" já é de outro modelo (TfrmRep60x40.json, do programa).\n");
        QCOMPARE(r.erros, mensagem.arg(caminho).arg(7).arg(0).arg(QStringLiteral("Com")) +
                              mensagem.arg(caminho).arg(16).arg(1).arg(QStringLiteral("Sem")));

        QByteArray renomeado = texto;
        renomeado.replace("\"60 x 40 - Com Código Barras\"", "\"60 x 40 - Loja com código\"")
            .replace("\"60 x 40 - Sem Código Barras\"", "\"60 x 40 - Loja sem código\"");
        // Confirms the replacements found both names, so a failure in the second run points at the
        // command and not at the text.
        QVERIFY(renomeado != texto);
        r = verificar(escrever(renomeado));
        QCOMPARE(r.erros, QString());
        QCOMPARE(r.codigo, 0);
    }

    // With --loja the type names are checked against the shop's models too, as the program keeps them (a file
    // it leaves out does not count), but never against the file itself when it is one of them.
    void contraAPastaDaLoja()
    {
        // balcao.json is a valid shop model with the type "Balcão". ruim.json has an unknown
        // top-level field "x", so the program leaves it out and its "Vitrine" name must not count.
        // mesmoNome is a copy of balcao.json outside the shop's folder.
        const ModelosLoja loja;
        const QString daLoja =
            loja.escrever(QStringLiteral("balcao.json"), ModelosLoja::modelo(QStringLiteral("Balcão")));
        loja.escrever(QStringLiteral("ruim.json"),
                      ModelosLoja::modelo(QStringLiteral("Vitrine"))
                          .replace("\"formato\": 1,", "\"formato\": 1, \"x\": 1,"));
        const QString mesmoNome = escrever(ModelosLoja::modelo(QStringLiteral("Balcão")));

        // Without --loja the shop's folder is not consulted, so the copy passes. With --loja it is
        // refused on the line ModelosLoja::modelo gives its type name, naming the shop's file.
        QCOMPARE(verificar(mesmoNome).codigo, 0);
        Resultado r = verificar(mesmoNome, {QStringLiteral("--loja")});
        QCOMPARE(r.codigo, 1);
        QCOMPARE(r.erros,
                 mesmoNome + QStringLiteral(", linha 4, campo tipos[0].nome: o tipo \"Balcão\" já é de "
                                            "outro modelo (%1).\n")
                                 .arg(daLoja));
        // The shop's own file, and a name only a file left out gives.
        r = verificar(daLoja, {QStringLiteral("--loja")});
        // The shop's own file is not compared with itself.
        QCOMPARE(r.erros, QString());
        QCOMPARE(r.codigo, 0);
        // "Vitrine" is taken only by ruim.json, which the program leaves out, so a new model with
        // that name passes.
        r = verificar(escrever(ModelosLoja::modelo(QStringLiteral("Vitrine"))), {QStringLiteral("--loja")});
        QCOMPARE(r.erros, QString());
        QCOMPARE(r.codigo, 0);
    }

    // What is not a regular file of at most 1 MB is refused at once, unread: the command answers and the
    // program's type list is made whatever the shop's folder holds. (A pipe would wait for a writer forever,
    // /dev/zero and a 200 MB file would be read whole; the generous limit only ends a hung run.)
    void arquivosQueNaoSaoModelos()
    {
        // Three entries go into the shop's folder: a pipe, a symbolic link to /dev/zero, and a
        // sparse 200 MB file. Each must be refused with exactly its message and nothing more.
        const ModelosLoja loja;
        const QDir pasta(loja.pasta());
        const QString fila = pasta.filePath(QStringLiteral("fila.json"));
        // mkfifo returns 0 on success; the pipe is never opened by the test.
        QCOMPARE(::mkfifo(QFile::encodeName(fila).constData(), 0600), 0);
        const QString zero = pasta.filePath(QStringLiteral("zero.json"));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), zero));
        const QString grande = pasta.filePath(QStringLiteral("grande.json"));
        {
            QFile arquivo(grande);
            QVERIFY(arquivo.open(QIODevice::WriteOnly));
            QVERIFY(arquivo.resize(200 * 1024 * 1024)); // sparse
        }
        // 200 × 1024 × 1024 gives the 209715200 in the message; the limit is 1048576 bytes.
        const QStringList mensagens = {
            fila + QStringLiteral(": não é um arquivo comum (é um pipe): não foi lido."),
            grande + QStringLiteral(
                         ": o arquivo tem 209715200 bytes; um modelo tem no máximo 1048576 bytes (1 MB): "
                         "não foi lido."),
            zero + QStringLiteral(": é um link para fora da pasta do modelo (/dev/zero): não foi lido."),
        };
        const QStringList arquivos = {fila, grande, zero};
        // arquivos[i] is paired with mensagens[i], so the two lists must stay in the same order.
        // Each run gets the 30000 ms limit.
        for (int i = 0; i < arquivos.size(); ++i) {
            const Resultado r = ExecucaoPrograma::rodar(
                QStringLiteral(ROTULIM_DB),
                {QStringLiteral("modelos"), QStringLiteral("verificar"), arquivos[i]}, 30000);
            QCOMPARE(r.codigo, 1);
            QCOMPARE(r.erros, mensagens[i] + QLatin1Char('\n'));
        }
        // Given directly, /dev/zero is reported as a device rather than as a link.
        const Resultado dispositivo = verificar(QStringLiteral("/dev/zero"));
        QCOMPARE(dispositivo.codigo, 1);
        QCOMPARE(dispositivo.erros,
                 QStringLiteral("/dev/zero: não é um arquivo comum (é um dispositivo): não foi lido.\n"));

        // A fresh, empty XDG_CONFIG_HOME, so no settings of the user running the tests affect the
        // listing.
        QTemporaryDir configuracao;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), configuracao.path());
        const Resultado tipos = ExecucaoPrograma::rodar(QStringLiteral(ROTULIM_ETIQUETAS),
                                                        {QStringLiteral("--listar-tipos")}, 30000, ambiente);
        QCOMPARE(tipos.codigo, 0);
        // The type list still comes out with exit 0. Standard error must hold the three refusals,
        // each with the warning prefix, in the order of mensagens.
        QCOMPARE(tipos.saida.count(QLatin1Char('\n')), 29);
        QString avisos;
        for (const QString& m : mensagens)
            avisos +=
                QStringLiteral("rotulim-etiquetas: aviso: modelo deixado de fora: ") + m + QLatin1Char('\n');
        QCOMPARE(tipos.erros, avisos);
    }

    // Usage faults (a missing file argument or an unknown action) exit with 2. A file that does
    // not exist exits with 1, like a bad model.
    void usoErrado_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("codigo");
        QTest::newRow("sem arquivo") << QStringList{QStringLiteral("modelos"), QStringLiteral("verificar")}
                                     << 2;
        QTest::newRow("ação desconhecida")
            << QStringList{QStringLiteral("modelos"), QStringLiteral("instalar"), QStringLiteral("a.json")}
            << 2;
        QTest::newRow("arquivo que não existe")
            << QStringList{QStringLiteral("modelos"), QStringLiteral("verificar"),
                           QStringLiteral("/nao/existe.json")}
            << 1;
    }
    // Only the exit status and a non-empty standard error are checked; the message text is not.
    void usoErrado()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(int, codigo);
        const Resultado r = rodar(argumentos);
        QCOMPARE(r.codigo, codigo);
        QVERIFY(!r.erros.isEmpty());
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TstModelosVerificar)
#include "tst_modelosverificar.moc"
