// The shop's models beside the program's: their place in the type list, the files left out, a reload.

#include "fixtures/ModelosLoja.h"
#include "labels/TiposEtiqueta.h"
#include "layouts/DespachoEtiquetas.h"
#include "layouts/engine/LayoutEtiqueta.h"
#include "layouts/modelos/CatalogoModelos.h"
#include "layouts/modelos/ModeloLayout.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <sys/stat.h>

namespace {

QStringList nomes(const QVector<TiposEtiqueta::Tipo>& tipos)
{
    QStringList n;
    for (const TiposEtiqueta::Tipo& t : tipos)
        n << t.nome;
    return n;
}

} // namespace

class TstCatalogoModelos : public QObject
{
    Q_OBJECT

    QStringList m_doPrograma = nomes(CatalogoModelos(QString()).atual()->tipos);

private Q_SLOTS:
    // After the program's types (the Zebra ones in their places), by name whatever the files are called;
    // each with its own model and file.
    void lojaDepoisDoPrograma()
    {
        QCOMPARE(m_doPrograma.size(), 29);
        const ModelosLoja loja;
        const QString zeta =
            loja.escrever(QStringLiteral("a.json"), ModelosLoja::modelo(QStringLiteral("Zeta 40x25")));
        const QString alfa =
            loja.escrever(QStringLiteral("b.json"), ModelosLoja::modelo(QStringLiteral("alfa 40x25")));
        const CatalogoModelos catalogo(loja.pasta());
        const auto retrato = catalogo.atual();
        QCOMPARE(retrato->erros, QStringList());
        QCOMPARE(nomes(retrato->tipos), m_doPrograma + QStringList({"alfa 40x25", "Zeta 40x25"}));
        const TiposEtiqueta::Tipo& t = retrato->tipos[29];
        QCOMPARE(t.arquivo, alfa);
        QVERIFY(t.codigoBarras);
        QVERIFY(!t.zebra());
        QCOMPARE(t.modelo->definicao.paginaMm.width(), 40.0);
        QCOMPARE(retrato->tipos[30].arquivo, zeta);
        QVERIFY(retrato->tipos[29].modelo != retrato->tipos[30].modelo);
    }

    // A file that cannot be used is left out with its message; the other files stay.
    void deixadosDeFora_data()
    {
        // name=type: a model; name~type: the same with a field the format does not have; name:text: any file
        QTest::addColumn<QStringList>("arquivos");
        QTest::addColumn<QStringList>("ficam");
        QTest::addColumn<QStringList>("mensagens"); // %1: the folder
        QTest::newRow("tipo do programa")
            << QStringList{"a.json=60 x 30 - Com Código Barras", "b.json=Loja"} << QStringList{"Loja"}
            << QStringList{"%1/a.json, linha 4, campo tipos[0].nome: o tipo \"60 x 30 - Com Código Barras\" "
                           "já é de outro modelo (TfrmRep60x30.json, do programa)."};
        QTest::newRow("tipo da Zebra")
            << QStringList{"a.json=Loja", "z.json=60 x 30 - Sem Código Barras - ZEBRA"} << QStringList{"Loja"}
            << QStringList{"%1/z.json, linha 4, campo tipos[0].nome: o tipo \"60 x 30 - Sem Código Barras - "
                           "ZEBRA\" já é um tipo do programa."};
        QTest::newRow("dois arquivos com um nome")
            << QStringList{"a.json=Loja", "b.json=Loja", "c.json=Outra"} << QStringList{"Loja", "Outra"}
            << QStringList{"%1/b.json, linha 4, campo tipos[0].nome: o tipo \"Loja\" já é de outro modelo "
                           "(%1/a.json)."};
        QTest::newRow("não é JSON e campo desconhecido")
            << QStringList{"a.json:{", "b.json=Loja", "c.json~Outra"} << QStringList{"Loja"}
            << QStringList{"%1/a.json", "%1/c.json, linha 2, campo cor: campo desconhecido."};
        QTest::newRow("outros arquivos não são modelos")
            << QStringList{"leia.txt:{", "rotulim-modelo.schema.json:{}", "b.json=Loja"}
            << QStringList{"Loja"} << QStringList{};
    }
    void deixadosDeFora()
    {
        QFETCH(QStringList, arquivos);
        QFETCH(QStringList, ficam);
        QFETCH(QStringList, mensagens);
        const ModelosLoja loja;
        for (const QString& a : arquivos) {
            const qsizetype i = a.indexOf(QRegularExpression(QStringLiteral("[=~:]")));
            QByteArray texto = a[i] == u':' ? a.mid(i + 1).toUtf8() : ModelosLoja::modelo(a.mid(i + 1));
            if (a[i] == u'~')
                texto.replace("\"formato\": 1,", "\"formato\": 1, \"cor\": 1,");
            loja.escrever(a.left(i), texto);
        }
        const auto retrato = CatalogoModelos(loja.pasta()).atual();
        QCOMPARE(nomes(retrato->tipos), m_doPrograma + ficam);
        QCOMPARE(retrato->erros.size(), mensagens.size());
        for (qsizetype i = 0; i < mensagens.size(); ++i) {
            const QString esperada = mensagens[i].arg(loja.pasta());
            // Whole when it names the field's text, else its start (the reader's own words follow).
            if (esperada.endsWith(u'.'))
                QCOMPARE(retrato->erros[i], esperada);
            else
                QVERIFY2(retrato->erros[i].startsWith(esperada + u','), qPrintable(retrato->erros[i]));
        }
    }

