// The record list: search, incremental fetching, and writing the row in edit.

#include "data/FbConnection.h"
#include "data/FbError.h"
#include "data/ModeloEtiquetas.h"
#include "fixtures/BancoTeste.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

// Before each test, init() takes the database from BancoTeste::embutido(), opens m_fb on it and
// seeds five rows; cleanup() releases both. Rows a test inserts and tables it alters therefore
// live only until that test ends.
class TstModeloEtiquetas : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;
    // The one connection every model in these tests is built on, except in
    // gravarNaoDesfazOutraCopia. It is opened in init() with m_banco's settings.
    FbConnection m_fb;

    // IMAGEM gets the bytes "foto-" followed by the id, so each record's picture is known. For
    // example, id 2 stores "foto-2", which cancelarDesfazNoModelo expects to see restored.
    void inserir(int id, const QVariant& ref, const QVariant& cor, const QString& modelo)
    {
        m_fb.execute(QStringLiteral("INSERT INTO ETQ (ID, REF, COR, MODELO, IMAGEM) VALUES (?, ?, ?, ?, ?)"),
                     {id, ref, cor, modelo, QByteArray("foto-") + QByteArray::number(id)});
    }
    // Reads REF for the rows the model holds now, in model order. rowCount() grows only as rows
    // are fetched, as buscaAosPoucos shows, so rows not yet fetched are left out.
    QStringList refs(const ModeloEtiquetas& m)
    {
        QStringList r;
        for (int i = 0; i < m.rowCount(); ++i)
            r << m.valor(i, QStringLiteral("REF")).toString();
        return r;
    }

