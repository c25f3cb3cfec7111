// What travels between a computer and the shop's Firebird server, seen from the network: a relay of
// our own between the program and a real server keeps every byte.

#include "data/Configuracao.h"
#include "data/Credenciais.h"
#include "data/FbError.h"
#include "data/Tdm.h"
#include "fixtures/BancoTeste.h"
#include "fixtures/RetransmissorGravador.h"
#include "fixtures/ServidorFirebirdPrivado.h"
#include "fixtures/ServidorTeste.h"

#include <QTest>
#include <memory>
#include <optional>

namespace {

// A reference nothing else on the wire could spell by chance.
const QString kReferencia = QStringLiteral("ZQXSIGILO7731");

int portaDe(const QString& endereco) // "host/porta"
{
    const qsizetype barra = endereco.indexOf(QLatin1Char('/'));
    return barra < 0 ? 3050 : endereco.mid(barra + 1).toInt();
}

// The program's ordinary work on a record: a new record, a barcode number issued for one of its sizes,
// and the record read back.
void trabalhar(FbConnection& fb)
{
    const qint64 id = fb.nextGeneratorValue(QStringLiteral("GEN_ETQ"));
    fb.execute(QStringLiteral("INSERT INTO ETQ (ID, REF, COR, MODELO) VALUES (?, ?, 'AZUL', 'M01')"),
               {id, kReferencia});
    const qint64 numero = fb.nextGeneratorValue(QStringLiteral("GEN_CODBARRAS"));
    fb.execute(QStringLiteral("INSERT INTO COD_BARRAS (ID, REF, TAMANHO, COR, COD_BARRAS) "
                              "VALUES (?, ?, '38', 'AZUL', '2000000000017')"),
               {numero, kReferencia});
    FbResultSet rs = fb.query(QStringLiteral("SELECT REF FROM ETQ WHERE REF = ?"), {kReferencia});
    QVERIFY(rs.next());
    QCOMPARE(rs.value(0).toString(), kReferencia);
    rs.close();
}

} // namespace

class TstConexaoServidor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nadaVaiEmClaroPelaRede_data();
    void nadaVaiEmClaroPelaRede();
};

void TstConexaoServidor::nadaVaiEmClaroPelaRede_data()
{
    QTest::addColumn<bool>("servidorExigeCifra");
    QTest::addColumn<QStringList>("conf"); // of a private server; none: the shared one
    QTest::addColumn<bool>("senhasLegadas");
    QTest::addColumn<QString>("explicacao"); // of the refusal
    QTest::newRow("servidor que exige a cifra") << true << QStringList() << false << QString();
    QTest::newRow("servidor que aceita conexões em claro")
        << false
        << QStringList{QStringLiteral("WireCrypt = Disabled"), QStringLiteral("AuthServer = Srp256, Srp")}
        << false << QStringLiteral("criptografia");
    // The old login cannot make a key for the wire: such a server talks in clear.
    QTest::newRow("servidor só com a autenticação antiga")
        << false
        << QStringList{QStringLiteral("WireCrypt = Enabled"), QStringLiteral("AuthServer = Legacy_Auth")}
        << true << QStringLiteral("autenticação");
}

// The program connects as a shop's computer does (rotulim.ini and credentials.ini through Tdm). A server
// that encrypts gets the work done and the wire shows neither the password nor the record's reference; a
// server that would take them in clear is refused before anything is sent, with a Portuguese message.
void TstConexaoServidor::nadaVaiEmClaroPelaRede()
{
    QFETCH(bool, servidorExigeCifra);
    QFETCH(QStringList, conf);
    QFETCH(bool, senhasLegadas);
    QFETCH(QString, explicacao);
    EXIGIR_SERVIDOR_FIREBIRD();

    std::unique_ptr<BancoTeste> compartilhado;
    std::unique_ptr<ServidorFirebirdPrivado> privado;
    QString arquivo;
    Credenciais credenciais;
    int porta;
    if (servidorExigeCifra) {
        compartilhado = BancoTeste::noServidor();
        arquivo = compartilhado->arquivo();
        credenciais.senhaBanco = ServidorTeste::senha();
        porta = portaDe(ServidorTeste::endereco());
    } else {
        privado = std::make_unique<ServidorFirebirdPrivado>(
            conf,
            senhasLegadas ? ServidorFirebirdPrivado::Senhas::Legado : ServidorFirebirdPrivado::Senhas::Srp);
        QVERIFY2(privado->problema().isEmpty(), qPrintable(privado->problema()));
        arquivo = privado->pasta() + QStringLiteral("/loja.fdb");
        const QString falha = privado->criarBanco(arquivo);
        QVERIFY2(falha.isEmpty(), qPrintable(falha));
        credenciais.senhaBanco = privado->senhaSysdba();
        porta = privado->porta();
    }

    RetransmissorGravador rede{quint16(porta)};
    Configuracao configuracao;
    configuracao.conexao = QStringLiteral("Servidor");
    configuracao.pathBase = QStringLiteral("127.0.0.1/%1:%2").arg(rede.porta()).arg(arquivo);
    Tdm dm;
    std::optional<FbError> recusa;
    try {
        dm.abrirConexao(configuracao, credenciais);
        trabalhar(dm.FB);
        dm.FB.close();
    } catch (const FbError& e) {
        recusa = e;
    }

    // What the wire shows comes first: it is the point, whatever the program did.
    QVERIFY(rede.conexoes() >= 1);
    const QByteArray gravado = rede.gravado();
    QVERIFY(!gravado.isEmpty());
    QVERIFY2(!gravado.contains(kReferencia.toUtf8()), "the record's reference went in clear");
    QVERIFY2(!gravado.contains(credenciais.senhaBanco.toUtf8()), "the password went in clear");

    if (servidorExigeCifra) {
        QVERIFY2(!recusa, qPrintable(recusa ? recusa->textoParaUsuario() : QString()));
    } else {
        QVERIFY2(recusa, "connected to a server that takes the password and the data in clear");
        QVERIFY2(recusa->explicacao().contains(explicacao) &&
                     recusa->explicacao().contains(QLatin1String("rotulim-db servidor preparar")),
                 qPrintable(recusa->textoParaUsuario()));
    }
}

QTEST_GUILESS_MAIN(TstConexaoServidor)
#include "tst_conexaoservidor.moc"
