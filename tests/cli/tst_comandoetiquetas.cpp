#include "ConfiguracaoTeste.h"
#include "data/FbConnection.h"
#include "data/Tamanhos.h"
#include "fixtures/BancoTeste.h"
#include "fixtures/ConteudoBanco.h"
#include "fixtures/Decodificador.h"
#include "fixtures/ServidorCups.h"
#include "labels/EmissorCodigoBarras.h"
#include "labels/GeradorEtiquetas.h"
#include "layouts/DecodificadorImagem.h"
#include "zebra/ImprimirEtiquetasZebra.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kTipoPaginas = QStringLiteral("60 x 30 - Com Código Barras");
const QString kTipoZebra = QStringLiteral("60 x 30 - Com Código Barras - ZEBRA");

struct Execucao
{
    int codigo = -1;
    QByteArray saida;
    QByteArray erros;
};

QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstComandoEtiquetas : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;
    std::unique_ptr<ConfiguracaoTeste> m_configuracao;
    FbConnection m_fb;
    QTemporaryDir m_saida;

    Execucao executar(const QStringList& argumentos)
    {
        // The embedded engine lets one process at a time have the database.
        m_fb.close();
        QProcess processo;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), m_configuracao->base());
        processo.setProcessEnvironment(ambiente);
        processo.start(QStringLiteral(ROTULIM_ETIQUETAS), argumentos);
        processo.waitForFinished(-1);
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
        RegistroEtiqueta registro;
        registro.REF = ref;
        registro.COR = cor;
        registro.MODELO = QStringLiteral("Sandália");
        GeradorEtiquetas::TextosQuantidade textos;
        for (size_t i = 0; i < Tamanhos.size(); ++i)
            textos[i] = quantidades.value(Tamanhos[i].rotulo);
        EmissorCodigoBarras emissor(m_fb);
        return GeradorEtiquetas::expandir(registro, tipo, textos, &emissor);
    }
    QVector<QString> numerosEmitidos(const QString& ref)
    {
        QVector<QString> numeros;
        FbResultSet rs =
            m_fb.query(QStringLiteral("SELECT COD_BARRAS FROM COD_BARRAS WHERE REF = ? ORDER BY ID"), {ref});
        while (rs.next())
            numeros << rs.value(0).toString().trimmed();
        return numeros;
    }

