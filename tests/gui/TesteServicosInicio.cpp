// The online services of the main window's first show, against a local HTTPS server: the update check
// with the updater, then the messages inbox.

#include "ConfiguracaoTeste.h"
#include "DialogosFalsos.h"
#include "SaidaFalsa.h"
#include "TesteGui.h"
#include "UpdaterFalso.h"
#include "app/Dialogos.h"
#include "app/TfrmRotulim.h"
#include "fixtures/BancoTeste.h"
#include "fixtures/ServidorHttps.h"
#include "fixtures/ServidorTeste.h"
#include "services/Atualizacao.h"
#include "services/ParametrosServico.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QWindow>

namespace {
// Written as the application key into credentials.ini by configurar; nadaRevelaAChave checks that
// no recorded dialog's text or title contains it.
const QString kChave = QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");
// Expected title of the inbox dialog, and also of the update message in
// atualizacaoIniciaUpdaterEEncerra.
const QString kTitulo = QStringLiteral("📩 Mensagens");

// A reply with n messages, and the inbox text they make.
QByteArray mensagens(int n)
{
    // Entries are joined by commas, so for n = 2 the list is {"id":1,...},{"id":2,...}; n = 0
    // leaves it empty and gives an empty array.
    QByteArray lista;
    for (int i = 1; i <= n; ++i)
        lista += (i > 1 ? "," : "") +
                 QStringLiteral(R"({"id":%1,"mensagem":"Aviso %1 do fornecedor"})").arg(i).toUtf8();
    // For n = 0 the reply is {"ok":true,"mensagens":[]}.
    return R"({"ok":true,"mensagens":[)" + lista + "]}";
}
QString textoDaCaixa(int n)
{
    // One "- " line ending in CRLF per message, in the same order as mensagens(n), so
    // textoDaCaixa(3) is the inbox text expected for mensagens(3).
    QString texto;
    for (int i = 1; i <= n; ++i)
        texto += QStringLiteral("- Aviso %1 do fornecedor\r\n").arg(i);
    return texto;
}
} // namespace

// Needed so ServidorHttps::Resposta can be a column type in respostasDoServico_data.
Q_DECLARE_METATYPE(ServidorHttps::Resposta)

