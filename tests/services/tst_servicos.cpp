// Requests to the vendor's service against a real HTTPS server on 127.0.0.1.

#include "fixtures/ServidorHttps.h"
#include "fixtures/ServidorTeste.h"
#include "services/ApiMensagens.h"
#include "services/Atualizacao.h"
#include "services/ServicoHttp.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// One HTTPS server and one set of service parameters are shared by every test function.
// initTestCase must run first to start and trust the server and fill in the parameters. Requests
// pile up on the server across tests, so each test that counts them takes the count before acting
// and indexes from there.
class TstServicos : public QObject
{
    Q_OBJECT

    ServidorHttps m_servidor;
    ParametrosServico m_parametros;

    // A server that cannot start fails the test under CI, as ServidorTeste::emCI reports, and only
    // skips it elsewhere, with the server's own reason as the message.
    void iniciar(ServidorHttps& s)
    {
        if (!s.iniciar()) {
            if (ServidorTeste::emCI())
                QFAIL(qPrintable(s.motivo()));
            QSKIP(qPrintable(s.motivo()));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        iniciar(m_servidor);
        // Only this server gets confiar(). The second server in semConfiancaNadaEnviado does not,
        // and requests to it are expected to fail.
        m_servidor.confiar();
        m_parametros.urlBaseApi = m_servidor.endereco();
        // A 64-character application key, made by repeating a 16-character text four times.
        m_parametros.chaveAplicacao = QStringLiteral("0123456789abcdef").repeated(4);
        // This code appears in every identity body checked below.
        m_parametros.codigoInstalacao = QStringLiteral("439041101");
    }

    void codigoDeInstalacao()
    {
        const QString codigo = ObterCodigoInstalacao();
        bool ok = false;
        // The code must read as an unsigned integer with no leading minus sign, and a second call
        // must return the very same text.
        codigo.toUInt(&ok);
        QVERIFY2(ok && !codigo.startsWith(QLatin1Char('-')), qPrintable(codigo));
        QCOMPARE(ObterCodigoInstalacao(), codigo);
    }

    void cabecalhosECorpos()
    {
        // Canned replies are set per path before the calls. The count taken just after them lets
        // the later indexes address only this test's three requests.
        m_servidor.responder("/atualizacao.php", {200, R"({"tem_atualizacao":false})"});
        m_servidor.responder("/mensagens.php", {200, R"({"ok":true,"mensagens":[{"id":5,"mensagem":"Olá"},{"id":7,"mensagem":"Até"}]})"});
        m_servidor.responder("/mensagem_lida.php", {200, R"({"ok":true,"marcadas":2})"});
        const qsizetype antes = m_servidor.pedidos().size();

        QVERIFY(Atualizacao::VerificarAtualizacao(m_parametros).ok);
        const ResultadoMensagens mensagens = ApiMensagens::BuscarMensagens(m_parametros);
        QVERIFY(mensagens.ok);
        QVector<qint32> ids;
        // The ids come from the parsed reply, in reply order, which is why the mark-read body
        // below carries [5,7].
        for (const TMensagemAPI& m : mensagens.mensagens)
            ids << m.Id;
        const ResultadoLidas lidas = ApiMensagens::MarcarMensagensLidas(m_parametros, ids);
        QVERIFY(lidas.ok);
        QCOMPARE(lidas.marcadas, 2);

        const auto& p = m_servidor.pedidos();
        QCOMPARE(p.size(), antes + 3);
        const QByteArray chave = m_parametros.chaveAplicacao.toUtf8();
        const auto& atualizacao = p[antes];
        QCOMPARE(atualizacao.metodo, QByteArray("POST"));
        QCOMPARE(atualizacao.caminho, QByteArray("/atualizacao.php"));
        QCOMPARE(atualizacao.corpo, QByteArray(R"({"tipo":"R","codigo":"439041101"})"));
        // The update check sends JSON with a UTF-8 charset, asks for JSON back, and carries the
        // key under X-APP-KEY along with a fixed User-Agent.
        QCOMPARE(atualizacao.cabecalho("Content-Type"), QByteArray("application/json; charset=utf-8"));
        QCOMPARE(atualizacao.cabecalho("Accept"), QByteArray("application/json"));
        QCOMPARE(atualizacao.cabecalho("X-APP-KEY"), chave);
        QCOMPARE(atualizacao.cabecalho("User-Agent"), QByteArray("CorvaneRidodiro/1.0"));

        const auto& busca = p[antes + 1];
        QCOMPARE(busca.caminho, QByteArray("/mensagens.php"));
        QCOMPARE(busca.corpo, QByteArray(R"({"tipo":"R","codigo":"439041101"})"));
        // The message calls are checked for the key as X-App-Key. If an X-APP-KEY is also present
        // it must hold the same value, and their User-Agent must differ from the update check's.
        QCOMPARE(busca.cabecalho("X-App-Key"), chave);
        QVERIFY(!busca.tem("X-APP-KEY") || busca.cabecalho("X-App-Key") == chave);
        QVERIFY(busca.cabecalho("User-Agent") != QByteArray("CorvaneRidodiro/1.0"));
        QCOMPARE(busca.cabecalho("Content-Type"), QByteArray("application/json; charset=utf-8"));

        const auto& marca = p[antes + 2];
        QCOMPARE(marca.caminho, QByteArray("/mensagem_lida.php"));
        QCOMPARE(marca.corpo, QByteArray(R"({"tipo":"R","codigo":"439041101","ids":[5,7]})"));
        // textoDialogo puts "- " before each message and ends each one with CRLF, in reply order.
        QCOMPARE(ApiMensagens::textoDialogo(mensagens.mensagens), QStringLiteral("- Olá\r\n- Até\r\n"));
    }

    void codigoVazioViajaComoTextoVazio()
    {
        // An empty code is sent as an empty JSON string, not dropped or sent as null.
        ParametrosServico p = m_parametros;
        p.codigoInstalacao.clear();
        QCOMPARE(p.corpoIdentidade(), QByteArray(R"({"tipo":"R","codigo":""})"));
    }

    void redirecionamentoSeguido()
    {
        // A 307 redirect to a new path must be followed with the same method and body, so the
        // server sees two requests and the last one repeats the identity body.
        m_servidor.responder("/atualizacao.php", {307, "", "/v2/atualizacao.php"});
        m_servidor.responder("/v2/atualizacao.php", {200, R"({"tem_atualizacao":false})"});
        const qsizetype antes = m_servidor.pedidos().size();
        const ResultadoAtualizacao r = Atualizacao::VerificarAtualizacao(m_parametros);
        QVERIFY2(r.ok, qPrintable(r.erro));
        QCOMPARE(m_servidor.pedidos().size(), antes + 2);
        QCOMPARE(m_servidor.pedidos().last().corpo, QByteArray(R"({"tipo":"R","codigo":"439041101"})"));
    }

    void status500SemJson()
    {
        m_servidor.responder("/atualizacao.php", {500, "<html>erro interno</html>"});
        // At the transport level a 500 still counts as ok, with the status and raw text kept. It
        // is the JSON reading in VerificarAtualizacao that turns it into an error.
        const RespostaHttp http = ServicoHttp::PostarJSON(m_servidor.endereco() + QStringLiteral("/atualizacao.php"),
                                                          m_parametros.chaveAplicacao, "{}");
        QVERIFY(http.ok);
        QCOMPARE(http.status, 500);
        QCOMPARE(http.texto, QStringLiteral("<html>erro interno</html>"));
        const ResultadoAtualizacao r = Atualizacao::VerificarAtualizacao(m_parametros);
        QVERIFY(!r.ok);
        QVERIFY2(r.erro.startsWith(QStringLiteral("JSON inválido: ")), qPrintable(r.erro));
    }

    void respostasDeAtualizacao_data()
    {
        // Columns are the raw reply, whether it reads as valid, the update flag, the message
        // expected for the user, and the update id.
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("tem");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("id");
        QTest::newRow("sem atualização") << R"({"tem_atualizacao":false})" << true << false << "" << 0;
        // With no mensagem member, a fixed default text is filled in for the user.
        QTest::newRow("sem mensagem") << R"({"tem_atualizacao":true,"update_id":12,"zip_url":"https://x/a.zip"})" << true
                                      << true << "Atualização disponível. O sistema será fechado para atualizar." << 12;
        QTest::newRow("com mensagem") << R"({"tem_atualizacao":true,"update_id":-1,"zip_url":"u","mensagem":"Nova versão!"})"
                                      << true << true << "Nova versão!" << -1;
        // A true flag needs both update_id and zip_url. Without either, the result is invalid and
        // the flag reads back as false.
        QTest::newRow("sem update_id") << R"({"tem_atualizacao":true,"zip_url":"u"})" << false << false << "" << 0;
        QTest::newRow("sem zip_url") << R"({"tem_atualizacao":true,"update_id":3})" << false << false << "" << 0;
        // A top-level array is accepted and reads as no update, because no member is found.
        QTest::newRow("vetor: sem membros") << R"([1,2])" << true << false << "" << 0;
        QTest::newRow("vazio") << "" << false << false << "" << 0;
        // A flag given as text instead of a boolean is an error, not a truthy value.
        QTest::newRow("tem_atualizacao texto") << R"({"tem_atualizacao":"sim"})" << false << false << "" << 0;
    }
    void respostasDeAtualizacao()
    {
        QFETCH(QString, resposta);
        QFETCH(bool, ok);
        QFETCH(bool, tem);
        QFETCH(QString, mensagem);
        QFETCH(int, id);
        const ResultadoAtualizacao r = Atualizacao::lerResposta(resposta);
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.info.TemAtualizacao, tem);
        QCOMPARE(r.info.Mensagem, mensagem);
        QCOMPARE(r.info.UpdateId, id);
        // Each failure, and only a failure, carries the "JSON inválido: " prefix.
        QCOMPARE(r.erro.startsWith(QStringLiteral("JSON inválido: ")), !ok);
    }

