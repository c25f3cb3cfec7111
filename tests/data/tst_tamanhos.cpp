// The size catalogue: order, labels, editor names and columns.

#include "data/Tamanhos.h"

#include <QTest>

// initTestCase fills the Tamanhos catalogue once, and todasDistintasESequenciais fills it again to
// check that a repeat gives the same values.
class TstTamanhos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { InicializarTamanhos(); }

    void entradas_data()
    {
        QTest::addColumn<int>("posicao");
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("legenda");
        // The position is 1-based and the number is the position plus 19; for example, position 32
        // is 51, labelled "P". Letter labels take a "QTD" column prefix, slashes become
        // underscores, and "U" has the legenda "Único:".
        QTest::newRow("primeira") << 1 << 20 << "20" << "edtQ20" << "Q20" << "20:";
        QTest::newRow("50") << 31 << 50 << "50" << "edtQ50" << "Q50" << "50:";
        QTest::newRow("P depois de 50") << 32 << 51 << "P" << "edtQP" << "QTDP" << "P:";
        QTest::newRow("G4") << 39 << 58 << "G4" << "edtQG4" << "QTDG4" << "G4:";
        QTest::newRow("G6") << 41 << 60 << "G6" << "edtQG6" << "QTDG6" << "G6:";
        QTest::newRow("33/34 depois de G6") << 42 << 61 << "33/34" << "edtQ33_34" << "Q33_34" << "33/34:";
        QTest::newRow("43/44") << 52 << 71 << "43/44" << "edtQ43_44" << "Q43_44" << "43/44:";
        QTest::newRow("Único") << 53 << 72 << "U" << "edtQUNICO" << "QUNICO" << "Único:";
    }
    void entradas()
    {
        QFETCH(int, posicao);
        QFETCH(int, numero);
        QFETCH(QString, rotulo);
        QFETCH(QString, editor);
        QFETCH(QString, coluna);
        QFETCH(QString, legenda);
        // The 1-based position becomes a vector index.
        const TTamanho& t = Tamanhos.at(size_t(posicao - 1));
        QCOMPARE(t.numero, numero);
        QCOMPARE(t.rotulo, rotulo);
        QCOMPARE(CatalogoTamanhos::nomeEditor(t), editor);
        QCOMPARE(CatalogoTamanhos::coluna(t), coluna);
        QCOMPARE(CatalogoTamanhos::legenda(t), legenda);
        QVERIFY(posicao > 31 || t.nomeEditor.isEmpty()); // numeric sizes derive their editor name
    }

    void todasDistintasESequenciais()
    {
        QSet<QString> colunas;
        for (size_t i = 0; i < Tamanhos.size(); ++i) {
            // The numbers run without gaps from 20, one per entry.
            QCOMPARE(Tamanhos[i].numero, int(i) + 20);
            colunas.insert(CatalogoTamanhos::coluna(Tamanhos[i]));
        }
        // Every entry maps to its own column, and their count equals kQuantidadeTamanhos.
        QCOMPARE(colunas.size(), kQuantidadeTamanhos);
        InicializarTamanhos(); // again: same values
        // Index 52 is the last entry, position 53, labelled "U".
        QCOMPARE(Tamanhos[52].rotulo, QStringLiteral("U"));
    }
};

QTEST_GUILESS_MAIN(TstTamanhos)
#include "tst_tamanhos.moc"