class TesteServicosInicio : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServidorHttps> m_servidor;
    // Recreated by init for every test; configurar writes rotulim.ini into its folder.
    std::unique_ptr<ConfiguracaoTeste> m_configuracao;
    // Created by configurar, so each call of mostrar gets a fresh embedded database.
    std::unique_ptr<BancoTeste> m_banco;
    // Records the dialogs instead of showing them; caixaDeMensagensNaTela resets it to get the
    // real boxes, which is why mostrar checks it for null.
    std::unique_ptr<DialogosFalsos> m_dialogos;
    std::unique_ptr<UpdaterFalso> m_updater;
    SaidaFalsa m_saida;
    // Milliseconds from the show until the window took input again, set by mostrar; it stays -1 if
    // the wait gave up.
    qint64 m_msAteResponder = -1;

    // rotulim.ini with the service's address (empty: no services), and the key in credentials.ini.
    void configurar(const QString& urlBaseApi)
    {
        // The database comes first because its file path goes into PATH_BASE.
        m_banco = BancoTeste::embutido();
        QFile ini(m_configuracao->pasta() + QStringLiteral("/rotulim.ini"));
        // On failure QVERIFY returns only from configurar, so mostrar still creates the window,
        // but the test is already marked failed.
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // An empty urlBaseApi writes an empty URL_BASE_API; the nadaNaTela row without an address
        // expects no request at all in that case.
        ini.write(
            QStringLiteral("[ROTULIM]\nPATH_BASE=%1\nPATH=\nCONEXAO=Local\n[SERVICOS]\nURL_BASE_API=%2\n")
                .arg(m_banco->arquivo(), urlBaseApi)
                .toUtf8());
        ini.close();
        // The database password is left empty and only the application key is written.
        m_configuracao->escreverCredenciais(QString(), kChave);
    }
    // The window created and shown once: its first show runs the services.
    std::unique_ptr<TfrmRotulim> mostrar(const QString& urlBaseApi)
    {
        configurar(urlBaseApi);
        // Built only after configurar, so the ini files are in place. Any dialog raised while
        // building is logged below and then cleared, so the tests see only what the show produces.
        auto janela = std::make_unique<TfrmRotulim>();
        if (m_dialogos && !m_dialogos->mensagens().isEmpty())
            qWarning("start-up: %s", qPrintable(m_dialogos->mensagens().first().texto));
        if (m_dialogos)
            m_dialogos->limpar();
        // The services run during this show, so every check a test makes after mostrar sees their
        // dialogs and requests already done.
        m_msAteResponder = mostrarEEsperar(*janela);
        return janela;
    }
    // Shows the window and waits until it takes input again, its services done (their dialogs answered at
    // once); the milliseconds from the show.
    static qint64 mostrarEEsperar(QWidget& janela)
    {
        // Started before show(), so the time includes all the work the first show triggers.
        QElapsedTimer relogio;
        relogio.start();
        janela.show();
        // Shared, so the queued lambda can still write it after qWaitFor gives up and this
        // function returns; a plain local would dangle.
        auto ms = std::make_shared<qint64>(-1);
        quandoResponder(&janela, 0, [ms, relogio] { *ms = relogio.elapsed(); });
        // Processes events for up to 60 s; on timeout *ms is still -1, which respostasDoServico
        // rejects.
        if (!QTest::qWaitFor([ms] { return *ms >= 0; }, 60000))
            qWarning("the window did not answer within a minute");
        return *ms;
    }
    // Runs feito once control is back in the main loop: not inside a request's wait, which takes no user
    // input, nor inside a dialog.
    static void quandoResponder(QObject* janela, int depoisMs, std::function<void()> feito)
    {
        // Parented to janela, so the timer is dropped if the window is destroyed first.
        QTimer::singleShot(depoisMs, janela, [janela, feito] {
            // A level above zero means the timer fired inside a nested event loop, such as a
            // request's wait or a modal dialog. It is retried every 5 ms until it fires outside
            // any nested loop.
            if (QThread::currentThread()->loopLevel() > 0)
                quandoResponder(janela, 5, feito);
            else
                feito();
        });
    }
    // Paths of the requests the server received, in the order it recorded them.
    QList<QByteArray> caminhosPedidos() const
    {
        QList<QByteArray> caminhos;
        for (const ServidorHttps::Pedido& p : m_servidor->pedidos())
            caminhos << p.caminho;
        return caminhos;
    }
    // Runs over the recorded dialogs, so it needs m_dialogos set; a QVERIFY2 failure here returns
    // only from this helper.
    void nadaRevelaAChave() const
    {
        for (const MensagemDialogo& m : m_dialogos->mensagens())
            QVERIFY2(!m.texto.contains(kChave) && !m.titulo.contains(kChave), qPrintable(m.texto));
    }