    void argumentosDoUpdater()
    {
        // Each value goes into its own --name=value argument. The url keeps its spaces without
        // added quotes, and update_id -1 is written as is.
        const QStringList a = Atualizacao::argumentosUpdater(m_parametros, Atualizacao::kNomePrograma,
                                                             QStringLiteral("https://x/pacote com brancos.zip"), -1);
        QCOMPARE(a, (QStringList{QStringLiteral("--api=") + m_servidor.endereco(),
                                 QStringLiteral("--key=") + m_parametros.chaveAplicacao, QStringLiteral("--tipo=R"),
                                 QStringLiteral("--codigo=439041101"), QStringLiteral("--update_id=-1"),
                                 QStringLiteral("--url=https://x/pacote com brancos.zip"),
                                 QStringLiteral("--exe=rotulim.exe")}));
    }

    // The updater really starts, each argument arriving whole; a quote in a value is refused.
    void iniciarUpdater()
    {
        // The script writes each argument on its own line into a side file and renames it at the
        // end, so the output file only appears once complete.
        QTemporaryDir pasta;
        const QString updater = pasta.filePath(Atualizacao::kNomeUpdater);
        const QString saida = pasta.filePath(QStringLiteral("args.txt"));
        QFile script(updater);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1.tmp' && mv '%1.tmp' '%1'\n")
                         .arg(saida)
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        const ResultadoUpdater r = Atualizacao::IniciarUpdater(updater, m_parametros, Atualizacao::kNomePrograma,
                                                               QStringLiteral("https://x/a b.zip"), 42);
        QVERIFY2(r.ok, qPrintable(r.erro));
        // QTRY_VERIFY polls, up to its default timeout, because the script may still be running
        // when IniciarUpdater returns.
        QTRY_VERIFY(QFile::exists(saida));
        QFile lido(saida);
        QVERIFY(lido.open(QIODevice::ReadOnly));
        const QStringList linhas = QString::fromUtf8(lido.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Matching argumentosUpdater line for line shows that each argument, including the url
        // with a space, arrived whole.
        QCOMPARE(linhas, Atualizacao::argumentosUpdater(m_parametros, Atualizacao::kNomePrograma,
                                                        QStringLiteral("https://x/a b.zip"), 42));

        // A double quote inside the url is refused with an error naming the --url argument.
        const ResultadoUpdater aspas = Atualizacao::IniciarUpdater(updater, m_parametros, Atualizacao::kNomePrograma,
                                                                   QStringLiteral("https://x/a\" --exe=x.zip"), 1);
        QVERIFY(!aspas.ok);
        QCOMPARE(aspas.erro, QStringLiteral("Argumento inválido para o updater: --url"));

        // A missing updater path is reported together with the full path.
        const ResultadoUpdater ausente = Atualizacao::IniciarUpdater(pasta.filePath(QStringLiteral("nao.exe")), m_parametros,
                                                                     Atualizacao::kNomePrograma, QString(), 1);
        QCOMPARE(ausente.erro, QStringLiteral("Updater não encontrado: ") + pasta.filePath(QStringLiteral("nao.exe")));
    }

    void respostasDeMensagens_data()
    {
        // Columns are the reply body, whether the call succeeds, the dialog text built from the
        // messages, and the expected error text.
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("erro");
        QTest::newRow("vetor vazio") << QByteArray(R"({"ok":true,"mensagens":[]})") << true << "" << "";
        QTest::newRow("sem membro") << QByteArray(R"({"ok":true})") << true << "" << "";
        // When ok is false and no erro member is given, the error becomes ERRO_DESCONHECIDO.
        QTest::newRow("ok falso sem erro") << QByteArray(R"({"ok":false})") << false << "" << "ERRO_DESCONHECIDO";
        QTest::newRow("ok falso com erro") << QByteArray(R"({"ok":false,"erro":"CHAVE"})") << false << "" << "CHAVE";
        QTest::newRow("não é objeto") << QByteArray("[]") << false << "" << "Resposta não é um objeto JSON.";
        // An empty message still yields its line: "- " followed by CRLF.
        QTest::newRow("mensagem vazia") << QByteArray(R"({"ok":true,"mensagens":[{"id":1,"mensagem":""}]})") << true
                                        << "- \r\n" << "";
    }
    void respostasDeMensagens()
    {
        QFETCH(QByteArray, resposta);
        QFETCH(bool, ok);
        QFETCH(QString, texto);
        QFETCH(QString, erro);
        // Each row's body replaces the reply for /mensagens.php on the shared server before the
        // call.
        m_servidor.responder("/mensagens.php", {200, resposta});
        const ResultadoMensagens r = ApiMensagens::BuscarMensagens(m_parametros);
        QCOMPARE(r.ok, ok);
        QCOMPARE(ApiMensagens::textoDialogo(r.mensagens), texto);
        QCOMPARE(r.erro, erro);
    }

    void mensagemSemIdMarcadaComoZero()
    {
        // Both items are kept: the missing id reads as 0 and the missing mensagem as an empty
        // string.
        const ResultadoMensagens r =
            ApiMensagens::lerMensagens(QStringLiteral(R"({"ok":true,"mensagens":[{"mensagem":"x"},{"id":9}]})"));
        QVERIFY(r.ok);
        QCOMPARE(r.mensagens.size(), 2);
        QCOMPARE(r.mensagens[0].Id, 0);
        QCOMPARE(r.mensagens[1].Mensagem, QString());
        // Broken JSON sets erro with the "Resposta JSON inválida: " prefix, which differs from the
        // update reader's prefix.
        QVERIFY(!ApiMensagens::lerMensagens(QStringLiteral("{")).erro.isEmpty());
        QVERIFY(ApiMensagens::lerMensagens(QStringLiteral("{")).erro.startsWith(QStringLiteral("Resposta JSON inválida: ")));
        const qsizetype antes = m_servidor.pedidos().size();
        QVERIFY(ApiMensagens::MarcarMensagensLidas(m_parametros, {}).ok); // nothing to send
        // An unchanged request count shows that no HTTP call was made for an empty id list.
        QCOMPARE(m_servidor.pedidos().size(), antes);
    }

    // A server that accepts and never answers: the call gives up within its limit.
    void servidorMudo()
    {
        // The fourth reply field makes the server hold the request without replying.
        m_servidor.responder("/atualizacao.php", {200, "", "", true});
        QElapsedTimer relogio;
        relogio.start();
        const ResultadoAtualizacao r = Atualizacao::VerificarAtualizacao(m_parametros);
        QVERIFY(!r.ok);
        QVERIFY(!r.erro.isEmpty());
        // Only an upper bound of 15 s, measured from just before the call, is asserted; the
        // failure must come with a non-empty error.
        QVERIFY2(relogio.elapsed() < 15000, qPrintable(QString::number(relogio.elapsed())));
    }

    // A reply is read up to 1 MB; a larger one fails like a service that is down, and the program goes
    // on without it.
    void respostaGrandeDemais_data()
    {
        QTest::addColumn<qsizetype>("tamanho");
        QTest::addColumn<bool>("ok");
        // Rows sit exactly at kMaiorResposta, one byte past it, and at fifty times it.
        QTest::newRow("exatamente 1 MB") << qsizetype(ServicoHttp::kMaiorResposta) << true;
        QTest::newRow("1 MB e um byte") << qsizetype(ServicoHttp::kMaiorResposta + 1) << false;
        QTest::newRow("50 MB") << qsizetype(50 * ServicoHttp::kMaiorResposta) << false;
    }
    void respostaGrandeDemais()
    {
        QFETCH(qsizetype, tamanho);
        QFETCH(bool, ok);
        QByteArray corpo = "{\"tem_atualizacao\":false,\"x\":\"";
        // The padding sits inside a string member, so the body stays valid JSON at exactly tamanho
        // bytes. The prefix is 30 bytes and the closing quote and brace add 2, so the 1 MB row
        // pads with kMaiorResposta − 32 letters.
        corpo += QByteArray(tamanho - corpo.size() - 2, 'a') + "\"}";
        QCOMPARE(corpo.size(), tamanho);
        m_servidor.responder("/atualizacao.php", {200, corpo});
        const ResultadoAtualizacao r = Atualizacao::VerificarAtualizacao(m_parametros);
        QCOMPARE(r.ok, ok);
        // Over the limit the call fails with the size message, not a JSON error.
        if (!ok)
            QCOMPARE(r.erro, QStringLiteral("A resposta do serviço passou de 1 MB; nada foi lido."));
    }

    // An untrusted certificate, or a plain-HTTP address: nothing of the request is sent.
    void semConfiancaNadaEnviado()
    {
        // A second server that is started but not trusted. Its connection must be refused before
        // any request reaches it, so it records zero requests.
        ServidorHttps estranho;
        iniciar(estranho);
        estranho.responder("/atualizacao.php", {200, R"({"tem_atualizacao":false})"});
        ParametrosServico p = m_parametros;
        p.urlBaseApi = estranho.endereco();
        const ResultadoAtualizacao r = Atualizacao::VerificarAtualizacao(p);
        QVERIFY(!r.ok);
        // The error text must not echo the application key.
        QVERIFY(!r.erro.contains(m_parametros.chaveAplicacao));
        QCOMPARE(estranho.pedidos().size(), 0);

        p.urlBaseApi = QStringLiteral("http://127.0.0.1:%1").arg(QUrl(m_servidor.endereco()).port());
        const qsizetype antes = m_servidor.pedidos().size();
        const ResultadoMensagens m = ApiMensagens::BuscarMensagens(p);
        QVERIFY(!m.ok);
        QVERIFY2(m.erro.contains(QStringLiteral("HTTPS")), qPrintable(m.erro));
        QCOMPARE(m_servidor.pedidos().size(), antes);
    }
};

// Runs the tests with a QCoreApplication, enough for the network calls and for the event loop that
// QTRY_VERIFY spins.
QTEST_GUILESS_MAIN(TstServicos)
#include "tst_servicos.moc"
