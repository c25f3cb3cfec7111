// Model files: every built-in layout survives writing and reading unchanged, and a bad file gets messages
// that name the file, the line and the field.

#include "layouts/engine/LayoutEtiqueta.h"
#include "layouts/modelos/ConjuntoModelos.h"
#include "layouts/modelos/EscritorModelo.h"
#include "layouts/modelos/LeitorModelo.h"
#include "layouts/modelos/ModelosEmbutidos.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each built-in model as the program has it.
QVector<ModeloLayout> modelosDoPrograma()
{
    // Keeps the set's order, so first() in gravarEmArquivo is the set's first entry.
    QVector<ModeloLayout> modelos;
    for (const ConjuntoModelos::Entrada& e : ModelosEmbutidos::conjunto().modelos())
        modelos.append(e.modelo);
    return modelos;
}

// A small valid model; the table's rows change one piece of it. Line numbers matter to the messages.
const QString kBase = QStringLiteral(R"({
  "formato": 1,
  "tipos": [{"nome": "40 x 25"}],
  "pagina": {"larguraMm": 40, "alturaMm": 25},
  "banda": {"x": 0, "y": 0, "largura": 151, "altura": 94},
  "elementos": [
    {"nome": "ref", "tipo": "dados", "coluna": "REF", "caixa": {"x": 4, "y": 4, "largura": 100, "altura": 15}, "fonte": {"familia": "Arial", "px": 13}},
    {"nome": "codigo", "tipo": "codigo", "coluna": "COD_BARRAS", "simbologia": "ean13",
     "caixa": {"x": 4, "y": 30, "largura": 140, "altura": 50}, "fonte": {"familia": "Arial", "px": 11}}
  ]
}
)");

} // namespace

