// Print rows of a generation, and the barcode numbers they carry, against a real database.

#include "data/FbConnection.h"
#include "data/FbError.h"
#include "data/Tamanhos.h"
#include "fixtures/BancoTeste.h"
#include "fixtures/ReleRede.h"
#include "labels/Ean13.h"
#include "labels/EmissorCodigoBarras.h"
#include "labels/ErroEtiqueta.h"
#include "labels/GeradorEtiquetas.h"
#include "layouts/LoteEtiquetas.h"

#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <atomic>
#include <functional>
#include <latch>
#include <thread>

using Quantidades = QMap<QString, QString>;
// Registering the map type lets QFETCH and addColumn carry a label-to-count map as a column of
// test data.
Q_DECLARE_METATYPE(Quantidades)

namespace {

// Fills one text per position of Tamanhos, in catalog order, taking each size's text from the map
// by its label and an empty text when the label is absent. Because the result is indexed by
// catalog position, the map's own key order never reaches the generator. A test can still reset
// one entry afterwards to stand for a size with no editor.
GeradorEtiquetas::TextosQuantidade quantidades(const QMap<QString, QString>& porRotulo)
{
    GeradorEtiquetas::TextosQuantidade q;
    for (size_t i = 0; i < Tamanhos.size(); ++i)
        q[i] = porRotulo.value(Tamanhos[i].rotulo, QString());
    return q;
}

// Iterating LinhasImpressao visits each row its count of times, so a size with count 3 contributes
// three equal entries here.
QStringList coluna(const LinhasImpressao& linhas, const QString& nome)
{
    QStringList valores;
    for (const LinhaImpressao& l : linhas)
        valores << l.valor(nome);
    return valores;
}

// Fixed record that most tests expand. PRECO {1999, -1} is 1999 × 10^-1 = 199.9, which the preco
// rows show printed as R$ 199,90. Pass a distinct ref when a test needs numbers that no earlier
// expansion has issued.
RegistroEtiqueta registro(const QString& ref = QStringLiteral("R100"),
                          const QString& cor = QStringLiteral("Preto"))
{
    RegistroEtiqueta r;
    r.REF = ref;
    r.COR = cor;
    r.MODELO = QStringLiteral("Tênis Casual");
    r.MATERIAL = QStringLiteral("Couro");
    r.ESTAMPA = QStringLiteral("Lisa");
    r.SKU = QStringLiteral("SKU-1");
    r.PRECO = FbNumeric{1999, -1};
    return r;
}

// The type with a barcode. Passed with an emitter, it makes expandir ask for numbers, as opposed
// to the "Sem Código Barras" and other types in expansao, which leave COD_BARRAS empty.
const QString kCom60x30 = QStringLiteral("60 x 30 - Com Código Barras");
// Text expected when the wait for the configuration row's lock runs out while another connection
// holds it.
const QString kOutroComputador =
    QStringLiteral("Outro computador está imprimindo etiquetas neste momento. Aguarde e tente novamente.");

// Text expected when the emitter's connection already has a transaction of its own open.
const QString kEdicaoAberta =
    QStringLiteral("Uma edição está em andamento: salve ou cancele a edição antes de gerar etiquetas.");

// Returns the first column of the first row, or an invalid QVariant when the query yields no rows.
// An invalid value reads as an empty string in base() and as 0 in emitidos().
QVariant consultar(FbConnection& fb, const QString& sql)
{
    FbResultSet rs = fb.query(sql);
    return rs.next() ? rs.value(0) : QVariant();
}

} // namespace

// Two copies of the program on the database of the row: in this process through the embedded engine,
// or as in a shop, through the server.
#define DUAS_COPIAS()                                                                                        \
    BANCO_DO_MODO(banco);                                                                                    \
    FbConnection esta, outra;                                                                                \
    esta.open(banco->settings());                                                                            \
    outra.open(banco->settings())

// Each test runs against a fresh embedded database built in init and dropped in cleanup, so the
// base and the issued numbers start from the same state every time.
class TstGeracao : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;
    // Opened in init on m_banco, and closed in cleanup before the database is destroyed.
    FbConnection m_fb;

    // The base is the 12-digit text in configuration row 1 that the next number is built from. A
    // fresh database holds 200000000001, which gives 2000000000015 after its check digit, and then
    // the base advances to 200000000002.
    QString base() { return base(m_fb); }
    static QString base(FbConnection& fb)
    {
        return consultar(fb, QStringLiteral("SELECT COD_BARRAS FROM TBLCONFIG WHERE ID = 1")).toString();
    }
    int emitidos() { return emitidos(m_fb); }
    // Counts the stored rows of issued numbers. Reusing a number for a known reference and size
    // adds no row, as emiteUmNumeroPorTamanho shows.
    static int emitidos(FbConnection& fb)
    {
        return consultar(fb, QStringLiteral("SELECT COUNT(*) FROM COD_BARRAS")).toInt();
    }
    // Takes a QVariant so that a test can also store NULL, as in the "nula" row of baseInvalida.
    void definirBase(const QVariant& base)
    {
        m_fb.execute(QStringLiteral("UPDATE TBLCONFIG SET COD_BARRAS = ? WHERE ID = 1"), {base});
    }

