// Model files: every built-in layout survives writing and reading unchanged, and a bad file gets messages
// that name the file, the line and the field.

#include "labels/TiposEtiqueta.h"
#include "layouts/FabricaLayouts.h"
#include "layouts/engine/LayoutEtiqueta.h"
#include "layouts/modelos/EscritorModelo.h"
#include "layouts/modelos/LeitorModelo.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each built-in layout with the types printed with it, as the program has them.
QVector<ModeloLayout> embutidos()
{
    QVector<ModeloLayout> modelos;
    QSet<TiposEtiqueta::Saida> vistas;
    const auto& todos = TiposEtiqueta::todos();
    for (int i = 0; i < todos.size(); ++i) {
        if (todos[i].saida == TiposEtiqueta::Saida::Zebra || vistas.contains(todos[i].saida))
            continue;
        vistas.insert(todos[i].saida);
        ModeloLayout m;
        m.definicao = FabricaLayouts::criar(todos[i].saida)->definicao();
        for (int j = i; j < todos.size(); ++j)
            if (todos[j].saida == todos[i].saida)
                m.tipos.append({todos[j].nome, j, todos[j].codigoBarras, todos[j].acaoCodigo,
                                todos[j].elementoCodigo, todos[j].imagens});
        modelos.append(m);
    }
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
    void embutidosIdaEVolta()
    {
        const QVector<ModeloLayout> modelos = embutidos();
        QCOMPARE(modelos.size(), 18);
        for (const ModeloLayout& m : modelos) {
            const QByteArray json = EscritorModelo::json(m);
            const LeitorModelo::Resultado r = LeitorModelo::ler(json, m.definicao.classe);
            QVERIFY2(r.ok(), qPrintable(r.erros.join(QLatin1Char('\n'))));
            QVERIFY2(*r.modelo == m, qPrintable(m.definicao.classe));
            QCOMPARE(EscritorModelo::json(*r.modelo), json); // the same bytes again: a stable order
        }
    }

    void gravarEmArquivo()
    {
        QTemporaryDir pasta;
        const ModeloLayout m = embutidos().first();
        const QString caminho = pasta.filePath(QStringLiteral("modelo.json"));
        QString erro;
        QVERIFY2(EscritorModelo::gravar(m, caminho, &erro), qPrintable(erro));
        const LeitorModelo::Resultado r = LeitorModelo::lerArquivo(caminho);
        QVERIFY2(r.ok(), qPrintable(r.erros.join(QLatin1Char('\n'))));
        QVERIFY(*r.modelo == m);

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
        QCOMPARE(r.linhasDosTipos, QVector<int>{3});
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
        QTest::newRow("não é um objeto")
            << kBase << "[1, 2]"
            << "ruim.json, linha 1: o texto não é um modelo em JSON (o arquivo deveria "
               "começar com {).";
        QTest::newRow("campo desconhecido")
            << "\"px\": 13}"
            << "\"px\": 13, \"italico\": true}"
            << "ruim.json, linha 7, campo elementos[0].fonte.italico: campo desconhecido.";
        QTest::newRow("campo de outro tipo de elemento")
            << "\"simbologia\": \"ean13\","
            << "\"simbologia\": \"ean13\", \"textoLongo\": \"corta\","
            << "ruim.json, linha 8, campo elementos[1].textoLongo: campo desconhecido.";
        QTest::newRow("nome ausente")
            << "{\"nome\": \"40 x 25\"}"
            << "{\"ean13\": true}"
            << "ruim.json, linha 3, campo tipos[0].nome: campo obrigatório ausente.";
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
    }
    void arquivosRuins()
    {
        QFETCH(QString, de);
        QFETCH(QString, para);
        QFETCH(QString, mensagem);
        QString texto = kBase;
        QVERIFY2(texto.contains(de), qPrintable(de));
        texto.replace(texto.indexOf(de), de.size(), para);
        const LeitorModelo::Resultado r = LeitorModelo::ler(texto.toUtf8(), QStringLiteral("ruim.json"));
        QVERIFY(!r.ok());
        QCOMPARE(r.erros, QStringList{mensagem});
    }

    // The turned text of the 29 x 90 follows each row: the template's columns, trimmed.
    void textoDoModelo()
    {
        LinhaImpressao l;
        l.REF = QStringLiteral("\tA1 ");
        l.COR = QStringLiteral("Azul\r");
        l.TAM = QStringLiteral("38");
        QCOMPARE(LayoutEtiqueta::textoDoModelo(QStringLiteral("Ref:{REF} {COR} {TAM}"), l),
                 QStringLiteral("Ref:A1 Azul 38"));
        QCOMPARE(LayoutEtiqueta::textoDoModelo(QStringLiteral("{ref}-{SKU}"), l), QStringLiteral("A1-"));
        QCOMPARE(LayoutEtiqueta::textoDoModelo(QStringLiteral("sem colunas"), l),
                 QStringLiteral("sem colunas"));
    }
};

QTEST_MAIN(TstModelos)
#include "tst_modelos.moc"