class TstModelos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The program's own models: all of them read, each file named after its layout, and each file exactly
    // what the writer makes of it (so an edit through the writer changes only what was edited).
    void embutidos()
    {
        const ConjuntoModelos& conjunto = ModelosEmbutidos::conjunto();
        QCOMPARE(conjunto.erros(), QStringList());
        // The 18 built-in files carry 27 label types between them, counted at the end of the loop.
        QCOMPARE(conjunto.modelos().size(), 18);
        int tipos = 0;
        for (const ConjuntoModelos::Entrada& e : conjunto.modelos()) {
            // The file name, less its last suffix, must equal the layout's class.
            QCOMPARE(QFileInfo(e.arquivo).completeBaseName(), e.modelo.definicao.classe);
            QFile arquivo(e.arquivo);
            QVERIFY(arquivo.open(QIODevice::ReadOnly));
            // Equal bytes mean each file is exactly in the writer's form, key order and spacing
            // included.
            QCOMPARE(EscritorModelo::json(e.modelo), arquivo.readAll());
            // The program loads them without measuring their barcodes; every check holds all the same.
            const LeitorModelo::Resultado completo = LeitorModelo::lerArquivo(e.arquivo);
            QVERIFY2(completo.ok(), qPrintable(completo.erros.join(QLatin1Char('\n'))));
            tipos += e.modelo.tipos.size();
        }
        QCOMPARE(tipos, 27);
    }

    // Two files giving one type name: the second is left out with a message naming both.
    void nomeRepetidoNoConjunto()
    {
        // The folder and its files go away when pasta leaves scope.
        QTemporaryDir pasta;
        for (const QString& nome : {QStringLiteral("a.json"), QStringLiteral("b.json")}) {
            QFile arquivo(pasta.filePath(nome));
            QVERIFY(arquivo.open(QIODevice::WriteOnly));
            // Both files get the same text, so both declare the type 40 x 25.
            arquivo.write(kBase.toUtf8());
        }
        ConjuntoModelos conjunto;
        conjunto.carregarPasta(pasta.path());
        QCOMPARE(conjunto.modelos().size(), 1);
        QCOMPARE(conjunto.modelos()[0].arquivo, pasta.filePath(QStringLiteral("a.json")));
        QCOMPARE(conjunto.erros(),
                 QStringList{pasta.filePath(QStringLiteral("b.json")) +
                             QStringLiteral(", linha 3, campo tipos[0].nome: o tipo \"40 x 25\" já é de "
                                            "outro modelo (") +
                             pasta.filePath(QStringLiteral("a.json")) + QStringLiteral(").")});
    }

    // Bad files in a folder are left out with their messages; the good ones stay, whatever their order.
    void arquivoRuimNaPasta()
    {
        QTemporaryDir pasta;
        // A truncated file, an empty one and two good ones with different type names, plus
        // modelo.schema.json, which yields neither a model nor a message.
        const QList<std::pair<QString, QByteArray>> arquivos = {
            {QStringLiteral("a-quebrado.json"), QByteArrayLiteral("{\n  \"formato\": 1,\n  \"tipos\": [")},
            {QStringLiteral("b-bom.json"), kBase.toUtf8()},
            {QStringLiteral("c-vazio.json"), QByteArray()},
            {QStringLiteral("d-bom.json"),
             QString(kBase).replace(QStringLiteral("40 x 25"), QStringLiteral("40 x 25 B")).toUtf8()},
            {QStringLiteral("modelo.schema.json"), QByteArrayLiteral("{\"$schema\": \"x\"}")},
        };
        for (const auto& [nome, texto] : arquivos) {
            QFile arquivo(pasta.filePath(nome));
            QVERIFY(arquivo.open(QIODevice::WriteOnly));
            arquivo.write(texto);
        }
        ConjuntoModelos conjunto;
        conjunto.carregarPasta(pasta.path());
        // Only the two good files load; the bad ones between them stop nothing after them.
        QCOMPARE(conjunto.modelos().size(), 2);
        // Index 1 is d-bom.json, renamed to 40 x 25 B so it does not clash with b-bom.json.
        QCOMPARE(conjunto.modelos()[1].modelo.tipos[0].nome, QStringLiteral("40 x 25 B"));
        QCOMPARE(conjunto.erros().size(), 2);
        QVERIFY2(conjunto.erros()[0].startsWith(pasta.filePath(QStringLiteral("a-quebrado.json")) +
                                                QStringLiteral(", linha 3: o texto não é um modelo em JSON")),
                 qPrintable(conjunto.erros()[0]));
        QVERIFY2(conjunto.erros()[1].startsWith(pasta.filePath(QStringLiteral("c-vazio.json")) +
                                                QStringLiteral(", linha 1: o texto não é um modelo em JSON")),
                 qPrintable(conjunto.erros()[1]));
    }

    void embutidosIdaEVolta()
    {
        const QVector<ModeloLayout> modelos = modelosDoPrograma();
        QCOMPARE(modelos.size(), 18);
        for (const ModeloLayout& m : modelos) {
            const QByteArray json = EscritorModelo::json(m);
            // The written bytes must read back, with the class as the file name, to a model equal
            // to the original.
            const LeitorModelo::Resultado r = LeitorModelo::ler(json, m.definicao.classe);
            QVERIFY2(r.ok(), qPrintable(r.erros.join(QLatin1Char('\n'))));
            QVERIFY2(*r.modelo == m, qPrintable(m.definicao.classe));
            // Writing the read model again must give the same bytes, so reading and writing never
            // reorder anything.
            QCOMPARE(EscritorModelo::json(*r.modelo), json); // the same bytes again: a stable order
        }
    }

    void gravarEmArquivo()
    {
        QTemporaryDir pasta;
        // Writes the first built-in model to a real file and reads it back with lerArquivo.
        const ModeloLayout m = modelosDoPrograma().first();
        const QString caminho = pasta.filePath(QStringLiteral("modelo.json"));
        QString erro;
        QVERIFY2(EscritorModelo::gravar(m, caminho, &erro), qPrintable(erro));
        const LeitorModelo::Resultado r = LeitorModelo::lerArquivo(caminho);
        QVERIFY2(r.ok(), qPrintable(r.erros.join(QLatin1Char('\n'))));
        QVERIFY(*r.modelo == m);

        // A path in a folder that does not exist must fail with a message naming that path and
        // leave no file.
        const QString semPasta = pasta.filePath(QStringLiteral("nao-existe/modelo.json"));
        QVERIFY(!EscritorModelo::gravar(m, semPasta, &erro));
        QVERIFY2(erro.startsWith(QStringLiteral("Não foi possível gravar o modelo em ") + semPasta),
                 qPrintable(erro));
        QVERIFY(!QFile::exists(semPasta));
    }

    void valido()
    {
        const LeitorModelo::Resultado r = LeitorModelo::ler(kBase.toUtf8(), QStringLiteral("bom.json"));
        QVERIFY2(r.ok(), qPrintable(r.erros.join(QLatin1Char('\n'))));
        QCOMPARE(r.modelo->tipos.size(), 1);
        QCOMPARE(r.modelo->definicao.elementos.size(), 2);
        QCOMPARE(r.modelo->definicao.elementos[1].simbologia, Simbologia::Ean13);
        // 3 is the line of the tipos list that holds the first type.
        QCOMPARE(r.linhaDoTipo(0), 3);
    }

    // Each row changes one piece of the valid model; the message names the file, the line and the field.
    void arquivosRuins_data()
    {
        QTest::addColumn<QString>("de");
        QTest::addColumn<QString>("para");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("não é JSON") << "\"formato\": 1,"
                                    << "\"formato\": 1"
                                    << "ruim.json, linha 3: o texto não é um modelo em JSON (objeto não "
                                       "terminado: falta \",\" entre dois "
                                       "campos ou o } final).";
        // The fragment here is all of kBase, so the text becomes a bare JSON list.
        QTest::newRow("não é um objeto")
            << kBase << "[1, 2]"
            << "ruim.json, linha 1: o texto não é um modelo em JSON (o arquivo deveria "
               "começar com {).";
        // An unknown key is named by its full path, down to elementos[0].fonte.italico.
        QTest::newRow("campo desconhecido")
            << "\"px\": 13}"
            << "\"px\": 13, \"italico\": true}"
            << "ruim.json, linha 7, campo elementos[0].fonte.italico: campo desconhecido.";
        QTest::newRow("campo de outro tipo de elemento")
            << "\"simbologia\": \"ean13\","
            << "\"simbologia\": \"ean13\", \"textoLongo\": \"corta\","
            << "ruim.json, linha 8, campo elementos[1].textoLongo: campo desconhecido.";
        // A type without nome is reported at its own path, tipos[0].nome.
        QTest::newRow("nome ausente")
            << "{\"nome\": \"40 x 25\"}"
            << "{\"ean13\": true}"
            << "ruim.json, linha 3, campo tipos[0].nome: campo obrigatório ausente.";
        // A number written as a string is refused for its type, not read as 13.
        QTest::newRow("tipo de valor errado") << "\"px\": 13}"
                                              << "\"px\": \"13\"}"
                                              << "ruim.json, linha 7, campo elementos[0].fonte.px: deveria "
                                                 "ser um número inteiro maior que zero.";
        QTest::newRow("lista no lugar de objeto")
            << "\"pagina\": {\"larguraMm\": 40, \"alturaMm\": 25}"
            << "\"pagina\": [40, 25]"
            << "ruim.json, linha 4, campo pagina: deveria ser um objeto ({ … }).";
        QTest::newRow("coluna desconhecida")
            << "\"coluna\": \"REF\""
            << "\"coluna\": \"REFERENCIA\""
            << "ruim.json, linha 7, campo elementos[0].coluna: coluna \"REFERENCIA\" "
               "desconhecida (aceitas: REF, MOD, COR, COD_BARRAS, MATERIAL, TAM, "
               "DESCRICAO, ESTAMPA, SKU, PRECO).";
        QTest::newRow("simbologia desconhecida") << "\"ean13\","
                                                 << "\"qrcode\","
                                                 << "ruim.json, linha 8, campo elementos[1].simbologia: "
                                                    "valor \"qrcode\" desconhecido (aceitos: code128a, "
                                                    "ean13, gs1-128a, code128auto).";
        // x 160 lies past the band's 151 px width, so nothing of the box would print.
        QTest::newRow("caixa fora da banda") << "{\"x\": 4, \"y\": 4,"
                                             << "{\"x\": 160, \"y\": 4,"
                                             << "ruim.json, linha 7, campo elementos[0].caixa: a caixa (x "
                                                "160, y 4, 100 × 15 px) fica fora da banda "
                                                "(151 × 94 px): nada dela seria impresso.";
        QTest::newRow("banda fora da página") << "\"largura\": 151"
                                              << "\"largura\": 160"
                                              << "ruim.json, linha 5, campo banda: a banda (x 0, y 0, 160 × "
                                                 "94 px) sai da página (152 × 95 px).";
        QTest::newRow("código pequeno demais a 203 dpi")
            << "\"largura\": 140"
            << "\"largura\": 40"
            << "ruim.json, linha 9, campo elementos[1].caixa: a caixa do código de barras (x 4, y 30, 40 × "
               "50 px) é "
               "pequena demais para o símbolo a 203 dpi (não cabe um ponto por módulo).";
        // A type's rule may only name a barcode element of the model; kBase's is called codigo,
        // not barras.
        QTest::newRow("regra do tipo sem o elemento")
            << "{\"nome\": \"40 x 25\"}"
            << "{\"nome\": \"40 x 25\", \"codigoBarras\": {\"acao\": \"ocultar\", \"elemento\": \"barras\"}}"
            << "ruim.json, linha 3, campo tipos[0].codigoBarras.elemento: não há elemento de código de "
               "barras "
               "chamado \"barras\".";
        QTest::newRow("formato mais novo")
            << "\"formato\": 1"
            << "\"formato\": 2"
            << "ruim.json, linha 2, campo formato: formato 2 não suportado (este "
               "programa lê até o formato 1).";
        // The bounds of a file: each refused at its field with the bound it passes.
        const QString banda = QStringLiteral("\"altura\": 94},");
        // Three 60 px cells reach x 180, past the 152 px page, though one cell alone fits the
        // band.
        QTest::newRow("grade que sai da página")
            << banda
            << banda +
                   " \"grade\": {\"colunas\": 3, \"larguraCelula\": 60, \"linhas\": 1, \"alturaLinha\": 94},"
            << "ruim.json, linha 5, campo grade: as células da grade, 3 × 1 de 60 × 94 px com 0 px entre as "
               "colunas, vão da banda até x 180, y 94 e saem da página (152 × 95 px).";
        // The bound of 100 refuses both 65536 and 46341, whose squares, 4294967296 and 2147488281,
        // lie past INT_MAX.
        QTest::newRow("grade de 65536 colunas")
            << banda
            << banda + " \"grade\": {\"colunas\": 65536, \"larguraCelula\": 1, \"linhas\": 1, "
                       "\"alturaLinha\": 94},"
            << "ruim.json, linha 5, campo grade.colunas: o valor 65536 passa do máximo de 100.";
        QTest::newRow("grade de 46341 linhas")
            << banda
            << banda + " \"grade\": {\"colunas\": 1, \"larguraCelula\": 151, \"linhas\": 46341, "
                       "\"alturaLinha\": 1},"
            << "ruim.json, linha 5, campo grade.linhas: o valor 46341 passa do máximo de 100.";
        // A value near the top of double's range is refused by the 1000 mm bound and printed as
        // 1e+308.
        QTest::newRow("página de 1e308 mm")
            << "\"larguraMm\": 40"
            << "\"larguraMm\": 1e308"
            << "ruim.json, linha 4, campo pagina.larguraMm: o valor 1e+308 passa do máximo de 1000 mm.";
        QTest::newRow("página de 10 m")
            << "\"alturaMm\": 25"
            << "\"alturaMm\": 10000"
            << "ruim.json, linha 4, campo pagina.alturaMm: o valor 10000 passa do máximo de 1000 mm.";
        // A negative margin is refused with its own value.
        QTest::newRow("margem negativa") << "\"alturaMm\": 25}"
                                         << "\"alturaMm\": 25, \"margensMm\": {\"superior\": -1.5}}"
                                         << "ruim.json, linha 4, campo pagina.margensMm.superior: a margem "
                                            "não pode ser negativa (-1.5 mm).";
        // 30 + 20 = 50 mm passes the 40 mm page width; the message is filed under esquerda, the
        // first of the pair.
        QTest::newRow("margens mais largas que a página")
            << "\"alturaMm\": 25}"
            << "\"alturaMm\": 25, \"margensMm\": {\"esquerda\": 30, \"direita\": 20}}"
            << "ruim.json, linha 4, campo pagina.margensMm.esquerda: as margens esquerda e direita (30 + 20 "
               "mm) "
               "passam da largura da página (40 mm).";
        QTest::newRow("fonte de 10^9 px")
            << "\"px\": 13}"
            << "\"px\": 1000000000}"
            << "ruim.json, linha 7, campo elementos[0].fonte.px: o valor 1000000000 passa do máximo de 1000.";
        // y 5000 passes the 3780 bound on box coordinates.
        QTest::newRow("caixa além do limite")
            << "{\"x\": 4, \"y\": 4,"
            << "{\"x\": 4, \"y\": 5000,"
            << "ruim.json, linha 7, campo elementos[0].caixa.y: o valor 5000 passa do máximo de 3780.";
        // muitos is the list's opening plus 299 empty objects; put in place of that opening it
        // adds them ahead of the two elements already there, 301 in all.
        QString muitos = QStringLiteral("\"elementos\": [");
        for (int i = 0; i < 299; ++i)
            muitos += QStringLiteral("{}, ");
        // The list size is checked once, and the empty elements bring no messages of their own.
        QTest::newRow("301 elementos")
            << "\"elementos\": [" << muitos
            << "ruim.json, linha 6, campo elementos: a lista tem 301 itens; o máximo é 300.";
        // notas nests ten lists inside the root object, eleven levels; the [ inside the string
        // does not count, and the unknown field notas brings no message of its own.
        QTest::newRow("aninhamento profundo")
            << "\"formato\": 1,"
            << "\"formato\": 1, \"notas\": [[[[[[[[[[\"[\"]]]]]]]]]],"
            << "ruim.json, linha 2: há objetos e listas mais de 10 níveis um dentro do outro.";
    }
    void arquivosRuins()
    {
        QFETCH(QString, de);
        QFETCH(QString, para);
        QFETCH(QString, mensagem);
        // Only the first occurrence of de is replaced, so each row picks a fragment whose first
        // match is the spot to change.
        QString texto = kBase;
        // A fragment missing from kBase fails here, by name, instead of testing the unchanged
        // valid text.
        QVERIFY2(texto.contains(de), qPrintable(de));
        texto.replace(texto.indexOf(de), de.size(), para);
        const LeitorModelo::Resultado r = LeitorModelo::ler(texto.toUtf8(), QStringLiteral("ruim.json"));
        QVERIFY(!r.ok());
        // Each bad row must produce exactly one message.
        QCOMPARE(r.erros, QStringList{mensagem});
    }

    // However many faults a file has, its messages stop at a bound, the others counted in one more line.
    void mensagensDeUmArquivo()
    {
        // Each empty element lacks five fields; the two good ones stay.
        QString elementos = QStringLiteral("\"elementos\": [\n");
        // 50 empty elements go ahead of the two good ones; with five required fields missing from
        // each, that is 250 problems.
        for (int i = 0; i < 50; ++i)
            elementos += QStringLiteral("    {},\n");
        QString texto = kBase;
        texto.replace(QStringLiteral("\"elementos\": [\n"), elementos);
        const LeitorModelo::Resultado r = LeitorModelo::ler(texto.toUtf8(), QStringLiteral("ruim.json"));
        QVERIFY(!r.ok());
        // The list stops at 20 messages plus one summary line, 21 entries.
        QCOMPARE(r.erros.size(), 21);
        QCOMPARE(r.erros.first(),
                 QStringLiteral("ruim.json, linha 7, campo elementos[0].nome: campo obrigatório ausente."));
        QCOMPARE(r.erros[19],
                 QStringLiteral("ruim.json, linha 10, campo elementos[3].fonte: campo obrigatório ausente."));
        // 250 problems less the 20 shown leaves 230 for the summary.
        QCOMPARE(r.erros.last(), QStringLiteral("ruim.json: … e mais 230 problemas."));
    }

    // The turned text of the 29 x 90 follows each row: the template's columns, trimmed.
    void textoDoModelo()
    {
        LinhaImpressao l;
        l.REF = QStringLiteral("\tA1 ");
        l.COR = QStringLiteral("Azul\r");
        l.TAM = QStringLiteral("38");
        // Each {COLUMN} takes the row's value trimmed of spaces, tabs and line breaks; the text
        // around it stays.
        QCOMPARE(LayoutEtiqueta::textoDoModelo(QStringLiteral("Ref:{REF} {COR} {TAM}"), l),
                 QStringLiteral("Ref:A1 Azul 38"));
        // The name in braces matches whatever its case, and an empty column such as SKU leaves
        // nothing.
        QCOMPARE(LayoutEtiqueta::textoDoModelo(QStringLiteral("{ref}-{SKU}"), l), QStringLiteral("A1-"));
        // Text without braces comes back unchanged.
        QCOMPARE(LayoutEtiqueta::textoDoModelo(QStringLiteral("sem colunas"), l),
                 QStringLiteral("sem colunas"));
    }
};

QTEST_MAIN(TstModelos)
#include "tst_modelos.moc"