private Q_SLOTS:
    void init()
    {
        m_banco = BancoTeste::embutido();
        m_fb.open(m_banco->settings());
        // MODELO values C, A, B, E, D put the full list in the order XAB1, Z9, ab12, K1, O'BRIEN.
        // Row 4 carries apostrophes and row 5 a null COR for the search cases.
        inserir(1, QStringLiteral("ab12"), QStringLiteral("azul"), QStringLiteral("C"));
        inserir(2, QStringLiteral("XAB1"), QStringLiteral("Azul Claro"), QStringLiteral("A"));
        inserir(3, QStringLiteral("Z9"), QStringLiteral("AZUL"), QStringLiteral("B"));
        inserir(4, QStringLiteral("O'BRIEN"), QStringLiteral("Verde D'Água"), QStringLiteral("E"));
        inserir(5, QStringLiteral("K1"), QVariant(), QStringLiteral("D"));
    }
    void cleanup()
    {
        // The connection is closed before the database it was opened on is released.
        m_fb.close();
        m_banco.reset();
    }

    void pesquisa_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("esperadas");
        const QStringList todas = {"XAB1", "Z9", "ab12", "K1", "O'BRIEN"}; // by MODELO
        QTest::newRow("vazio, Referência") << "Referência" << "" << todas;
        QTest::newRow("vazio, Cor") << "Cor" << "" << todas;
        // "azul" matches "azul", "Azul Claro" and "AZUL", so the colour search contains the text
        // and ignores case.
        QTest::newRow("Cor sem caixa") << "Cor" << "azul" << QStringList{"XAB1", "Z9", "ab12"};
        // "ab" finds XAB1 but not ab12, so the reference text is compared in upper case against
        // the stored text. It matches anywhere in the value, since "AB" is not at the start of
        // XAB1.
        QTest::newRow("Referência como guardada") << "Referência" << "ab" << QStringList{"XAB1"};
        // Text made only of blanks still filters: the row with a null COR (K1) drops out, while
        // empty text adds no condition at all.
        QTest::newRow("só brancos: não nulos") << "Cor" << " \t " << QStringList{"XAB1", "Z9", "ab12", "O'BRIEN"};
        // The surrounding blanks and the newline are dropped. The apostrophe and the accent are
        // then matched as plain text, without regard to case.
        QTest::newRow("aspas e acento") << "Cor" << " d'água\n" << QStringList{"O'BRIEN"};
        QTest::newRow("aspas na referência") << "Referência" << "o'brien" << QStringList{"O'BRIEN"};
        // The quote and the SQL keywords are matched as literal text, so no row contains them.
        QTest::newRow("injeção é só texto") << "Referência" << "' OR 1=1 --" << QStringList{};
        // A field name the model does not know adds no condition, so every row comes back.
        QTest::newRow("campo desconhecido: sem condição") << "Modelo" << "xyz" << todas;
        QTest::newRow("nada encontrado") << "Cor" << "roxo" << QStringList{};
        // Text longer than the REF column finds nothing instead of raising an error.
        QTest::newRow("mais longo que a coluna") << "Referência" << QString(80, QLatin1Char('A')) << QStringList{};
    }
    void pesquisa()
    {
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QStringList, esperadas);
        ModeloEtiquetas m(m_fb);
        m.pesquisar(campo, texto);
        QCOMPARE(refs(m), esperadas);
        // The column count is the same 70 whatever the search, and abrirVazio gives the same
        // count.
        QCOMPARE(m.columnCount(), 70);
        QVERIFY(!m.data(m.index(0, m.coluna(QStringLiteral("IMAGEM")))).isValid()); // pictures not read
    }

    void listaVaziaAoAbrir()
    {
        ModeloEtiquetas m(m_fb);
        m.abrirVazio();
        QCOMPARE(m.rowCount(), 0);
        QCOMPARE(m.columnCount(), 70);
        // An empty list has nothing left to fetch, so no later fetchMore is offered.
        QVERIFY(!m.canFetchMore());
    }

    void buscaAosPoucos()
    {
        // This adds 450 "Preto" rows, ids 100 to 549. None of the seeded colours contain "preto",
        // so the search returns exactly these rows. Their MODELO values M100 to M549 all have
        // three digits, so text order equals numeric order and row 449 is R549.
        for (int id = 100; id < 550; ++id)
            inserir(id, QStringLiteral("R%1").arg(id), QStringLiteral("Preto"), QStringLiteral("M%1").arg(id));
        ModeloEtiquetas m(m_fb);
        m.pesquisar(QStringLiteral("Cor"), QStringLiteral("preto"));
        // Only the first batch is loaded by the search; the rest arrive through fetchMore.
        QCOMPARE(m.rowCount(), ModeloEtiquetas::kLinhasPorLote);
        QVERIFY(m.canFetchMore());
        while (m.canFetchMore())
            m.fetchMore();
        QCOMPARE(m.rowCount(), 450);
        QCOMPARE(m.valor(449, QStringLiteral("REF")).toString(), QStringLiteral("R549"));
    }

    void inserirGravarNaTransacao()
    {
        ModeloEtiquetas m(m_fb);
        m.pesquisar(QStringLiteral("Referência"), QString());
        // The model writes inside the transaction the caller opened, and committing it is left to
        // the test.
        m_fb.startTransaction();
        // The new row is appended after the five loaded rows, so it gets index 5.
        const int linha = m.inserir();
        QCOMPARE(linha, 5);
        QVERIFY(m.setData(m.index(linha, m.coluna(QStringLiteral("ID"))), 77));
        QVERIFY(m.setData(m.index(linha, m.coluna(QStringLiteral("REF"))), QStringLiteral("NOVA")));
        // Q38 is given as the text "5" and reads back from the table as the integer 5.
        QVERIFY(m.setData(m.index(linha, m.coluna(QStringLiteral("Q38"))), QStringLiteral("5")));
        QVERIFY(!m.setData(m.index(0, m.coluna(QStringLiteral("REF"))), QStringLiteral("x"))); // not in edit
        // The length is given explicitly so that exactly these six bytes, starting with 0xFF 0xD8,
        // are stored.
        m.definirImagem(QByteArray("\xFF\xD8jpeg", 6));
        m.gravar();
        m_fb.commit();
        QCOMPARE(m.estado(), ModeloEtiquetas::Estado::Navegando);

        FbResultSet rs = m_fb.query(QStringLiteral("SELECT REF, Q38, IMAGEM FROM ETQ WHERE ID = 77"));
        QVERIFY(rs.next());
        QCOMPARE(rs.value(0).toString(), QStringLiteral("NOVA"));
        QCOMPARE(rs.value(1).toInt(), 5);
        QCOMPARE(rs.value(2).toByteArray(), QByteArray("\xFF\xD8jpeg", 6));
        // After saving, the model itself returns the new picture for the row, without another
        // search.
        QCOMPARE(*m.imagem(linha), QByteArray("\xFF\xD8jpeg", 6));
    }

    void cancelarDesfazNoModelo()
    {
        ModeloEtiquetas m(m_fb);
        m.pesquisar(QStringLiteral("Referência"), QString());
        m.inserir();
        // Cancelling an insert removes the appended row, which brings the count back to 5.
        m.cancelar();
        QCOMPARE(m.rowCount(), 5);
        m.alterar(0);
        m.setData(m.index(0, m.coluna(QStringLiteral("REF"))), QStringLiteral("MUDOU"));
        // Clearing the picture during the edit is visible at once through imagem(0).
        m.definirImagem(std::nullopt);
        QVERIFY(!m.imagem(0).has_value());
        // Cancelling restores both the text and the picture of row 0, which is XAB1 with id 2, so
        // its picture is "foto-2".
        m.cancelar();
        QCOMPARE(m.valor(0, QStringLiteral("REF")).toString(), QStringLiteral("XAB1"));
        QCOMPARE(*m.imagem(0), QByteArray("foto-2"));
    }

    void alterarEExcluir()
    {
        ModeloEtiquetas m(m_fb);
        m.pesquisar(QStringLiteral("Referência"), QStringLiteral("Z9"));
        m.alterar(0);
        m.setData(m.index(0, m.coluna(QStringLiteral("COR"))), QStringLiteral("Marrom Café"));
        m.definirImagem(std::nullopt); // picture removed
        m.gravar();
        FbResultSet rs = m_fb.query(QStringLiteral("SELECT COR, IMAGEM, ID FROM ETQ WHERE REF = 'Z9'"));
        QVERIFY(rs.next());
        QCOMPARE(rs.value(0).toString(), QStringLiteral("Marrom Café"));
        QVERIFY(rs.isNull(1));
        QCOMPARE(rs.value(2).toInt(), 3); // a change keeps its ID
        rs.close();

        // Deleting removes the row from the model and the record from ETQ.
        m.excluir(0);
        QCOMPARE(m.rowCount(), 0);
        FbResultSet conta = m_fb.query(QStringLiteral("SELECT COUNT(*) FROM ETQ WHERE ID = 3"));
        QVERIFY(conta.next());
        QCOMPARE(conta.value(0).toInt(), 0);
    }

    // Someone else deleted the record meanwhile: the change is refused, not silently lost.
    void alterarRegistroQueSumiu()
    {
        ModeloEtiquetas m(m_fb);
        m.pesquisar(QStringLiteral("Referência"), QStringLiteral("K1"));
        m_fb.execute(QStringLiteral("DELETE FROM ETQ WHERE ID = 5"));
        m.alterar(0);
        m.setData(m.index(0, m.coluna(QStringLiteral("COR"))), QStringLiteral("Preto"));
        // The saved row no longer exists, so gravar throws FbError. The model stays in Alterando,
        // so the edit is still held.
        QVERIFY_THROWS_EXCEPTION(FbError, m.gravar());
        QCOMPARE(m.estado(), ModeloEtiquetas::Estado::Alterando);
    }

    // A picture column declared as text, as older databases have it: the picture is stored and read
    // back byte for byte.
    void imagemEmColunaDeTexto_data()
    {
        QTest::addColumn<QString>("charset");
        QTest::newRow("NONE") << QStringLiteral("NONE");
        QTest::newRow("WIN1252") << QStringLiteral("WIN1252");
    }
    void imagemEmColunaDeTexto()
    {
        QFETCH(QString, charset);
        // IMAGEM is dropped and recreated as a text blob in the charset of this data row.
        m_fb.execute(QStringLiteral("ALTER TABLE ETQ DROP IMAGEM"));
        m_fb.execute(
            QStringLiteral("ALTER TABLE ETQ ADD IMAGEM BLOB SUB_TYPE TEXT CHARACTER SET %1").arg(charset));
        QImage desenho(24, 16, QImage::Format_RGB32);
        desenho.fill(Qt::blue);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        desenho.save(&buffer, "PNG");
        // The PNG starts with a byte above 0x7F and contains a zero byte, so any text conversion
        // on the way through would change it.
        QVERIFY(png.startsWith("\x89PNG") && png.contains('\0'));

        ModeloEtiquetas m(m_fb);
        m.pesquisar(QStringLiteral("Referência"), QStringLiteral("Z9"));
        m.alterar(0);
        m.definirImagem(png);
        m.gravar();
        // A second model reads the picture from the database, not from what m still holds.
        ModeloEtiquetas relida(m_fb);
        relida.pesquisar(QStringLiteral("Referência"), QStringLiteral("Z9"));
        const std::optional<QByteArray> lida = relida.imagem(0);
        QVERIFY(lida.has_value());
        QVERIFY(*lida == png);
        QCOMPARE(QImage::fromData(*lida).pixelColor(0, 0), QColor(Qt::blue));
    }

    // Two copies of the program on one database. While copy 1 has the record open, copy 2 changes columns
    // the window does not edit; copy 1 saves what it edits and copy 2's change stays.
    void gravarNaoDesfazOutraCopia_data() { BancoTeste::linhasDeModo(); }
    void gravarNaoDesfazOutraCopia()
    {
        BANCO_DO_MODO(banco);
        FbConnection copia1, copia2;
        copia1.open(banco->settings());
        copia2.open(banco->settings());
        copia2.execute(QStringLiteral("INSERT INTO ETQ (ID, REF, COR, DESCRICAO, FOLHA, Q38) "
                                      "VALUES (1, 'R1', 'Azul', 'antiga', 1, 2)"));

        ModeloEtiquetas m(copia1);
        m.pesquisar(QStringLiteral("Referência"), QStringLiteral("R1"));
        copia1.startTransaction();
        m.alterar(0);
        // The second connection changes DESCRICAO and FOLHA after m has loaded the row and entered
        // edit mode.
        copia2.execute(QStringLiteral("UPDATE ETQ SET DESCRICAO = 'nova', FOLHA = 7 WHERE ID = 1"));
        m.setData(m.index(0, m.coluna(QStringLiteral("COR"))), QStringLiteral("Verde"));
        m.setData(m.index(0, m.coluna(QStringLiteral("Q38"))), 3);
        // The saved values are COR and Q38 from m, while DESCRICAO and FOLHA keep the second
        // connection's 'nova' and 7. The save therefore does not write back columns it never
        // edited.
        m.gravar();
        copia1.commit();

        FbResultSet rs =
            copia2.query(QStringLiteral("SELECT COR, Q38, DESCRICAO, FOLHA FROM ETQ WHERE ID = 1"));
        QVERIFY(rs.next());
        QCOMPARE(rs.value(0).toString(), QStringLiteral("Verde"));
        QCOMPARE(rs.value(1).toInt(), 3);
        QCOMPARE(rs.value(2).toString(), QStringLiteral("nova"));
        QCOMPARE(rs.value(3).toInt(), 7);
    }

    // A new record writes what was given to it; every other column gets the table's default.
    void novaEtiquetaFicaComOsPadroes()
    {
        // The defaults are set before the model is built, so they apply to the insert it makes.
        m_fb.execute(QStringLiteral("ALTER TABLE ETQ ALTER COLUMN DESCRICAO SET DEFAULT 'sem descrição'"));
        m_fb.execute(QStringLiteral("ALTER TABLE ETQ ALTER COLUMN FOLHA SET DEFAULT 1"));
        ModeloEtiquetas m(m_fb);
        m.pesquisar(QStringLiteral("Referência"), QString());
        const int linha = m.inserir();
        m.setData(m.index(linha, m.coluna(QStringLiteral("ID"))), 90);
        m.setData(m.index(linha, m.coluna(QStringLiteral("REF"))), QStringLiteral("NOVA"));
        // Only ID and REF were given, yet DESCRICAO and FOLHA read back as the table defaults. The
        // insert therefore leaves unset columns out.
        m.gravar();

        FbResultSet rs = m_fb.query(QStringLiteral("SELECT REF, DESCRICAO, FOLHA FROM ETQ WHERE ID = 90"));
        QVERIFY(rs.next());
        QCOMPARE(rs.value(0).toString(), QStringLiteral("NOVA"));
        QCOMPARE(rs.value(1).toString(), QStringLiteral("sem descrição"));
        QCOMPARE(rs.value(2).toInt(), 1);
    }

    void falhaDeBancoFechaALista()
    {
        ModeloEtiquetas m(m_fb);
        m.pesquisar(QStringLiteral("Cor"), QString());
        // With the connection closed, the next search throws FbError. The list is left empty
        // rather than keeping the rows of the earlier search.
        m_fb.close();
        QVERIFY_THROWS_EXCEPTION(FbError, m.pesquisar(QStringLiteral("Cor"), QString()));
        QCOMPARE(m.rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TstModeloEtiquetas)
#include "tst_modeloetiquetas.moc"