private Q_SLOTS:
    // Tamanhos must be filled before quantidades() or any loop over Tamanhos runs, so it is done
    // once for the whole case.
    void initTestCase() { InicializarTamanhos(); }
    // A new embedded database per test keeps the base at 200000000001 and COD_BARRAS empty at the
    // start.
    void init()
    {
        m_banco = BancoTeste::embutido();
        m_fb.open(m_banco->settings());
    }
    // The connection is closed first, while the database it is attached to still exists.
    void cleanup()
    {
        m_fb.close();
        m_banco.reset();
    }

    // An empty erro means a digit is expected. Otherwise digito is unused and the exception text
    // must match. Worked example for 400638133393: digits in odd places sum to 4+0+3+1+3+9=20,
    // digits in even places sum to 0+6+8+3+3+3=23, and 20 + 3×23 = 89, so the check digit is (10 −
    // 9) mod 10 = 1.
    void digitoVerificador_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<int>("digito");
        QTest::addColumn<QString>("erro");
        const QString tamanho = QStringLiteral("O código EAN deve conter exatamente 12 dígitos.");
        QTest::newRow("GS1 4006381333931") << "400638133393" << 1 << "";
        QTest::newRow("GS1 5901234123457") << "590123412345" << 7 << "";
        QTest::newRow("GS1 9780201379624") << "978020137962" << 4 << "";
        QTest::newRow("doze zeros") << "000000000000" << 0 << "";
        // 200000000001 gives 2 plus 3×1 = 5, so the check digit is 5. That is the first number a
        // fresh database issues.
        QTest::newRow("loja 2000000000015") << "200000000001" << 5 << "";
        QTest::newRow("onze dígitos") << "20000000000" << -1 << tamanho;
        QTest::newRow("vazio") << "" << -1 << tamanho;
        QTest::newRow("treze dígitos") << "2000000000011" << -1 << tamanho;
        QTest::newRow("letra") << "20000000000A" << -1 << "'A' não é um valor inteiro válido";
        // A digit outside ASCII is rejected with the same message as a letter.
        QTest::newRow("dígito árabe")
            << QStringLiteral("20000000000٣") << -1 << QStringLiteral("'٣' não é um valor inteiro válido");
    }
    // When the call throws, the digit comparison is skipped and only the message is checked. When
    // it returns, the row must not have expected an error.
    void digitoVerificador()
    {
        QFETCH(QString, base);
        QFETCH(int, digito);
        QFETCH(QString, erro);
        try {
            QCOMPARE(Ean13::digitoVerificador(base), digito);
            QVERIFY(erro.isEmpty());
        } catch (const ErroEtiqueta& e) {
            QCOMPARE(QString::fromUtf8(e.what()), erro);
        }
    }

    // The tamanhos column is the TAM of every printed label in order, so a count of 2 appears
    // twice. ref is the REF each of those labels must carry.
    void expansao_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<Quantidades>("qtd");
        QTest::addColumn<QStringList>("tamanhos");
        QTest::addColumn<QString>("ref");
        QTest::newRow("ordem do catálogo")
            << QStringLiteral("60 x 30 - Sem Código Barras") << Quantidades{{"P", "2"}, {"38", "3"}}
            << QStringList{"38", "38", "38", "P", "P"} << "R100";
        // Only a plain positive integer count prints: 0, −2, "x" and "1e3" all produce no label,
        // which leaves just U.
        QTest::newRow("0, negativo, letras, brancos")
            << QStringLiteral("100 x 25")
            << Quantidades{{"20", "0"}, {"21", "-2"}, {"22", "x"}, {"23", "1e3"}, {"U", "1"}}
            << QStringList{"U"} << "R100";
        // The surrounding space and tab do not stop this type from being recognised as the laser
        // one, whose labels prefix REF with "REF:".
        QTest::newRow("laser: REF:") << QStringLiteral(" 25,4 x 66,7 (laser)\t")
                                     << Quantidades{{"33/34", "1"}} << QStringList{"33/34"} << "REF:R100";
        // ref is never compared here because no label is produced.
        QTest::newRow("tudo vazio") << QStringLiteral("100 x 25") << Quantidades{} << QStringList{} << "";
        QTest::newRow("tipo vazio") << QString() << Quantidades{{"G6", "1"}} << QStringList{"G6"} << "R100";
        QTest::newRow("tipo fora da lista")
            << QStringLiteral("60 x 30") << Quantidades{{"50", "2"}} << QStringList{"50", "50"} << "R100";
    }
    // Passes the C locale and no emitter. The row fields and the model-plus-colour description
    // must come through unchanged on every label.
    void expansao()
    {
        QFETCH(QString, tipo);
        QFETCH(Quantidades, qtd);
        QFETCH(QStringList, tamanhos);
        QFETCH(QString, ref);
        // No barcode type: the database is never asked.
        const auto linhas =
            GeradorEtiquetas::expandir(registro(), tipo, quantidades(qtd), nullptr, QLocale::c());
        QCOMPARE(coluna(linhas, QStringLiteral("TAM")), tamanhos);
        for (const LinhaImpressao& l : linhas) {
            QCOMPARE(l.REF, ref);
            QCOMPARE(l.COD_BARRAS, QString());
            QCOMPARE(l.DESCRICAO, QStringLiteral("Tênis Casual Preto"));
            QCOMPARE(l.MOD, QStringLiteral("Tênis Casual"));
            QCOMPARE(l.SKU, QStringLiteral("SKU-1"));
        }
    }

    // A size's labels are one row with its count: a typo of 99999 in twenty sizes is twenty rows, not
    // two million, and label i still reads its own size.
    void umaLinhaPorTamanho()
    {
        Quantidades q;
        const QStringList rotulos = {"33", "34", "35", "36", "37", "38", "39", "40", "41", "42",
                                     "43", "44", "45", "46", "47", "48", "P",  "M",  "G",  "GG"};
        for (const QString& r : rotulos)
            q[r] = QStringLiteral("99999");
        const LinhasImpressao linhas =
            GeradorEtiquetas::expandir(registro(), QStringLiteral("100 x 25"), quantidades(q), nullptr);
        // 20 sizes × 99999 = 1999980 labels, yet only 20 groups are held.
        QCOMPARE(linhas.size(), 1999980);
        QCOMPARE(linhas.grupos().size(), 20);
        QCOMPARE(linhas[0].TAM, linhas.grupos()[0].linha.TAM);
        // Index 99998 is the last label of group 0, and 99999 is the first of group 1.
        QCOMPARE(linhas[99998].TAM, linhas.grupos()[0].linha.TAM);
        QCOMPARE(linhas[99999].TAM, linhas.grupos()[1].linha.TAM);
        QCOMPARE(linhas[1999979].TAM, linhas.grupos()[19].linha.TAM);

        // Walking the labels visits each row its count of times, in order.
        LinhasImpressao poucas;
        poucas.acrescentar(linhas.grupos()[0].linha, 3);
        // A row added with count 0 contributes nothing, neither to iteration nor to size(). The
        // iteration therefore goes straight from the first row to the third.
        poucas.acrescentar(linhas.grupos()[1].linha, 0);
        poucas.acrescentar(linhas.grupos()[2].linha, 2);
        QStringList vistos;
        for (const LinhaImpressao& l : poucas)
            vistos << l.TAM;
        const QString a = linhas.grupos()[0].linha.TAM;
        const QString c = linhas.grupos()[2].linha.TAM;
        QCOMPARE(vistos, (QStringList{a, a, a, c, c}));
        QCOMPARE(poucas.size(), 5);
        // Indexing walks the counts the same way: labels 0–2 belong to the first row, so index 3
        // falls in the third.
        QCOMPARE(poucas[3].TAM, c);
    }

    // A size whose entry holds no value is skipped even though its neighbour has a count.
    void editorAusenteEhPulado()
    {
        auto q = quantidades({{"20", "1"}, {"21", "1"}});
        q[0].reset(); // no editor for size 20 on the window
        const auto linhas = GeradorEtiquetas::expandir(registro(), QStringLiteral("100 x 25"), q, nullptr);
        QCOMPARE(coluna(linhas, QStringLiteral("TAM")), QStringList{"21"});
    }

    // The description is model, a space and then the colour, so an empty colour leaves the
    // trailing space.
    void descricaoComCorVazia()
    {
        RegistroEtiqueta r = registro();
        r.COR.clear();
        const auto linhas =
            GeradorEtiquetas::expandir(r, QStringLiteral("100 x 25"), quantidades({{"M", "1"}}), nullptr);
        QCOMPARE(linhas.at(0).DESCRICAO, QStringLiteral("Tênis Casual "));
    }

    // "sem preço" becomes nullopt, which is formatted as zero. The separators, the currency symbol
    // and the non-breaking space after R$ come from the locale passed in.
    void preco_data()
    {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QVariant>("preco");
        QTest::addColumn<QString>("texto");
        QTest::newRow("pt_BR") << "pt_BR" << QVariant::fromValue(FbNumeric{1999, -1})
                               << QStringLiteral("R$\u00A0199,90");
        // {12345, −1} is 1234.5, printed with a thousands dot and two decimals.
        QTest::newRow("pt_BR milhar")
            << "pt_BR" << QVariant::fromValue(FbNumeric{12345, -1}) << QStringLiteral("R$\u00A01.234,50");
        QTest::newRow("sem preço") << "pt_BR" << QVariant() << QStringLiteral("R$\u00A00,00");
        QTest::newRow("en_US") << "en_US" << QVariant::fromValue(FbNumeric{5, -1}) << QStringLiteral("$0.50");
    }
    void preco()
    {
        QFETCH(QString, local);
        QFETCH(QVariant, preco);
        QFETCH(QString, texto);
        const std::optional<FbNumeric> valor =
            preco.isValid() ? std::optional<FbNumeric>(preco.value<FbNumeric>()) : std::nullopt;
        QCOMPARE(GeradorEtiquetas::precoFormatado(valor, QLocale(local)), texto);
    }

    // A record with a barcode of its own uses it as given, trailing space included, on every
    // label. No number is issued and the base stays where it was.
    void eanProprioVence()
    {
        RegistroEtiqueta r = registro();
        r.COD_BARRAS = QStringLiteral("7891234567895 ");
        EmissorCodigoBarras emissor(m_fb);
        const auto linhas =
            GeradorEtiquetas::expandir(r, kCom60x30, quantidades({{"38", "2"}, {"39", "1"}}), &emissor);
        QCOMPARE(coluna(linhas, QStringLiteral("COD_BARRAS")),
                 QStringList(3, QStringLiteral("7891234567895 ")));
        QCOMPARE(emitidos(), 0);
        QCOMPARE(base(), QStringLiteral("200000000001"));
    }

    // Numbers are issued per size, not per label. The three labels of 38 share 2000000000015, and
    // 39 gets 2000000000022 (from 200000000002: 2 plus 3×2 = 8, so the check digit is 2). The base
    // ends at 200000000003.
    void emiteUmNumeroPorTamanho()
    {
        EmissorCodigoBarras emissor(m_fb);
        const auto q = quantidades({{"38", "3"}, {"39", "1"}});
        const auto linhas = GeradorEtiquetas::expandir(registro(), kCom60x30, q, &emissor);
        const QStringList esperados = {"2000000000015", "2000000000015", "2000000000015", "2000000000022"};
        QCOMPARE(coluna(linhas, QStringLiteral("COD_BARRAS")), esperados);
        QCOMPARE(emitidos(), 2);
        QCOMPARE(base(), QStringLiteral("200000000003"));

        // Again: nothing new, same numbers.
        QCOMPARE(coluna(GeradorEtiquetas::expandir(registro(), kCom60x30, q, &emissor),
                        QStringLiteral("COD_BARRAS")),
                 esperados);
        // Another colour of the same reference reuses them.
        const auto outraCor =
            GeradorEtiquetas::expandir(registro(QStringLiteral("R100"), QStringLiteral("Branco")), kCom60x30,
                                       quantidades({{"39", "1"}}), &emissor);
        // A different colour of reference R100 gets back the number already stored for size 39,
        // without issuing or advancing the base.
        QCOMPARE(outraCor.at(0).COD_BARRAS, QStringLiteral("2000000000022"));
        QCOMPARE(emitidos(), 2);
        QCOMPARE(base(), QStringLiteral("200000000003"));

        FbResultSet rs = m_fb.query(
            QStringLiteral("SELECT ID, REF, TAMANHO, COR, COD_BARRAS FROM COD_BARRAS ORDER BY ID"));
        QVERIFY(rs.next());
        QCOMPARE(rs.value(0).toInt(), 1);
        QCOMPARE(rs.value(2).toString(), QStringLiteral("38"));
        QCOMPARE(rs.value(3).toString(), QStringLiteral("Preto"));
    }

    // A batch whose sizes take far more than one parameter holds (the text then goes as a blob, read in
    // windows that cut through accented characters), on databases of each character set: every size
    // gets the next number in list order, and its row keeps its reference, colour and size as sent.
    void loteGrandeNumeradoEmOrdem_data()
    {
        QTest::addColumn<QString>("charset");
        QTest::newRow("UTF8") << QStringLiteral("UTF8");
        QTest::newRow("WIN1252") << QStringLiteral("WIN1252");
        QTest::newRow("NONE") << QStringLiteral("NONE");
    }
    // 400 requests × 2 sizes = 800 numbers. Number n (counting from 0) belongs to request n/2 and
    // size n%2. Its base is "2" followed by n+1 padded to 11 digits, so n = 0 gives 200000000001
    // and then check digit 5.
    void loteGrandeNumeradoEmOrdem()
    {
        QFETCH(QString, charset);
        const std::unique_ptr<BancoTeste> banco = BancoTeste::embutido(CriadorBanco::Esquema::Atual, charset);
        FbConnection fb;
        fb.open(banco->settings());
        QVector<EmissorCodigoBarras::Pedido> pedidos;
        for (int i = 0; i < 400; ++i)
            pedidos.append({registro(QStringLiteral("Ação-%1").arg(i), QStringLiteral("Café com Leite Çá")),
                            {QStringLiteral("38"), QStringLiteral("G1")}});
        EmissorCodigoBarras emissor(fb);
        // The accented reference and colour have to come back unchanged from the database under
        // each character set.
        const QVector<QStringList> codigos = emissor.codigosPara(pedidos);
        QCOMPARE(emissor.emitidos(), 800);
        FbResultSet rs =
            fb.query(QStringLiteral("SELECT REF, COR, TAMANHO, COD_BARRAS FROM COD_BARRAS ORDER BY ID"));
        for (int n = 0; n < 800; ++n) {
            const QString esperado = QStringLiteral("2%1").arg(n + 1, 11, 10, QLatin1Char('0')) +
                                     QString::number(Ean13::digitoVerificador(
                                         QStringLiteral("2%1").arg(n + 1, 11, 10, QLatin1Char('0'))));
            QCOMPARE(codigos[n / 2][n % 2], esperado);
            QVERIFY(rs.next());
            QCOMPARE(rs.value(0).toString(), pedidos[n / 2].registro.REF);
            QCOMPARE(rs.value(1).toString(), pedidos[n / 2].registro.COR);
            QCOMPARE(rs.value(2).toString(), pedidos[n / 2].tamanhos[n % 2]);
            QCOMPARE(rs.value(3).toString(), esperado);
        }
        // Exactly 800 rows: none missing and none extra.
        QVERIFY(!rs.next());
    }

    // The base is handled as text. The leading zero survives both in the number and in the
    // advanced base, because 012345678901 + 1 is stored as 012345678902.
    void baseComZeroAEsquerda()
    {
        definirBase(QStringLiteral("012345678901"));
        EmissorCodigoBarras emissor(m_fb);
        QCOMPARE(emissor.codigoPara(registro(), QStringLiteral("P")), QStringLiteral("0123456789012"));
        QCOMPARE(base(), QStringLiteral("012345678902"));
        // The check digit of 012345678902 is 9: 20 from the odd places plus 3×27 = 101.
        QCOMPARE(emissor.codigoPara(registro(), QStringLiteral("M")), QStringLiteral("0123456789029"));
    }

    // A base that cannot give a number: the error, nothing written.
    void baseInvalida_data()
    {
        QTest::addColumn<QVariant>("base");
        QTest::addColumn<QString>("erro");
        // Empty and NULL bases fail with the same length message.
        QTest::newRow("vazia") << QVariant(QString()) << "O código EAN deve conter exatamente 12 dígitos.";
        QTest::newRow("nula") << QVariant() << "O código EAN deve conter exatamente 12 dígitos.";
        QTest::newRow("letra") << QVariant(QStringLiteral("2000000000X1"))
                               << "'X' não é um valor inteiro válido";
    }
    // After the error, no row may be stored and no transaction may be left open on the connection.
    void baseInvalida()
    {
        QFETCH(QVariant, base);
        QFETCH(QString, erro);
        definirBase(base);
        EmissorCodigoBarras emissor(m_fb);
        try {
            GeradorEtiquetas::expandir(registro(), kCom60x30, quantidades({{"40", "1"}}), &emissor);
            QFAIL("a number was issued from a bad base");
        } catch (const ErroEtiqueta& e) {
            QCOMPARE(QString::fromUtf8(e.what()), erro);
        }
        QCOMPARE(emitidos(), 0);
        QVERIFY(!m_fb.inTransaction());
    }

    // The database refuses to advance the base: the issued row is rolled back with it.
    void falhaNoMeioNaoDeixaRastro()
    {
        // The trigger fires on any update of TBLCONFIG, so the step that advances the base always
        // fails. Any insert of a number made in the same transaction must vanish with it.
        m_fb.execute(QStringLiteral("CREATE EXCEPTION E_RECUSA 'configuração bloqueada'"));
        m_fb.execute(QStringLiteral("CREATE TRIGGER T_RECUSA FOR TBLCONFIG BEFORE UPDATE AS BEGIN "
                                    "EXCEPTION E_RECUSA; END"));
        EmissorCodigoBarras emissor(m_fb);
        try {
            emissor.codigoPara(registro(), QStringLiteral("41"));
            QFAIL("issued although the base could not advance");
        } catch (const FbError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("configuração bloqueada")), qPrintable(e.message()));
        }
        QCOMPARE(emitidos(), 0);
        QCOMPARE(base(), QStringLiteral("200000000001"));
        QVERIFY(!m_fb.inTransaction());
    }

    // A record being edited holds the connection's transaction: a generation on that connection neither
    // issues into it nor commits or rolls it back, for one size and for a record's group of sizes alike.
    void edicaoAbertaFicaIntacta_data()
    {
        QTest::addColumn<bool>("grupo");
        QTest::newRow("um tamanho") << false;
        QTest::newRow("grupo de tamanhos") << true;
    }
    // The edit's row is written inside a transaction opened here, then the emitter is given the
    // same connection.
    void edicaoAbertaFicaIntacta()
    {
        QFETCH(bool, grupo);
        m_fb.startTransaction();
        m_fb.execute(QStringLiteral("INSERT INTO ETQ (ID, REF, COR) VALUES (900, 'EDICAO', 'Azul')"));
        EmissorCodigoBarras emissor(m_fb);
        try {
            if (grupo)
                GeradorEtiquetas::expandir(registro(), kCom60x30,
                                           quantidades({{QStringLiteral("38"), QStringLiteral("2")},
                                                        {QStringLiteral("39"), QStringLiteral("1")}}),
                                           &emissor);
            else
                emissor.codigoPara(registro(), QStringLiteral("38"));
            QFAIL("issued inside the edit's transaction");
        } catch (const std::exception& e) {
            QCOMPARE(QString::fromUtf8(e.what()), kEdicaoAberta);
        }
        // The generation must leave the edit's transaction open.
        QVERIFY(m_fb.inTransaction());
        const QString linhaDaEdicao = QStringLiteral("SELECT COUNT(*) FROM ETQ WHERE REF = 'EDICAO'");
        QCOMPARE(consultar(m_fb, linhaDaEdicao).toInt(), 1);
        FbConnection outra;
        outra.open(m_banco->settings());
        // The edit's row is uncommitted, so a second connection cannot see it, and it finds no
        // issued number either.
        QCOMPARE(consultar(outra, linhaDaEdicao).toInt(), 0);
        QCOMPARE(emitidos(outra), 0);
        m_fb.rollback();
        // After the rollback the edit's row is gone for both connections, and the base was never
        // touched.
        QCOMPARE(consultar(outra, linhaDaEdicao).toInt(), 0);
        QCOMPARE(consultar(m_fb, linhaDaEdicao).toInt(), 0);
        QCOMPARE(base(), QStringLiteral("200000000001"));
    }

    // The numbers issued by the server carry the check digit Ean13 gives, from bases of every kind
    // (leading zeros, nines that carry into the next digit, random ones), and the base advances by one
    // per number, kept at twelve digits.
    void digitoDoServidorComoEan13()
    {
        QMap<QString, QString> umDeCada;
        for (const TTamanho& t : Tamanhos)
            umDeCada.insert(t.rotulo, QStringLiteral("1"));
        // These bases include leading zeros and runs of nines, so that adding 53 carries across
        // digits. 099999999990 becomes 100000000043, and its width stays at 12.
        QStringList inicios = {"000000000000", "000000000989", "012345678901",
                               "099999999990", "789000000000", "999999998900"};
        // The upper bound keeps a random base plus 53 below twelve nines, so it never needs a 13th
        // digit.
        for (int i = 0; i < 14; ++i)
            inicios << QString::number(QRandomGenerator::global()->bounded(Q_INT64_C(999999990000)))
                           .rightJustified(12, QLatin1Char('0'));
        EmissorCodigoBarras emissor(m_fb);
        // Each base gets its own reference D<n>, so every one of its 53 sizes needs a new number.
        for (qsizetype n = 0; n < inicios.size(); ++n) {
            definirBase(inicios[n]);
            const QStringList numeros =
                coluna(GeradorEtiquetas::expandir(registro(QStringLiteral("D%1").arg(n)), kCom60x30,
                                                  quantidades(umDeCada), &emissor),
                       QStringLiteral("COD_BARRAS"));
            QCOMPARE(numeros.size(), 53);
            qint64 b = inicios[n].toLongLong();
            for (const QString& numero : numeros) {
                const QString esperadaBase = QString::number(b++).rightJustified(12, QLatin1Char('0'));
                QCOMPARE(numero, esperadaBase + QString::number(Ean13::digitoVerificador(esperadaBase)));
            }
            // One emitter advances the base by exactly one per issued number, starting from
            // whatever definirBase stored.
            QCOMPARE(base(), QString::number(b).rightJustified(12, QLatin1Char('0')));
        }
        // 20 bases × 53 sizes = 1060 rows.
        QCOMPARE(emitidos(), 53 * int(inicios.size()));
    }

    // Through a relay that counts the round trips to the server (a shop's server may be a town away):
    // a record's numbers cost a few round trips whether they are all new or all known, and so do the
    // numbers of a batch of records, however many sizes they have.
    void poucasIdasEVoltasAoServidor()
    {
        // The relay forwards to the test server at the host and port taken from its address. The
        // connection then goes to the relay's local port, so every round trip passes through it
        // and is counted.
        EXIGIR_SERVIDOR_FIREBIRD();
        const std::unique_ptr<BancoTeste> banco = BancoTeste::noServidor();
        const QString endereco = ServidorTeste::endereco();
        ReleRede rele(endereco.section(QLatin1Char('/'), 0, 0).toStdString(),
                      endereco.section(QLatin1Char('/'), 1).toInt());
        FbConnectionSettings pelaRede = banco->settings();
        pelaRede.database = QStringLiteral("127.0.0.1/%1:%2").arg(rele.porta()).arg(banco->arquivo());
        FbConnection fb;
        fb.open(pelaRede);
        // Returns how many round trips the relay saw while f ran.
        const auto idasEVoltas = [&rele](const std::function<void()>& f) {
            const std::uint64_t antes = rele.totais().idasEVoltas;
            f();
            return rele.totais().idasEVoltas - antes;
        };
        QMap<QString, QString> umDeCada;
        for (const TTamanho& t : Tamanhos)
            umDeCada.insert(t.rotulo, QStringLiteral("1"));

        EmissorCodigoBarras emissor(fb);
        QStringList novos, conhecidos;
        const std::uint64_t paraNovos = idasEVoltas([&] {
            novos = coluna(GeradorEtiquetas::expandir(registro(QStringLiteral("A1")), kCom60x30,
                                                      quantidades(umDeCada), &emissor),
                           QStringLiteral("COD_BARRAS"));
        });
        // The same reference again: all 53 numbers are known this time, and the bound on round
        // trips is tighter than for new ones.
        const std::uint64_t paraConhecidos = idasEVoltas([&] {
            conhecidos = coluna(GeradorEtiquetas::expandir(registro(QStringLiteral("A1")), kCom60x30,
                                                           quantidades(umDeCada), &emissor),
                                QStringLiteral("COD_BARRAS"));
        });
        QCOMPARE(novos.size(), 53);
        // All 53 new numbers are distinct.
        QCOMPARE(QSet<QString>(novos.begin(), novos.end()).size(), 53);
        QCOMPARE(conhecidos, novos);
        QCOMPARE(emitidos(fb), 53);
        QVERIFY2(paraNovos <= 6, qPrintable(QString::number(paraNovos)));
        QVERIFY2(paraConhecidos <= 4, qPrintable(QString::number(paraConhecidos)));

        // Five records of ten sizes each, read and issued as "Gerar Etiquetas" of the list does.
        QVector<QVariant> ids;
        // Q30 to Q39 set to 1 give each record ten sizes, so the batch issues 5 × 10 = 50 new
        // numbers on top of the earlier 53, 103 in all.
        for (int i = 1; i <= 5; ++i) {
            fb.execute(
                QStringLiteral("INSERT INTO ETQ (ID, REF, COR, MODELO, TIPO_ETQ, Q30, Q31, Q32, Q33, Q34, "
                               "Q35, Q36, Q37, Q38, Q39) VALUES (?, ?, 'Preto', 'Tênis', ?, 1, 1, 1, 1, 1, "
                               "1, 1, 1, 1, 1)"),
                {i, QStringLiteral("L%1").arg(i), kCom60x30});
            ids << i;
        }
        LoteEtiquetas lote(fb);
        QVERIFY(lote.ler(ids));
        const std::uint64_t paraLote = idasEVoltas([&] { QVERIFY(lote.gerar(QDate(2026, 1, 2))); });
        QCOMPARE(lote.numerosEmitidos(), 50);
        QCOMPARE(emitidos(fb), 103);
        // The numbers, and the configuration's logo the pages are drawn with.
        QVERIFY2(paraLote <= 10, qPrintable(QString::number(paraLote)));
    }

    // Two programs on one database: each issue reads the base afresh under a lock, so numbers never
    // repeat.
    void doisEmissoresNuncaRepetem()
    {
        // Each of the two emitters has its own connection to the same database, so one cannot see
        // the other's in-memory state.
        FbConnection outra;
        outra.open(m_banco->settings());
        EmissorCodigoBarras a(m_fb);
        EmissorCodigoBarras b(outra);
        const QString n1 = a.codigoPara(registro(QStringLiteral("A1")), QStringLiteral("38"));
        const QString n2 = b.codigoPara(registro(QStringLiteral("B1")), QStringLiteral("38"));
        const QString n3 = a.codigoPara(registro(QStringLiteral("C1")), QStringLiteral("38"));
        QCOMPARE(QSet<QString>({n1, n2, n3}).size(), 3);
        // Three issues from 200000000001 leave the base at 200000000004.
        QCOMPARE(base(), QStringLiteral("200000000004"));
    }

    // Two copies print at the same moment, every size of a reference of their own: each issue waits
    // for the other's to end, both generations succeed, and no number repeats.
    void duasCopiasAoMesmoTempo_data() { BancoTeste::linhasDeModo(); }
    void duasCopiasAoMesmoTempo()
    {
        DUAS_COPIAS();
        FbConnection* copia[2] = {&esta, &outra};
        QMap<QString, QString> umDeCada;
        for (const TTamanho& t : Tamanhos)
            umDeCada.insert(t.rotulo, QStringLiteral("1"));
        // Each thread writes only its own slot, and the slots are read only after both joins.
        QStringList numeros[2];
        QString erro[2];
        // Both threads construct their emitter and record first, then wait at the latch, so the
        // two generations start as close together as possible.
        std::latch largada(2);
        auto gerar = [&](int i) {
            try {
                EmissorCodigoBarras emissor(*copia[i]);
                const RegistroEtiqueta r = registro(QStringLiteral("REF-%1").arg(i));
                largada.arrive_and_wait();
                numeros[i] = coluna(GeradorEtiquetas::expandir(r, kCom60x30, quantidades(umDeCada), &emissor),
                                    QStringLiteral("COD_BARRAS"));
            } catch (const std::exception& e) {
                erro[i] = QString::fromUtf8(e.what());
            }
        };
        std::thread primeira(gerar, 0);
        std::thread segunda(gerar, 1);
        primeira.join();
        segunda.join();

        QCOMPARE(erro[0], QString());
        QCOMPARE(erro[1], QString());
        QCOMPARE(numeros[0].size(), 53);
        QCOMPARE(numeros[1].size(), 53);
        QCOMPARE(QSet<QString>(numeros[0].begin(), numeros[0].end())
                     .unite(QSet<QString>(numeros[1].begin(), numeros[1].end()))
                     .size(),
                 106);
        // 2 × 53 = 106 distinct numbers, so the base ends at 200000000001 + 106 = 200000000107.
        QCOMPARE(emitidos(esta), 106);
        QCOMPARE(base(esta), QStringLiteral("200000000107"));
    }

    // The other copy ends its issue while this one waits: this one goes on from the base the other
    // committed, not from the one it could have read before.
    void esperaPelaOutraCopia_data() { BancoTeste::linhasDeModo(); }
    void esperaPelaOutraCopia()
    {
        DUAS_COPIAS();
        // The other copy changes the base to 200000000050 and holds its uncommitted update on row
        // 1.
        outra.startTransaction();
        outra.execute(QStringLiteral("UPDATE TBLCONFIG SET COD_BARRAS = '200000000050' WHERE ID = 1"));

        QString numero, erro;
        // Atomic because the polling loop below reads it while the issuing thread sets it.
        std::atomic<bool> terminou = false;
        std::thread emissao([&] {
            try {
                // The 60-second wait outlasts the polling below, so this issue waits for the
                // commit instead of timing out.
                EmissorCodigoBarras emissor(esta, std::chrono::seconds(60));
                numero = emissor.codigoPara(registro(), QStringLiteral("38"));
            } catch (const std::exception& e) {
                erro = QString::fromUtf8(e.what());
            }
            terminou = true;
        });
        // Until the issue is seen waiting for the row (or has ended without waiting).
        FbConnection monitor;
        monitor.open(banco->settings());
        // Polls the monitoring table for an active statement containing WITH LOCK on another
        // connection. The monitor's own query also contains that text, which is why
        // CURRENT_CONNECTION is excluded. The loop also stops if the issue has already ended.
        while (!terminou && consultar(monitor, QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS "
                                                              "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                                              "AND MON$STATE = 1 AND MON$SQL_TEXT CONTAINING "
                                                              "'WITH LOCK'"))
                                    .toInt() == 0)
            QThread::msleep(10);
        // Committing only once the issue is seen waiting shows that it reads the base after the
        // other copy's change.
        outra.commit();
        emissao.join();

        QCOMPARE(erro, QString());
        // From the committed base 200000000050 (7 from the odd places, 0 from the even), the check
        // digit is 3, and the base then becomes 200000000051.
        QCOMPARE(numero, QStringLiteral("2000000000503"));
        QCOMPARE(base(esta), QStringLiteral("200000000051"));
    }

    // The other copy holds the row longer than this one waits: a message for the clerk, nothing written.
    void esperaEsgotadaAvisa_data() { BancoTeste::linhasDeModo(); }
    void esperaEsgotadaAvisa()
    {
        DUAS_COPIAS();
        outra.startTransaction();
        // The other copy updates a different column of the same row, and that alone holds the row
        // the issue needs.
        outra.execute(QStringLiteral("UPDATE TBLCONFIG SET IMP_ZEBRA = 'x' WHERE ID = 1"));
        EmissorCodigoBarras emissor(esta, std::chrono::seconds(1));
        try {
            emissor.codigoPara(registro(), QStringLiteral("38"));
            QFAIL("issued while the other copy held the row");
        } catch (const ErroEtiqueta& e) {
            QCOMPARE(QString::fromUtf8(e.what()), kOutroComputador);
        }
        // The timeout leaves no transaction open on this connection.
        QVERIFY(!esta.inTransaction());
        outra.rollback();
        QCOMPARE(emitidos(esta), 0);
        QCOMPARE(base(esta), QStringLiteral("200000000001"));
        // Once the row is free, the same emitter issues the first number of a fresh database, so
        // nothing was consumed by the failed attempt.
        QCOMPARE(emissor.codigoPara(registro(), QStringLiteral("38")), QStringLiteral("2000000000015"));
    }
};

// Runs the case without a GUI application. The moc include that follows is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TstGeracao)
#include "tst_geracao.moc"