private Q_SLOTS:
    void initTestCase() { InicializarTamanhos(); }
    void init()
    {
        m_banco = BancoTeste::embutido();
        m_configuracao = std::make_unique<ConfiguracaoTeste>();
        m_configuracao->escreverIni(m_banco->arquivo());
        m_configuracao->escreverCredenciais(QString(), QString());
        m_fb.open(m_banco->settings());
        const QString insert = QStringLiteral("INSERT INTO ETQ (ID, REF, COR, MODELO, TIPO_ETQ, LOGO, Q38, "
                                              "QTDP, Q40) VALUES (?, ?, ?, ?, ?, 'N', ?, ?, ?)");
        m_fb.execute(insert, {1, QStringLiteral("A1"), QStringLiteral("Preto"), QStringLiteral("Sandália"),
                              kTipoPaginas, 2, 1, QVariant()});
        m_fb.execute(insert, {2, QStringLiteral("B2"), QStringLiteral("Azul"), QStringLiteral("Sandália"),
                              kTipoPaginas, 1, QVariant(), QVariant()});
        m_fb.execute(insert, {3, QStringLiteral("B2"), QStringLiteral("Verde"), QStringLiteral("Sandália"),
                              kTipoPaginas, 1, QVariant(), QVariant()});
        m_fb.execute(insert, {4, QStringLiteral("Z1"), QStringLiteral("Preto"), QStringLiteral("Sandália"),
                              kTipoZebra, QVariant(), QVariant(), 3});
        m_fb.execute(QStringLiteral("UPDATE TBLCONFIG SET LOGO = ? WHERE ID = 1"), {ConteudoBanco::foto(1)});
    }
    void cleanup()
    {
        m_fb.close();
        m_configuracao.reset();
        m_banco.reset();
        for (const QString& f : QDir(m_saida.path()).entryList(QDir::Files))
            QFile::remove(caminho(f));
    }

    void informacoes_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("trecho");
        QTest::newRow("ajuda") << QStringList{QStringLiteral("--help")}
                               << QStringLiteral("Uso: rotulim-etiquetas --ref REF");
        QTest::newRow("versão") << QStringList{QStringLiteral("--version")}
                                << QStringLiteral("rotulim-etiquetas ");
        QTest::newRow("tipos") << QStringList{QStringLiteral("--listar-tipos")}
                               << kTipoZebra + QLatin1Char('\n');
    }
    void informacoes()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, trecho);
        const Execucao e = executar(argumentos);
        QCOMPARE(e.codigo, 0);
        QVERIFY2(QString::fromUtf8(e.saida).contains(trecho), e.saida.constData());
        QVERIFY(e.erros.isEmpty());
    }

    // Every failure: one line, its own exit code, nothing written, nothing issued.
    void erros_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<bool>("semBanco");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensagem");
        const QString pdf = caminho(QStringLiteral("e.pdf"));
        QTest::newRow("sem saída") << QStringList{"--ref", "A1"} << false << 2
                                   << QStringLiteral("Escolha uma saída: --pdf, --png, --zpl ou --imprimir.");
        QTest::newRow("duas saídas") << QStringList{"--ref", "A1", "--pdf", pdf, "--zpl", pdf} << false << 2
                                     << QStringLiteral(
                                            "Escolha uma saída: --pdf, --png, --zpl ou --imprimir.");
        QTest::newRow("opção desconhecida") << QStringList{"--ref", "A1", "--pfd", pdf} << false << 2
                                            << QStringLiteral("Opção desconhecida: pfd (veja --help).");
        QTest::newRow("sem referência") << QStringList{"--pdf", pdf} << false << 2
                                        << QStringLiteral("Informe a referência com --ref (veja --help).");
        QTest::newRow("tamanho desconhecido")
            << QStringList{"--ref", "A1", "--quantidades", "37=2,XX=1", "--pdf", pdf} << false << 2
            << QStringLiteral("Tamanho desconhecido em --quantidades: XX");
        QTest::newRow("dpi sem png") << QStringList{"--ref", "A1", "--dpi", "300", "--pdf", pdf} << false << 2
                                     << QStringLiteral("--dpi vale só com --png.");
        QTest::newRow("zebra em pdf")
            << QStringList{"--ref", "Z1", "--pdf", pdf} << false << 2
            << QStringLiteral("O tipo %1 é impresso pela Zebra: use --zpl ou --imprimir.").arg(kTipoZebra);
        QTest::newRow("páginas em zpl")
            << QStringList{"--ref", "A1", "--zpl", pdf} << false << 2
            << QStringLiteral("O tipo %1 não é da Zebra: use --pdf, --png ou --imprimir.").arg(kTipoPaginas);
        QTest::newRow("não encontrada") << QStringList{"--ref", "X9", "--pdf", pdf} << false << 3
                                        << QStringLiteral("Referência não encontrada: X9");
        QTest::newRow("cor não encontrada")
            << QStringList{"--ref", "A1", "--cor", "Rosa", "--pdf", pdf} << false << 3
            << QStringLiteral("Referência A1 na cor Rosa não encontrada.");
        QTest::newRow("ambígua")
            << QStringList{"--ref", "B2", "--pdf", pdf} << false << 3
            << QStringLiteral(
                   "A referência B2 tem mais de um registro; escolha a cor com --cor: Azul, Verde");
        QTest::newRow("nada a gerar") << QStringList{"--ref", "A1", "--quantidades", "38=0", "--pdf", pdf}
                                      << false << 3 << QStringLiteral("Nada encontrado para gerar etiqueta");
        QTest::newRow("sem banco") << QStringList{"--ref", "A1", "--pdf", pdf} << true << 4 << QString();
        QTest::newRow("fila inexistente")
            << QStringList{"--ref", "A1", "--imprimir", "FilaQueNaoExiste"} << false << 5
            << QStringLiteral("A fila de impressão FilaQueNaoExiste não existe.");
    }
    void erros()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(bool, semBanco);
        QFETCH(int, codigo);
        QFETCH(QString, mensagem);
        if (semBanco)
            m_configuracao->escreverIni(m_saida.filePath(QStringLiteral("nao-existe.fdb")));
        const Execucao e = executar(argumentos);
        QVERIFY2(e.codigo == codigo, e.erros.constData());
        QVERIFY(e.saida.isEmpty());
        QCOMPARE(e.erros.count('\n'), 1);
        QVERIFY(e.erros.startsWith("rotulim-etiquetas: "));
        if (!mensagem.isEmpty())
            QCOMPARE(QString::fromUtf8(e.erros).trimmed(), QStringLiteral("rotulim-etiquetas: ") + mensagem);
        QVERIFY(QDir(m_saida.path()).entryList(QDir::Files).isEmpty());
        QVERIFY(numerosEmitidos(QStringLiteral("A1")).isEmpty());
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
        const QString alvo = caminho(png ? QStringLiteral("paginas") : QStringLiteral("a1.pdf"));
        const Execucao e = executar({"--ref", "A1", png ? "--png" : "--pdf", alvo, "--json"});
        QCOMPARE(e.codigo, 0);
        QVERIFY(e.erros.isEmpty());
        const QJsonObject resumo = QJsonDocument::fromJson(e.saida).object();
        QCOMPARE(resumo.value(QStringLiteral("registros")).toInt(), 1);
        QCOMPARE(resumo.value(QStringLiteral("etiquetas")).toInt(), 3);
        QCOMPARE(resumo.value(QStringLiteral("numerosEmitidos")).toInt(), 2);
        QCOMPARE(resumo.value(QStringLiteral("saida")).toString(), alvo);

        QVector<QImage> paginas;
        if (png) {
            for (const QString& f : QDir(alvo).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name))
                paginas << QImage(QDir(alvo).filePath(f));
            QCOMPARE(QDir(alvo).entryList(QDir::Files).first(), QStringLiteral("pagina-0001.png"));
        } else {
            QProcess pdftoppm;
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
        QCOMPARE(lidos, (QStringList{emitidos[0], emitidos[0], emitidos[1]})); // 38 twice, then P

        const LinhasImpressao janela = linhasDaJanela(QStringLiteral("A1"), QStringLiteral("Preto"),
                                                      kTipoPaginas, {{"38", "2"}, {"P", "1"}});
        QCOMPARE(janela[0].COD_BARRAS, emitidos[0]);
        QCOMPARE(janela[2].COD_BARRAS, emitidos[1]);
        QCOMPARE(numerosEmitidos(QStringLiteral("A1")).size(), 2);
    }

    // The ZPL file is the job the window sends for the same rows, and --imprimir puts those very bytes
    // on the queue.
    void zebraComoAJanela()
    {
        const QString zpl = caminho(QStringLiteral("z1.zpl"));
        const Execucao e = executar({"--ref", "Z1", "--quantidades", "40=2,U=1", "--zpl", zpl});
        QVERIFY2(e.codigo == 0, e.erros.constData());
        const LinhasImpressao janela = linhasDaJanela(QStringLiteral("Z1"), QStringLiteral("Preto"),
                                                      kTipoZebra, {{"40", "2"}, {"U", "1"}});
        const QByteArray esperado = MontarTrabalhoZebra(
            janela, CampoLogoZebra(DecodificadorImagem::decodificar(ConteudoBanco::foto(1))), true);
        QCOMPARE(lerArquivo(zpl), esperado);
        QCOMPARE(esperado.count("^XA"), 3);

        // The spooler starts with the database closed: it would keep the engine's files open otherwise.
        m_fb.close();
        std::unique_ptr<ServidorCups> cups;
        INICIAR_CUPS(cups);
        m_fb.open(m_banco->settings());
        QVERIFY2(cups->criarFilaRaw(QStringLiteral("ZebraTeste")), qPrintable(cups->motivo()));
        const Execucao impressao =
            executar({"--ref", "Z1", "--quantidades", "40=2,U=1", "--imprimir", "ZebraTeste"});
        QCOMPARE(impressao.codigo, 0);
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
        const Execucao e = executar({"--ref", "B2", "--cor", "Azul", "--imprimir", "Etiquetas"});
        QVERIFY2(e.codigo == 0, e.erros.constData());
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
        QCOMPARE(codigos[0].texto, numerosEmitidos(QStringLiteral("B2")).value(0));
    }

    // Several processes on one local database: while this one has it open, two commands issue every size
    // of a record each at the same moment. Both succeed and no number repeats.
    void doisComandosComOBancoAberto()
    {
        QStringList todos;
        for (const TTamanho& t : Tamanhos)
            todos << t.rotulo + QStringLiteral("=1");
        FbResultSet aberta = m_fb.query(QStringLiteral("SELECT ID FROM ETQ"));
        QVERIFY(aberta.next());
        QProcess comando[2];
        const QString refs[2] = {QStringLiteral("A1"), QStringLiteral("B2")};
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), m_configuracao->base());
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
        QCOMPARE(QSet<QString>(a.begin(), a.end()).unite(QSet<QString>(b.begin(), b.end())).size(),
                 2 * int(Tamanhos.size()));
    }

    // The command has the database only while it reads and issues: while it writes a long job, the file
    // is no longer open in it.
    void bancoLivreEnquantoEscreve()
    {
        m_fb.close();
        QTemporaryDir pasta;
        const QString arquivoBanco = QFileInfo(m_banco->arquivo()).canonicalFilePath();
        QProcess comando;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), m_configuracao->base());
        comando.setProcessEnvironment(ambiente);
        comando.start(QStringLiteral(ROTULIM_ETIQUETAS), {"--ref", "A1", "--quantidades", "38=9000", "--pdf",
                                                          pasta.filePath(QStringLiteral("muitas.pdf"))});
        QVERIFY(comando.waitForStarted());
        bool escrevendo = false, juntos = false;
        const QString fds = QStringLiteral("/proc/%1/fd").arg(comando.processId());
        while (!comando.waitForFinished(5)) {
            bool banco = false, saida = false;
            for (const QFileInfo& fd :
                 QDir(fds).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
                const QString alvo = fd.symLinkTarget();
                banco = banco || alvo == arquivoBanco;
                saida = saida || alvo.startsWith(pasta.path() + QLatin1Char('/'));
            }
            escrevendo = escrevendo || saida;
            juntos = juntos || (banco && saida);
        }
        QCOMPARE(comando.exitCode(), 0);
        QVERIFY2(escrevendo, "the writing of the job was never seen");
        QVERIFY2(!juntos, "the database was open while the job was written");
        m_fb.open(m_banco->settings());
    }

    // Two references, one job: the rows of both in order, their numbers issued once.
    void duasReferenciasUmTrabalho()
    {
        const QString pdf = caminho(QStringLiteral("duas.pdf"));
        const Execucao e = executar(
            {"--ref", "A1", "--ref", "B2", "--cor", "pReTo", "--cor", "VERDE", "--pdf", pdf, "--json"});
        QCOMPARE(e.codigo, 0);
        QCOMPARE(QString::fromUtf8(e.saida).trimmed(),
                 QStringLiteral("{\"etiquetas\":4,\"numerosEmitidos\":3,\"registros\":2,\"saida\":\"%1\"}")
                     .arg(pdf));
        QCOMPARE(numerosEmitidos(QStringLiteral("B2")).size(), 1);
        QVERIFY(lerArquivo(pdf).startsWith("%PDF"));
    }
};

QTEST_MAIN(TstComandoEtiquetas)
#include "tst_comandoetiquetas.moc"