private slots:
    // Each test gets its own HTTPS server, settings folder, fake dialogs and fake updater.
    void init()
    {
        m_servidor = std::make_unique<ServidorHttps>();
        // When the server cannot start, the test fails on CI and is skipped elsewhere.
        if (!m_servidor->iniciar()) {
            if (ServidorTeste::emCI())
                QFAIL(qPrintable(m_servidor->motivo()));
            QSKIP(qPrintable(m_servidor->motivo()));
        }
        // Without this the application would reject the server's certificate, as the "certificado
        // sem confiança" row shows with a server that skips it.
        m_servidor->confiar();
        m_configuracao = std::make_unique<ConfiguracaoTeste>();
        m_dialogos = std::make_unique<DialogosFalsos>();
        m_updater = std::make_unique<UpdaterFalso>();
        // Default inbox: one message with id 9 and text "c", which is why the updater-failure
        // tests expect "- c\r\n" as the third dialog.
        m_servidor->responder("/mensagens.php",
                              {200, R"({"ok":true,"mensagens":[{"id":9,"mensagem":"c"}]})"});
        m_servidor->responder("/mensagem_lida.php", {200, R"({"ok":true,"marcadas":1})"});
    }
    // Drops everything init and configurar created, so no state carries into the next test;
    // m_banco comes from configurar, not init.
    void cleanup()
    {
        m_updater.reset();
        m_dialogos.reset();
        m_banco.reset();
        m_configuracao.reset();
        m_servidor.reset();
    }

    // The update message, then the updater with the service's parameters; the application ends and the
    // messages wait for the next start.
    void atualizacaoIniciaUpdaterEEncerra()
    {
        // Puts the fake updater beside the program; updaterAusenteSegueParaMensagens skips this to
        // hit the missing-file path.
        QVERIFY(m_updater->instalar());
        m_servidor->responder(
            "/atualizacao.php",
            {200, "{\"tem_atualizacao\":true,\"update_id\":42,\"zip_url\":\"https://x/pacote 2.zip\","
                  R"("mensagem":"Versão nova disponível"})"});

        auto janela = mostrar(m_servidor->endereco());

        // Only the update message appears: the application ends, so the inbox is never fetched, as
        // the single path checked below confirms.
        QCOMPARE(m_dialogos->mensagens().size(), 1);
        const MensagemDialogo& m = m_dialogos->mensagens().first();
        QCOMPARE(m.titulo, kTitulo);
        QCOMPARE(m.texto, QStringLiteral("Versão nova disponível"));
        QCOMPARE(m.botoes, QStringList{QStringLiteral("OK")});
        // Type 0 here; the failure dialogs in the other tests have type 2.
        QCOMPARE(m.tipo, 0);
        // Exactly one request to end the application was made.
        QCOMPARE(m_updater->pedidosDeFim(), 1);
        QCOMPARE(caminhosPedidos(), QList<QByteArray>{"/atualizacao.php"});
        ParametrosServico esperados;
        esperados.urlBaseApi = m_servidor->endereco();
        esperados.chaveAplicacao = kChave;
        esperados.codigoInstalacao = ObterCodigoInstalacao();
        // Retried because the updater's arguments may arrive after mostrar returns. The
        // expectation is built by the same Atualizacao::argumentosUpdater, with the URL's space
        // passed through unchanged.
        QTRY_COMPARE(m_updater->argumentos(),
                     Atualizacao::argumentosUpdater(esperados, Atualizacao::kNomePrograma,
                                                    QStringLiteral("https://x/pacote 2.zip"), 42));
        nadaRevelaAChave();
    }

    // Without the updater beside the program: the failure, naming the file looked for, is reported and the
    // inbox still runs.
    void updaterAusenteSegueParaMensagens()
    {
        // No instalar(), so the updater file is missing. The reply also has no "mensagem", so the
        // default notice text is expected.
        m_servidor->responder(
            "/atualizacao.php",
            {200, "{\"tem_atualizacao\":true,\"update_id\":3,\"zip_url\":\"https://x/p.zip\"}"});

        auto janela = mostrar(m_servidor->endereco());

        // Three dialogs in order: the update notice, the failure, and the inbox.
        QCOMPARE(m_dialogos->mensagens().size(), 3);
        QCOMPARE(m_dialogos->mensagens().at(0).texto,
                 QStringLiteral("Atualização disponível. O sistema será fechado para atualizar."));
        const MensagemDialogo& falha = m_dialogos->mensagens().at(1);
        QCOMPARE(falha.titulo, QStringLiteral("Erro!"));
        QCOMPARE(falha.texto, QStringLiteral("Falha ao iniciar updater: Updater não encontrado: ") +
                                  m_updater->pasta() + QStringLiteral("/CorvaneUpdater"));
        // Failure dialogs use type 2.
        QCOMPARE(falha.tipo, 2);
        QCOMPARE(m_dialogos->mensagens().at(2).texto, QStringLiteral("- c\r\n"));
        // With the updater failing, the application is not asked to end, and the inbox runs and is
        // marked read.
        QCOMPARE(m_updater->pedidosDeFim(), 0);
        QCOMPARE(caminhosPedidos(),
                 (QList<QByteArray>{"/atualizacao.php", "/mensagens.php", "/mensagem_lida.php"}));
        nadaRevelaAChave();
    }

    // A program folder the user may not change: the updater needs the administrator, through pkexec. The
    // application ends only once the authentication was accepted; refused, or with no agent to ask, the
    // failure is shown and the current version goes on, to the messages.
    void updaterPeloAdministrador_data()
    {
        // Body of the fake pkexec script.
        QTest::addColumn<QByteArray>("pkexec");
        QTest::addColumn<QString>("erro");
        // exec "$@" runs the updater with the arguments given, so authentication succeeds; the
        // other rows exit with 126 and 127, and that exit code ends up in the error text.
        QTest::newRow("autorizado") << QByteArray("exec \"$@\"\n") << QString();
        QTest::newRow("autenticação recusada")
            << QByteArray("exit 126\n")
            << "Falha ao iniciar updater: Falha ao iniciar updater (UAC). Código: 126";
        QTest::newRow("sem agente de autenticação")
            << QByteArray(
                   "echo 'Error executing command as another user: No authentication agent found.' >&2\n"
                   "exit 127\n")
            << "Falha ao iniciar updater: Falha ao iniciar updater (UAC). Código: 127";
    }
    void updaterPeloAdministrador()
    {
        QFETCH(QByteArray, pkexec);
        QFETCH(QString, erro);
        QVERIFY(m_updater->instalar());
        // Skipped when the folder cannot be made read-only for this process, since the pkexec path
        // would then not be taken.
        if (!m_updater->protegerPasta())
            QSKIP("this file system lets the test process write into a read-only folder (root without the "
                  "immutable attribute)");
        QVERIFY(m_updater->instalarPkexec(pkexec));
        m_servidor->responder(
            "/atualizacao.php",
            {200, "{\"tem_atualizacao\":true,\"update_id\":7,\"zip_url\":\"https://x/p.zip\"}"});

        auto janela = mostrar(m_servidor->endereco());

        // An empty erro marks the authorized row: the application ends, as in
        // atualizacaoIniciaUpdaterEEncerra.
        if (erro.isEmpty()) {
            QCOMPARE(m_dialogos->mensagens().size(), 1);
            QCOMPARE(m_updater->pedidosDeFim(), 1);
            QCOMPARE(caminhosPedidos(), QList<QByteArray>{"/atualizacao.php"});
            // value(4) yields an empty string if fewer arguments arrived, so a short list fails
            // the comparison instead of crashing.
            QTRY_COMPARE(m_updater->argumentos().value(4), QStringLiteral("--update_id=7"));
            return;
        }
        QCOMPARE(m_dialogos->mensagens().size(), 3);
        const MensagemDialogo& falha = m_dialogos->mensagens().at(1);
        QCOMPARE(falha.titulo, QStringLiteral("Erro!"));
        QCOMPARE(falha.texto, erro);
        QCOMPARE(falha.tipo, 2);
        QCOMPARE(m_dialogos->mensagens().at(2).texto, QStringLiteral("- c\r\n"));
        QCOMPARE(m_updater->pedidosDeFim(), 0);
        QCOMPARE(caminhosPedidos(),
                 (QList<QByteArray>{"/atualizacao.php", "/mensagens.php", "/mensagem_lida.php"}));
        // A refused or failed authentication must not leave updater arguments behind.
        QVERIFY(m_updater->argumentos().isEmpty());
    }

    // One dialog for all messages; they are marked read once it is closed, ids in reply order. A second
    // show asks nothing.
    void mensagensEmUmDialogoDepoisMarcadas()
    {
        // No update, so the show goes straight to the inbox.
        m_servidor->responder("/atualizacao.php", {200, R"({"tem_atualizacao":false})"});
        m_servidor->responder(
            "/mensagens.php",
            {200, R"({"ok":true,"mensagens":[{"id":5,"mensagem":"a"},{"id":7,"mensagem":"b"}]})"});
        // How many requests the server had seen when each dialog came up.
        QList<qsizetype> pedidosNoDialogo;
        QList<MensagemDialogo> vistas;
        // Replaces the fake's answer. It records each dialog and how many requests had reached the
        // server at that moment, and answers 0.
        Dialogos::setRespondente([&](const MensagemDialogo& m) {
            vistas << m;
            pedidosNoDialogo << m_servidor->pedidos().size();
            return 0;
        });

        auto janela = mostrar(m_servidor->endereco());

        QCOMPARE(vistas.size(), 1);
        QCOMPARE(vistas.first().titulo, kTitulo);
        QCOMPARE(vistas.first().texto, QStringLiteral("- a\r\n- b\r\n"));
        QCOMPARE(caminhosPedidos(),
                 (QList<QByteArray>{"/atualizacao.php", "/mensagens.php", "/mensagem_lida.php"}));
        QCOMPARE(pedidosNoDialogo, QList<qsizetype>{2}); // marked only after the dialog closed
        // The ids are sent in the reply's order, 5 then 7.
        QVERIFY2(m_servidor->pedidos().last().corpo.contains(R"("ids":[5,7])"),
                 m_servidor->pedidos().last().corpo);

        // Hiding and showing again must not run the services again: the request count stays at 3.
        janela->hide();
        mostrarEEsperar(*janela);
        QCOMPARE(m_servidor->pedidos().size(), 3);
    }

    // A failed check shows nothing and skips the inbox; without an address nothing is asked at all.
    void nadaNaTela_data()
    {
        QTest::addColumn<bool>("comEndereco");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("resposta");
        // Each row with an address gets a reply the update check cannot use, and the inbox must
        // not be fetched after it.
        QTest::newRow("erro 500 com HTML") << true << 500 << QByteArray("<html>erro interno</html>");
        QTest::newRow("corpo vazio") << true << 200 << QByteArray();
        QTest::newRow("atualização sem update_id")
            << true << 200 << QByteArray(R"({"tem_atualizacao":true})");
        // Here the reply is valid but never requested, because mostrar is given an empty address.
        QTest::newRow("sem endereço do serviço")
            << false << 200 << QByteArray(R"({"tem_atualizacao":false})");
    }
    void nadaNaTela()
    {
        QFETCH(bool, comEndereco);
        QFETCH(int, status);
        QFETCH(QByteArray, resposta);
        m_servidor->responder("/atualizacao.php", {status, resposta});

        // An empty address writes an empty URL_BASE_API.
        auto janela = mostrar(comEndereco ? m_servidor->endereco() : QString());

        QVERIFY2(m_dialogos->mensagens().isEmpty(), qPrintable(m_dialogos->mensagens().value(0).texto));
        // With an address, only the update check is asked; without one, nothing at all.
        QCOMPARE(caminhosPedidos(),
                 comEndereco ? QList<QByteArray>{"/atualizacao.php"} : QList<QByteArray>());
        QCOMPARE(m_updater->pedidosDeFim(), 0);
    }
    // What the user gets from a service that misbehaves, and how soon after the splash the main window
    // takes input again: the reply's time limit bounds every row.
    void respostasDoServico_data()
    {
        // One of "sem confiança" (a second server that is not trusted), "http" (the same server
        // with a plain http scheme) or "confiável".
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<ServidorHttps::Resposta>("resposta"); // of /mensagens.php; the update check is fine
        QTest::addColumn<QString>("caixa");                    // the inbox text; empty: nothing shown
        QTest::addColumn<QList<QByteArray>>("caminhos");
        // The inbox is fetched but nothing is marked read, because nothing was shown.
        const QList<QByteArray> semMarcar{"/atualizacao.php", "/mensagens.php"};
        const ServidorHttps::Resposta tres{200, mensagens(3)};
        // The two rows with an empty path list expect no request to reach the trusted server at
        // all.
        QTest::newRow("certificado sem confiança")
            << "sem confiança" << tres << QString() << QList<QByteArray>();
        QTest::newRow("http") << "http" << tres << QString() << QList<QByteArray>();
        // A redirect to a plain-http address on port 9; only the inbox request is recorded after
        // the update check.
        QTest::newRow("redireciona para http")
            << "confiável" << ServidorHttps::Resposta{307, "", "http://127.0.0.1:9/mensagens.php"}
            << QString() << semMarcar;
        QTest::newRow("JSON quebrado")
            << "confiável" << ServidorHttps::Resposta{200, "{\"ok\":true,\"mensagens\":[{\"id\""} << QString()
            << semMarcar;
        // Valid JSON followed by 2 MB of spaces must show nothing.
        QTest::newRow("2 MB") << "confiável"
                              << ServidorHttps::Resposta{200, mensagens(3) + QByteArray(2 * 1024 * 1024, ' ')}
                              << QString() << semMarcar;
        ServidorHttps::Resposta gotas{200, mensagens(3)};
        gotas.gotejarMs = 100;
        QTest::newRow("a conta-gotas") << "confiável" << gotas << QString() << semMarcar;
        QTest::newRow("mudo") << "confiável" << ServidorHttps::Resposta{200, "", "", true} << QString()
                              << semMarcar;
        // The only row that shows a box: all 80 lines, then marked read.
        QTest::newRow("80 mensagens")
            << "confiável" << ServidorHttps::Resposta{200, mensagens(80)} << textoDaCaixa(80)
            << QList<QByteArray>{"/atualizacao.php", "/mensagens.php", "/mensagem_lida.php"};
    }
    void respostasDoServico()
    {
        QFETCH(QString, servidor);
        QFETCH(ServidorHttps::Resposta, resposta);
        QFETCH(QString, caixa);
        QFETCH(QList<QByteArray>, caminhos);
        m_servidor->responder("/atualizacao.php", {200, R"({"tem_atualizacao":false})"});
        m_servidor->responder("/mensagens.php", resposta);
        QString endereco = m_servidor->endereco();
        // Started only for the "sem confiança" row and never made trusted, unlike m_servidor in
        // init.
        ServidorHttps estranho;
        if (servidor == QStringLiteral("sem confiança")) {
            QVERIFY(estranho.iniciar());
            estranho.responder("/atualizacao.php", {200, R"({"tem_atualizacao":false})"});
            endereco = estranho.endereco();
        } else if (servidor == QLatin1String("http")) {
            // Same server and port, plain http scheme.
            endereco.replace(QLatin1String("https:"), QLatin1String("http:"));
        }

        auto janela = mostrar(endereco);

        qInfo("%s: the main window answers %lld ms after the splash", QTest::currentDataTag(),
              m_msAteResponder);
        // Every row, including the silent server, must give input back within 7 s of the show.
        QVERIFY2(m_msAteResponder >= 0 && m_msAteResponder <= 7000,
                 qPrintable(QString::number(m_msAteResponder)));
        if (caixa.isEmpty()) {
            QVERIFY2(m_dialogos->mensagens().isEmpty(), qPrintable(m_dialogos->mensagens().value(0).texto));
        } else {
            QCOMPARE(m_dialogos->mensagens().size(), 1);
            QCOMPARE(m_dialogos->mensagens().first().titulo, kTitulo);
            QCOMPARE(m_dialogos->mensagens().first().texto, caixa);
        }
        QCOMPARE(caminhosPedidos(), caminhos);
        // No request may reach the untrusted server; in the other rows it was never started.
        QCOMPARE(estranho.pedidos().size(), 0);
    }

    // The inbox in the real box, however much it holds: it opens once the main window is on the screen,
    // stays within the screen with its OK reachable, and OK, Esc and the close box all close it; the
    // messages are marked read after that.
    void caixaDeMensagensNaTela_data()
    {
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("fechar");
        // 600 repetitions of a phrase plus 3000 "x" with no space, a line far wider and longer
        // than the screen.
        const QString longa = QStringLiteral("Promoção de inverno em todas as lojas ").repeated(600) +
                              QStringLiteral("x").repeated(3000);
        // The text area holds LF line ends, so the CRLF of textoDaCaixa is replaced in the
        // expected text.
        QTest::newRow("80 mensagens, OK") << mensagens(80) << textoDaCaixa(80).replace("\r\n", "\n") << "OK";
        QTest::newRow("uma mensagem muito longa, Esc")
            << QStringLiteral(R"({"ok":true,"mensagens":[{"id":1,"mensagem":"%1"}]})").arg(longa).toUtf8()
            << QStringLiteral("- %1\n").arg(longa) << "Esc";
        QTest::newRow("80 mensagens, botão fechar")
            << mensagens(80) << textoDaCaixa(80).replace("\r\n", "\n") << "fechar";
    }
    void caixaDeMensagensNaTela()
    {
        QFETCH(QByteArray, resposta);
        QFETCH(QString, texto);
        QFETCH(QString, fechar);
        m_servidor->responder("/atualizacao.php", {200, R"({"tem_atualizacao":false})"});
        m_servidor->responder("/mensagens.php", {200, resposta});
        // From here m_dialogos is null, which mostrar checks before using it.
        m_dialogos.reset(); // the real boxes
        const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();

        bool principalNaTela = false, fechou = false;
        QRect moldura, ok;
        QString titulo, visto;
        // Stays -1 unless a modal dialog was actually seen.
        qsizetype pedidosComACaixa = -1;
        // Polls every 20 ms from before the show; it fires inside the dialog's own event loop
        // while the box is open.
        QTimer espera;
        espera.setInterval(20);
        connect(&espera, &QTimer::timeout, this, [&] {
            // Ignored until a visible modal QDialog is up.
            auto* caixa = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!caixa || !caixa->isVisible())
                return;
            // Stopped at once, so the box is inspected and closed a single time.
            espera.stop();
            // The main window's native window must already be visible when the box comes up.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<TfrmRotulim*>(w))
                    principalNaTela = w->windowHandle() && w->windowHandle()->isVisible();
            // Requests seen while the box is still open; 2 means marking had not happened yet.
            pedidosComACaixa = m_servidor->pedidos().size();
            moldura = caixa->frameGeometry();
            for (QLabel* l : caixa->findChildren<QLabel*>())
                if (l->text() == kTitulo)
                    titulo = l->text();
            if (auto* area = caixa->findChild<QPlainTextEdit*>())
                visto = area->toPlainText();
            QPushButton* botaoOk = nullptr;
            for (QPushButton* b : caixa->findChildren<QPushButton*>())
                if (b->text() == QLatin1String("OK"))
                    botaoOk = b;
            if (botaoOk)
                ok = QRect(botaoOk->mapToGlobal(QPoint()), botaoOk->size());
            // As the user does: through the box's window, at the spot where the button is drawn.
            if (fechar == QLatin1String("OK") && botaoOk)
                QTest::mouseClick(caixa->windowHandle(), Qt::LeftButton, {},
                                  botaoOk->mapTo(caixa, botaoOk->rect().center()));
            else if (fechar == QLatin1String("Esc"))
                QTest::keyClick(caixa->windowHandle(), Qt::Key_Escape);
            else if (fechar == QLatin1String("fechar"))
                caixa->windowHandle()->close();
            // Checked right after the close attempt.
            fechou = !caixa->isVisible();
            // If the chosen way did not close it, OK is clicked so the modal loop ends and mostrar
            // can return; fechou still fails the test.
            if (!fechou && botaoOk)
                botaoOk->click(); // so that the test goes on
        });
        espera.start();

        auto janela = mostrar(m_servidor->endereco());

        // Fails if no modal box was ever seen during the show.
        QVERIFY(pedidosComACaixa >= 0);
        QVERIFY(principalNaTela);
        // The whole frame, title bar included, must lie inside the screen's available area.
        QVERIFY2(tela.contains(moldura), qPrintable(QStringLiteral("%1,%2 %3x%4 on a %5x%6 screen")
                                                        .arg(moldura.x())
                                                        .arg(moldura.y())
                                                        .arg(moldura.width())
                                                        .arg(moldura.height())
                                                        .arg(tela.width())
                                                        .arg(tela.height())));
        // The OK button must be inside the screen area so it can be reached.
        QVERIFY(tela.contains(ok));
        QCOMPARE(titulo, kTitulo);
        QCOMPARE(visto, texto);
        QVERIFY2(fechou, qPrintable(fechar));
        QCOMPARE(pedidosComACaixa, 2); // marked only once the box is closed
        QCOMPARE(caminhosPedidos(),
                 (QList<QByteArray>{"/atualizacao.php", "/mensagens.php", "/mensagem_lida.php"}));
    }
};

ROTULIM_TESTE_GUI(TesteServicosInicio)
#include "TesteServicosInicio.moc"
