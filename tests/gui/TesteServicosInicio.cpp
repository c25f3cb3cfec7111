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

#include <QFile>

namespace {
const QString kChave = QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");
const QString kTitulo = QStringLiteral("📩 Mensagens");
} // namespace

class TesteServicosInicio : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServidorHttps> m_servidor;
    std::unique_ptr<ConfiguracaoTeste> m_configuracao;
    std::unique_ptr<BancoTeste> m_banco;
    std::unique_ptr<DialogosFalsos> m_dialogos;
    std::unique_ptr<UpdaterFalso> m_updater;
    SaidaFalsa m_saida;

    // rotulim.ini with the service's address (empty: no services), and the key in credentials.ini.
    void configurar(const QString& urlBaseApi)
    {
        m_banco = BancoTeste::embutido();
        QFile ini(m_configuracao->pasta() + QStringLiteral("/rotulim.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(
            QStringLiteral("[ROTULIM]\nPATH_BASE=%1\nPATH=\nCONEXAO=Local\n[SERVICOS]\nURL_BASE_API=%2\n")
                .arg(m_banco->arquivo(), urlBaseApi)
                .toUtf8());
        ini.close();
        m_configuracao->escreverCredenciais(QString(), kChave);
    }
    // The window created and shown once: its first show runs the services.
    std::unique_ptr<TfrmRotulim> mostrar(const QString& urlBaseApi)
    {
        configurar(urlBaseApi);
        auto janela = std::make_unique<TfrmRotulim>();
        if (!m_dialogos->mensagens().isEmpty())
            qWarning("start-up: %s", qPrintable(m_dialogos->mensagens().first().texto));
        m_dialogos->limpar();
        janela->show();
        return janela;
    }
    QList<QByteArray> caminhosPedidos() const
    {
        QList<QByteArray> caminhos;
        for (const ServidorHttps::Pedido& p : m_servidor->pedidos())
            caminhos << p.caminho;
        return caminhos;
    }
    void nadaRevelaAChave() const
    {
        for (const MensagemDialogo& m : m_dialogos->mensagens())
            QVERIFY2(!m.texto.contains(kChave) && !m.titulo.contains(kChave), qPrintable(m.texto));
    }

private slots:
    void init()
    {
        m_servidor = std::make_unique<ServidorHttps>();
        if (!m_servidor->iniciar()) {
            if (ServidorTeste::emCI())
                QFAIL(qPrintable(m_servidor->motivo()));
            QSKIP(qPrintable(m_servidor->motivo()));
        }
        m_servidor->confiar();
        m_configuracao = std::make_unique<ConfiguracaoTeste>();
        m_dialogos = std::make_unique<DialogosFalsos>();
        m_updater = std::make_unique<UpdaterFalso>();
        m_servidor->responder("/mensagens.php",
                              {200, R"({"ok":true,"mensagens":[{"id":9,"mensagem":"c"}]})"});
        m_servidor->responder("/mensagem_lida.php", {200, R"({"ok":true,"marcadas":1})"});
    }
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
        QVERIFY(m_updater->instalar());
        m_servidor->responder(
            "/atualizacao.php",
            {200, "{\"tem_atualizacao\":true,\"update_id\":42,\"zip_url\":\"https://x/pacote 2.zip\","
                  R"("mensagem":"Versão nova disponível"})"});

        auto janela = mostrar(m_servidor->endereco());

        QCOMPARE(m_dialogos->mensagens().size(), 1);
        const MensagemDialogo& m = m_dialogos->mensagens().first();
        QCOMPARE(m.titulo, kTitulo);
        QCOMPARE(m.texto, QStringLiteral("Versão nova disponível"));
        QCOMPARE(m.botoes, QStringList{QStringLiteral("OK")});
        QCOMPARE(m.tipo, 0);
        QCOMPARE(m_updater->pedidosDeFim(), 1);
        QCOMPARE(caminhosPedidos(), QList<QByteArray>{"/atualizacao.php"});
        ParametrosServico esperados;
        esperados.urlBaseApi = m_servidor->endereco();
        esperados.chaveAplicacao = kChave;
        esperados.codigoInstalacao = ObterCodigoInstalacao();
        QTRY_COMPARE(m_updater->argumentos(),
                     Atualizacao::argumentosUpdater(esperados, Atualizacao::kNomePrograma,
                                                    QStringLiteral("https://x/pacote 2.zip"), 42));
        nadaRevelaAChave();
    }

    // Without the updater beside the program: the failure, naming the file looked for, is reported and the
    // inbox still runs.
    void updaterAusenteSegueParaMensagens()
    {
        m_servidor->responder(
            "/atualizacao.php",
            {200, "{\"tem_atualizacao\":true,\"update_id\":3,\"zip_url\":\"https://x/p.zip\"}"});

        auto janela = mostrar(m_servidor->endereco());

        QCOMPARE(m_dialogos->mensagens().size(), 3);
        QCOMPARE(m_dialogos->mensagens().at(0).texto,
                 QStringLiteral("Atualização disponível. O sistema será fechado para atualizar."));
        const MensagemDialogo& falha = m_dialogos->mensagens().at(1);
        QCOMPARE(falha.titulo, QStringLiteral("Erro!"));
        QCOMPARE(falha.texto, QStringLiteral("Falha ao iniciar updater: Updater não encontrado: ") +
                                  m_updater->pasta() + QStringLiteral("/CorvaneUpdater"));
        QCOMPARE(falha.tipo, 2);
        QCOMPARE(m_dialogos->mensagens().at(2).texto, QStringLiteral("- c\r\n"));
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
        QTest::addColumn<QByteArray>("pkexec");
        QTest::addColumn<QString>("erro");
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
        if (!m_updater->protegerPasta())
            QSKIP("this file system lets the test process write into a read-only folder (root without the "
                  "immutable attribute)");
        QVERIFY(m_updater->instalarPkexec(pkexec));
        m_servidor->responder(
            "/atualizacao.php",
            {200, "{\"tem_atualizacao\":true,\"update_id\":7,\"zip_url\":\"https://x/p.zip\"}"});

        auto janela = mostrar(m_servidor->endereco());

        if (erro.isEmpty()) {
            QCOMPARE(m_dialogos->mensagens().size(), 1);
            QCOMPARE(m_updater->pedidosDeFim(), 1);
            QCOMPARE(caminhosPedidos(), QList<QByteArray>{"/atualizacao.php"});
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
        QVERIFY(m_updater->argumentos().isEmpty());
    }

    // One dialog for all messages; they are marked read once it is closed, ids in reply order. A second
    // show asks nothing.
    void mensagensEmUmDialogoDepoisMarcadas()
    {
        m_servidor->responder("/atualizacao.php", {200, R"({"tem_atualizacao":false})"});
        m_servidor->responder(
            "/mensagens.php",
            {200, R"({"ok":true,"mensagens":[{"id":5,"mensagem":"a"},{"id":7,"mensagem":"b"}]})"});
        // How many requests the server had seen when each dialog came up.
        QList<qsizetype> pedidosNoDialogo;
        QList<MensagemDialogo> vistas;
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
        QVERIFY2(m_servidor->pedidos().last().corpo.contains(R"("ids":[5,7])"),
                 m_servidor->pedidos().last().corpo);

        janela->hide();
        janela->show();
        QCOMPARE(m_servidor->pedidos().size(), 3);
    }

    // A failed check shows nothing and skips the inbox; without an address nothing is asked at all.
    void nadaNaTela_data()
    {
        QTest::addColumn<bool>("comEndereco");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("resposta");
        QTest::newRow("erro 500 com HTML") << true << 500 << QByteArray("<html>erro interno</html>");
        QTest::newRow("corpo vazio") << true << 200 << QByteArray();
        QTest::newRow("atualização sem update_id")
            << true << 200 << QByteArray(R"({"tem_atualizacao":true})");
        QTest::newRow("sem endereço do serviço")
            << false << 200 << QByteArray(R"({"tem_atualizacao":false})");
    }
    void nadaNaTela()
    {
        QFETCH(bool, comEndereco);
        QFETCH(int, status);
        QFETCH(QByteArray, resposta);
        m_servidor->responder("/atualizacao.php", {status, resposta});

        auto janela = mostrar(comEndereco ? m_servidor->endereco() : QString());

        QVERIFY2(m_dialogos->mensagens().isEmpty(), qPrintable(m_dialogos->mensagens().value(0).texto));
        QCOMPARE(caminhosPedidos(),
                 comEndereco ? QList<QByteArray>{"/atualizacao.php"} : QList<QByteArray>());
        QCOMPARE(m_updater->pedidosDeFim(), 0);
    }
};

ROTULIM_TESTE_GUI(TesteServicosInicio)
#include "TesteServicosInicio.moc"