    // Only regular files are read: a pipe is never opened (that would wait for a writer), a device never
    // read, a link followed only to a regular file inside the folder, a file past 1 MB refused by its size
    // unread. Each is left out with its message, the program's types stay; a model behind a link of the
    // folder, or of exactly 1 MB, is read.
    void soArquivosComuns_data()
    {
        QTest::addColumn<QString>("arquivo");  // what x.json is
        QTest::addColumn<QString>("mensagem"); // %1: the folder, %2: the model outside it; empty: read
        QTest::newRow("pipe") << "pipe"
                              << "%1/x.json: não é um arquivo comum (é um pipe): não foi lido.";
        QTest::newRow("link para um pipe da pasta")
            << "link para pipe"
            << "%1/x.json: não é um arquivo comum (é um pipe): não foi lido.";
        QTest::newRow("link para /dev/zero")
            << "link para /dev/zero"
            << "%1/x.json: é um link para fora da pasta do modelo (/dev/zero): não foi lido.";
        QTest::newRow("link para um modelo de fora")
            << "link para fora"
            << "%1/x.json: é um link para fora da pasta do modelo (%2): não foi lido.";
        QTest::newRow("link quebrado")
            << "link quebrado"
            << "%1/x.json: é um link para um arquivo que não existe: não foi lido.";
        QTest::newRow("200 MB")
            << "200 MB"
            << "%1/x.json: o arquivo tem 209715200 bytes; um modelo tem no máximo 1048576 "
               "bytes (1 MB): não foi lido.";
        QTest::newRow("1 MB e um byte") << "1 MB e um byte"
                                        << "%1/x.json: o arquivo tem 1048577 bytes; um modelo tem no máximo "
                                           "1048576 bytes (1 MB): não foi "
                                           "lido.";
        QTest::newRow("modelo de 1 MB") << "1 MB"
                                        << "";
        QTest::newRow("link para um modelo da pasta") << "link para dentro"
                                                      << "";
    }
    void soArquivosComuns()
    {
        QFETCH(QString, arquivo);
        QFETCH(QString, mensagem);
        const ModelosLoja loja;
        const QDir pasta(loja.pasta());
        const QString x = pasta.filePath(QStringLiteral("x.json"));
        const QString modeloFora = QFileInfo(loja.escrever(QStringLiteral("../fora.json"),
                                                           ModelosLoja::modelo(QStringLiteral("Loja"))))
                                       .canonicalFilePath();
        QByteArray texto = ModelosLoja::modelo(QStringLiteral("Loja"));
        if (arquivo == "pipe") {
            QCOMPARE(::mkfifo(QFile::encodeName(x).constData(), 0600), 0);
        } else if (arquivo == "link para pipe") {
            QCOMPARE(::mkfifo(QFile::encodeName(pasta.filePath(QStringLiteral("fila"))).constData(), 0600),
                     0);
            QVERIFY(QFile::link(QStringLiteral("fila"), x));
        } else if (arquivo == "link para /dev/zero") {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), x));
        } else if (arquivo == "link para fora") {
            QVERIFY(QFile::link(modeloFora, x));
        } else if (arquivo == "link quebrado") {
            QVERIFY(QFile::link(pasta.filePath(QStringLiteral("nada")), x));
        } else if (arquivo == "200 MB" || arquivo == "1 MB e um byte") {
            QFile grande(x);
            QVERIFY(grande.open(QIODevice::WriteOnly));
            // Sparse: nothing of it is on the disk.
            QVERIFY(grande.resize(arquivo == "200 MB" ? 200 * 1024 * 1024 : 1024 * 1024 + 1));
        } else if (arquivo == "1 MB") {
            loja.escrever(QStringLiteral("x.json"), texto + QByteArray(1024 * 1024 - texto.size(), ' '));
        } else if (arquivo == "link para dentro") {
            QVERIFY(pasta.mkpath(QStringLiteral("guardados")));
            loja.escrever(QStringLiteral("guardados/loja.json"), texto);
            QVERIFY(QFile::link(QStringLiteral("guardados/loja.json"), x));
        }
        const auto retrato = CatalogoModelos(loja.pasta()).atual();
        if (mensagem.isEmpty()) {
            QCOMPARE(retrato->erros, QStringList());
            QCOMPARE(nomes(retrato->tipos), m_doPrograma + QStringList{QStringLiteral("Loja")});
        } else {
            mensagem.replace(QStringLiteral("%1"), loja.pasta()).replace(QStringLiteral("%2"), modeloFora);
            QCOMPARE(retrato->erros, QStringList{mensagem});
            QCOMPARE(nomes(retrato->tipos), m_doPrograma);
        }
    }

    // A reload makes a new list: what was handed out before (a type, its model, the layout made from it)
    // stays as it was, and the next lookup sees the folder as it is now.
    void recarregarNaoMudaOQueFoiEntregue()
    {
        const ModelosLoja loja;
        loja.escrever(QStringLiteral("loja.json"), ModelosLoja::modelo(QStringLiteral("Loja")));
        CatalogoModelos catalogo(loja.pasta());
        const auto antes = catalogo.atual();
        const TiposEtiqueta::Tipo tipo = antes->tipos.last();
        DespachoEtiquetas despacho({});
        LayoutEtiqueta* layout = despacho.preparar(tipo).layout;
        QVERIFY(layout);

        QByteArray outro = ModelosLoja::modelo(QStringLiteral("Loja"));
        outro.replace("\"larguraMm\": 40", "\"larguraMm\": 45");
        loja.escrever(QStringLiteral("loja.json"), outro);
        catalogo.recarregar();
        QCOMPARE(catalogo.atual()->tipos.last().modelo->definicao.paginaMm.width(), 45.0);
        QCOMPARE(antes->tipos.last().modelo->definicao.paginaMm.width(), 40.0);
        QCOMPARE(tipo.modelo->definicao.paginaMm.width(), 40.0);
        QCOMPARE(despacho.existente(tipo), layout);
        QCOMPARE(layout->definicao().paginaMm.width(), 40.0);
        // The program's models are the same objects in every list: their layouts stay where they are.
        QCOMPARE(catalogo.atual()->tipos.first().modelo, antes->tipos.first().modelo);

        loja.remover(QStringLiteral("loja.json"));
        catalogo.recarregar();
        QCOMPARE(nomes(catalogo.atual()->tipos), m_doPrograma);
        QCOMPARE(antes->tipos.last().nome, QStringLiteral("Loja"));
    }

    // The process's list reads $XDG_DATA_HOME/rotulim/modelos; a record's type is looked up in it.
    void listaDoProcesso()
    {
        const ModelosLoja loja;
        QCOMPARE(CatalogoModelos::pastaDaLoja(), loja.pasta());
        loja.escrever(QStringLiteral("loja.json"), ModelosLoja::modelo(QStringLiteral("Loja 40 x 25")));
        CatalogoModelos::processo().recarregar();
        QVERIFY(TiposEtiqueta::procurar(QStringLiteral("Loja 40 x 25")));
        QVERIFY(TiposEtiqueta::temCodigoBarras(QStringLiteral("Loja 40 x 25")));
        QCOMPARE(TiposEtiqueta::todos().size(), 30);
        QCOMPARE(
            CatalogoModelos::mensagemAusente(QStringLiteral("Loja 40 x 25")),
            QStringLiteral("O modelo de etiqueta \"Loja 40 x 25\" não foi encontrado: restaure o arquivo "
                           "Loja_40_x_25.json em %1.")
                .arg(loja.pasta()));
        loja.remover(QStringLiteral("loja.json"));
        CatalogoModelos::processo().recarregar();
        QVERIFY(!TiposEtiqueta::procurar(QStringLiteral("Loja 40 x 25")));
    }
};

QTEST_MAIN(TstCatalogoModelos)
#include "tst_catalogomodelos.moc"
