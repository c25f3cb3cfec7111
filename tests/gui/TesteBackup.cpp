// Backup and restore from the "Configuração" tab, through the window, embedded and through the test
// server. The file dialogs, the clock and the exit are answered by fakes, except in the two tests that
// drive the real save dialog and the real exit.

#include "ConfiguracaoTeste.h"
#include "DialogoArquivoFalso.h"
#include "DialogosFalsos.h"
#include "RelogioFalso.h"
#include "SaidaFalsa.h"
#include "TesteGui.h"
#include "app/AbaConfiguracao.h"
#include "app/AbaDetalhes.h"
#include "app/AbaListagem.h"
#include "app/PainelBackup.h"
#include "app/TfrmRotulim.h"
#include "data/FbConnection.h"
#include "data/ModeloEtiquetas.h"
#include "data/Tdm.h"
#include "fixtures/BancoTeste.h"
#include "fixtures/ConteudoBanco.h"
#include "fixtures/ServidorTeste.h"
#include "fixtures/UsuarioLoja.h"

#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

namespace {

// The fixed time of the clock fake; the proposed backup name checked below is this time written as
// date digits, an underscore and time digits after "backup_".
const QDateTime kAgora(QDate(2024, 11, 5), QTime(17, 30, 12));
// The filter both the save request and the open request must carry.
const QString kFiltro = QStringLiteral("Backup Firebird (*.fbk)");

// The embedded engine lets one process at a time open a file: the child below needs it to itself.
constexpr const char* kFilho = "ROTULIM_TESTE_BACKUP_FILHO";

} // namespace

// Each test gets fresh fakes from init and loses them in cleanup; the database and the window are
// made per test by abrir.
class TesteBackup : public QObject
{
    Q_OBJECT

    std::unique_ptr<ConfiguracaoTeste> m_configuracao;
    // Set by abrir or left empty by the tests that make their own database; reset in cleanup
    // before the configuration.
    std::unique_ptr<BancoTeste> m_banco;
    std::unique_ptr<DialogosFalsos> m_dialogos;
    std::unique_ptr<DialogoArquivoFalso> m_arquivos;
    std::unique_ptr<RelogioFalso> m_relogio;
    std::unique_ptr<SaidaFalsa> m_saida;

    // Fakes in place and the window on a database with records, pictures and a logo.
    std::unique_ptr<TfrmRotulim> abrir(const QString& modo)
    {
        // "servidor" takes the database from the test server; any other mode takes an embedded
        // one.
        const bool servidor = modo == QLatin1String("servidor");
        m_banco = servidor ? BancoTeste::noServidor() : BancoTeste::embutido();
        ConteudoBanco::preencher(m_banco->settings());
        // The ini and the credentials are written before the window is built, so it opens this
        // test's database with the chosen connection type.
        m_configuracao->escreverIni(m_banco->settings().database, QString(),
                                    servidor ? QStringLiteral("Servidor") : QStringLiteral("Local"));
        m_configuracao->escreverCredenciais(m_banco->settings().password, QString());
        auto janela = std::make_unique<TfrmRotulim>();
        // A message during start-up is reported as a warning and then cleared, so every test
        // counts only the messages its own clicks produce.
        if (!m_dialogos->mensagens().isEmpty())
            qWarning("start-up: %s", qPrintable(m_dialogos->mensagens().first().texto));
        m_dialogos->limpar();
        return janela;
    }
    static PainelBackup* painel(const TfrmRotulim& janela) { return janela.configuracaoAba()->backup(); }
    // The data column shared by the tests that run once on the embedded database and once on the
    // server.
    void modos()
    {
        QTest::addColumn<QString>("modo");
        QTest::newRow("embutido") << QStringLiteral("embutido");
        QTest::newRow("servidor") << QStringLiteral("servidor");
    }

private slots:
    // Every test starts with no configuration, no recorded messages or file requests, the clock
    // fixed at kAgora and no exit codes.
    void init()
    {
        m_configuracao = std::make_unique<ConfiguracaoTeste>();
        m_dialogos = std::make_unique<DialogosFalsos>();
        m_arquivos = std::make_unique<DialogoArquivoFalso>();
        m_relogio = std::make_unique<RelogioFalso>(kAgora);
        m_saida = std::make_unique<SaidaFalsa>();
    }
    // The fakes are reset first, then the database, and the configuration last, the reverse of the
    // order in which they were created.
    void cleanup()
    {
        m_saida.reset();
        m_relogio.reset();
        m_arquivos.reset();
        m_dialogos.reset();
        m_banco.reset();
        m_configuracao.reset();
    }

    // Backup, then the records deleted, then the backup restored: everything comes back.
    void backupERestauracao_data() { modos(); }
    void backupERestauracao()
    {
        QFETCH(QString, modo);
        if (modo == QLatin1String("servidor"))
            EXIGIR_SERVIDOR_FIREBIRD();
        auto janela = abrir(modo);
        QVERIFY(janela->dm()->FB.isOpen());
        const QStringList antes = ConteudoBanco::ler(m_banco->settings());
        const QString arquivo = m_banco->pasta() + QStringLiteral("/copia.fbk");

        // The next save request is answered with this path, as a user picking it in the dialog
        // would.
        m_arquivos->setProximoArquivo(arquivo);
        painel(*janela)->btnBackup()->click();

        QCOMPARE(m_arquivos->pedidos().size(), 1);
        const DialogoArquivo::Pedido salvar = m_arquivos->pedidos().first();
        QVERIFY(salvar.salvar);
        QCOMPARE(salvar.filtro, kFiltro);
        QCOMPARE(salvar.sufixoPadrao, QStringLiteral("fbk"));
        // Derived from kAgora: the window proposes a name from the current time of the clock fake,
        // with the suffix added by the dialog.
        QCOMPARE(salvar.nomeProposto, QStringLiteral("backup_20241105_173012"));
        QVERIFY(salvar.titulo.isEmpty());
        QCOMPARE(m_dialogos->mensagens().size(), 1);
        const MensagemDialogo concluido = m_dialogos->mensagens().first();
        QCOMPARE(concluido.titulo, QStringLiteral("Informação"));
        QCOMPARE(concluido.texto, QStringLiteral("Backup concluído com sucesso em:\r\n") + arquivo +
                                      QStringLiteral(". O sistema será fechado, abre o de novo."));
        QCOMPARE(concluido.botoes, QStringList{QStringLiteral("OK")});
        // tipo tells the boxes apart: 0 for this information, 3 for the restore question below, 2
        // for the error in cancelarOuRecusar.
        QCOMPARE(concluido.tipo, 0);
        // A successful backup asks the program to exit with code 0; SaidaFalsa records the code
        // instead of ending the test.
        QCOMPARE(m_saida->codigos(), QList<int>{0});
        // More than 200000 bytes shows a full backup of the filled database was written.
        QVERIFY(QFileInfo(arquivo).size() > 200000);

        // The contents are deleted and checked to differ, so the final comparison with antes
        // proves the restore brought them back.
        ConteudoBanco::apagar(m_banco->settings());
        QVERIFY(ConteudoBanco::ler(m_banco->settings()) != antes);
        m_dialogos->limpar();
        m_arquivos->setProximoArquivo(arquivo);
        // Answer 0 picks the first button of the question.
        m_dialogos->setProximaResposta(0); // "Sim"
        painel(*janela)->btnRestaurar()->click();

        // The file requests accumulate: the backup's save request is first, the restore's open
        // request second.
        QCOMPARE(m_arquivos->pedidos().size(), 2);
        const DialogoArquivo::Pedido abrirPedido = m_arquivos->pedidos().last();
        QVERIFY(!abrirPedido.salvar);
        QCOMPARE(abrirPedido.titulo, QStringLiteral("Selecione o arquivo de backup (.fbk)"));
        QCOMPARE(abrirPedido.filtro, kFiltro);
        QCOMPARE(m_dialogos->mensagens().size(), 2);
        const MensagemDialogo pergunta = m_dialogos->mensagens().at(0);
        QCOMPARE(pergunta.titulo, QStringLiteral("Confirmação"));
        QCOMPARE(pergunta.texto,
                 QStringLiteral("Deseja realmente restaurar o banco de dados?\r\nArquivo selecionado:\r\n") +
                     arquivo);
        QCOMPARE(pergunta.botoes, (QStringList{QStringLiteral("Sim"), QStringLiteral("Não")}));
        QCOMPARE(pergunta.tipo, 3);
        const MensagemDialogo restaurado = m_dialogos->mensagens().at(1);
        QCOMPARE(restaurado.titulo, QStringLiteral("Informação"));
        QCOMPARE(restaurado.texto, QStringLiteral("Backup restaurado com sucesso!\r\nPara um melhor "
                                                  "funcionamento, o sistema será encerrado."));
        QCOMPARE(restaurado.tipo, 0);
        // After the restore the connection is closed, the clock recorded one 2000 ms wait, and a
        // second exit code 0 followed the backup's.
        QVERIFY(!janela->dm()->FB.isOpen());
        QCOMPARE(m_relogio->esperas(), QList<int>{2000});
        QCOMPARE(m_saida->codigos(), (QList<int>{0, 0}));
        QCOMPARE(ConteudoBanco::ler(m_banco->settings()), antes);
    }

    // A computer of a shop with a server connects as the shop's user, which the server lets neither back
    // up nor restore: both buttons say at once where that is done, asking nothing, and the connection
    // stays open.
    void usuarioDaLojaEncaminhadoAoServidor_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("comando");
        QTest::newRow("backup") << "btnBackup" << "rotulim-db servidor copiar";
        QTest::newRow("restauração") << "btnRestaurar" << "rotulim-db servidor restaurar";
    }
    void usuarioDaLojaEncaminhadoAoServidor()
    {
        QFETCH(QString, botao);
        QFETCH(QString, comando);
        EXIGIR_SERVIDOR_FIREBIRD();
        auto janela = abrir(QStringLiteral("servidor"));
        const UsuarioLoja usuario(m_banco->settings());
        // The window's connection is reopened as the shop user before either button is pressed.
        janela->dm()->FB.close();
        janela->dm()->FB.open(usuario.conexao(m_banco->settings()));
        const QStringList antes = ConteudoBanco::ler(m_banco->settings());
        m_arquivos->setProximoArquivo(m_banco->pasta() + QStringLiteral("/copia.fbk"));
        m_dialogos->setProximaResposta(0);

        janela->findChild<QPushButton*>(botao)->click();

        // No file was asked for and only one message shown: the button stops before any dialog.
        QVERIFY(m_arquivos->pedidos().isEmpty());
        QCOMPARE(m_dialogos->mensagens().size(), 1);
        QVERIFY2(m_dialogos->mensagens().first().texto.contains(comando),
                 qPrintable(m_dialogos->mensagens().first().texto));
        QVERIFY(janela->dm()->FB.isOpen());
        QVERIFY(m_relogio->esperas().isEmpty());
        QVERIFY(m_saida->codigos().isEmpty());
        QCOMPARE(ConteudoBanco::ler(m_banco->settings()), antes);
        // No backup file was created in the database folder.
        QVERIFY(QDir(m_banco->pasta()).entryList({QStringLiteral("*.fbk")}).isEmpty());
        janela->dm()->FB.close();
    }

    void cancelarOuRecusar_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<bool>("escolheArquivo");
        QTest::addColumn<QStringList>("textos");
        // Backup cancelled shows nothing; restore cancelled shows the error text; restore with a
        // file but "Não" shows only the question.
        QTest::newRow("backup: diálogo cancelado") << "btnBackup" << false << QStringList();
        QTest::newRow("restauração: diálogo cancelado")
            << "btnRestaurar" << false << QStringList{QStringLiteral("Nenhum arquivo selecionado.")};
        QTest::newRow("restauração: \"Não\"")
            << "btnRestaurar" << true
            << QStringList{QStringLiteral(
                   "Deseja realmente restaurar o banco de dados?\r\nArquivo selecionado:\r\n")};
    }
    void cancelarOuRecusar()
    {
        QFETCH(QString, botao);
        QFETCH(bool, escolheArquivo);
        QFETCH(QStringList, textos);

        auto janela = abrir(QStringLiteral("embutido"));
        const QStringList antes = ConteudoBanco::ler(m_banco->settings());
        const QString arquivo = m_banco->pasta() + QStringLiteral("/qualquer.fbk");
        if (escolheArquivo)
            m_arquivos->setProximoArquivo(arquivo);
        // Answer 1 is the second button; only the last row reaches a question.
        m_dialogos->setProximaResposta(1); // "Não" when asked
        janela->findChild<QPushButton*>(botao)->click();

        // Texts are compared by prefix, since the question ends with the chosen path.
        QCOMPARE(m_dialogos->mensagens().size(), textos.size());
        for (int i = 0; i < textos.size(); ++i)
            QVERIFY2(m_dialogos->mensagens().at(i).texto.startsWith(textos.at(i)),
                     qPrintable(m_dialogos->mensagens().at(i).texto));
        if (botao == QLatin1String("btnRestaurar") && !escolheArquivo) {
            QCOMPARE(m_dialogos->mensagens().first().titulo, QStringLiteral("Erro!"));
            QCOMPARE(m_dialogos->mensagens().first().tipo, 2);
        }
        QVERIFY(janela->dm()->FB.isOpen());
        // A query still runs, so the connection stayed usable after the cancelled or refused
        // action.
        FbResultSet rs = janela->dm()->FB.query(QStringLiteral("SELECT COUNT(*) FROM ETQ"));
        QVERIFY(rs.next());
        rs.close();
        QVERIFY(m_relogio->esperas().isEmpty());
        QVERIFY(m_saida->codigos().isEmpty());
        QVERIFY(QDir(m_banco->pasta()).entryList({QStringLiteral("*.fbk")}).isEmpty());
        QCOMPARE(ConteudoBanco::ler(m_banco->settings()), antes);
    }

    // A file that is not a backup, or a backup cut short: the server's message in the plain box, the
    // database as it was, and the window goes on working with it.
    void restauracaoQueFalha_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<bool>("truncado");
        QTest::newRow("embutido, não é backup") << "embutido" << false;
        QTest::newRow("embutido, truncado") << "embutido" << true;
        QTest::newRow("servidor, não é backup") << "servidor" << false;
        QTest::newRow("servidor, truncado") << "servidor" << true;
    }
    void restauracaoQueFalha()
    {
        QFETCH(QString, modo);
        QFETCH(bool, truncado);
        if (modo == QLatin1String("servidor"))
            EXIGIR_SERVIDOR_FIREBIRD();
        auto janela = abrir(modo);
        const QStringList antes = ConteudoBanco::ler(m_banco->settings());
        const QString arquivo = m_banco->pasta() + QStringLiteral("/ruim.fbk");
        // The truncated case makes a real backup through the window and cuts it to half its size;
        // the other writes a plain text file.
        if (truncado) {
            m_arquivos->setProximoArquivo(arquivo);
            painel(*janela)->btnBackup()->click();
            QFile f(arquivo);
            QVERIFY(f.resize(f.size() / 2));
        } else {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("isto não é um backup do Firebird\n");
        }
        // The backup's own message is cleared so the counts below start at the restore.
        m_dialogos->limpar();

        m_arquivos->setProximoArquivo(arquivo);
        painel(*janela)->btnRestaurar()->click();

        QCOMPARE(m_dialogos->mensagens().size(), 2); // the question, then the error
        const MensagemDialogo erro = m_dialogos->mensagens().last();
        QVERIFY(erro.erroNaoTratado); // the toolkit's plain box, not the message dialog
        const QString prefixo = QStringLiteral("Erro ao restaurar backup:\r\n");
        const QString intacto = QStringLiteral("\r\n\r\nO banco de dados não foi alterado.");
        QVERIFY2(erro.texto.startsWith(prefixo) && erro.texto.endsWith(intacto) &&
                     erro.texto.size() > prefixo.size() + intacto.size() + 10,
                 qPrintable(erro.texto));
        if (!truncado)
            QVERIFY2(erro.texto.contains(QStringLiteral("expected backup description record")),
                     qPrintable(erro.texto));
        // The error text must not expose the server password, unless that password is empty.
        QVERIFY(!erro.texto.contains(ServidorTeste::senha()) || ServidorTeste::senha().isEmpty());
        // In the truncated case the one exit code comes from the preparatory backup; the failed
        // restore adds none.
        QCOMPARE(m_saida->codigos().size(), truncado ? 1 : 0); // only the backup's
        // The connection is open again on the same database: a search finds its records.
        QVERIFY(janela->dm()->FB.isOpen());
        // A search after the failure adds no message and finds the three records of the filled
        // database.
        janela->listagem()->btnPesquisa()->click();
        QCOMPARE(m_dialogos->mensagens().size(), 2);
        QCOMPARE(janela->qryETQ()->rowCount(), 3);
        // The window is destroyed before ConteudoBanco reads the database again.
        janela.reset();
        QCOMPARE(ConteudoBanco::ler(m_banco->settings()), antes);
        // No leftover file matching *.restaurando-* stays beside the database.
        QCOMPARE(QDir(m_banco->pasta()).entryList({QStringLiteral("*.restaurando-*")}), QStringList());
    }

    // The database went away while the restore waited, and the restore failed: the connection cannot be
    // opened again, nothing read from the database stays on screen, and the user reads that the program
    // must be started again.
    void restauracaoQueFalhaSemBanco()
    {
        auto janela = abrir(QStringLiteral("embutido"));
        janela->listagem()->btnPesquisa()->click();
        QCOMPARE(janela->qryETQ()->rowCount(), 3);
        QVERIFY(!janela->findChild<QLineEdit*>(QStringLiteral("edtRef"))->text().isEmpty());
        QVERIFY(janela->detalhes()->btnAlterar()->isEnabled());
        const QString arquivo = m_banco->pasta() + QStringLiteral("/ruim.fbk");
        {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("isto não é um backup do Firebird\n");
        }
        const QString fora = m_banco->arquivo() + QStringLiteral(".fora");
        // While the restore waits on the clock, the database file is renamed away, so reopening it
        // afterwards fails.
        m_relogio->setDuranteEspera([&] { QFile::rename(m_banco->arquivo(), fora); });

        m_arquivos->setProximoArquivo(arquivo);
        painel(*janela)->btnRestaurar()->click();

        QCOMPARE(m_dialogos->mensagens().size(), 2);
        const MensagemDialogo erro = m_dialogos->mensagens().last();
        QVERIFY2(erro.texto.startsWith(QStringLiteral("Erro ao restaurar backup:\r\n")) &&
                     erro.texto.endsWith(QStringLiteral("\r\n\r\nNão foi possível reabrir o banco de dados: "
                                                        "feche o sistema e abra-o de novo.")),
                 qPrintable(erro.texto));
        QVERIFY(!janela->dm()->FB.isOpen());
        // Everything read from the database is cleared: the query, the grid, the edit fields, and
        // the record buttons are disabled.
        QCOMPARE(janela->qryETQ()->rowCount(), 0);
        QCOMPARE(janela->listagem()->dbgListagem()->model()->rowCount(), 0);
        QCOMPARE(janela->findChild<QLineEdit*>(QStringLiteral("edtRef"))->text(), QString());
        for (QPushButton* b : {janela->detalhes()->btnAlterar(), janela->detalhes()->btnExcluir(),
                               janela->detalhes()->btnGera()})
            QVERIFY(!b->isEnabled());
        // No exit is requested: the user is told to restart instead.
        QVERIFY(m_saida->codigos().isEmpty());
        janela.reset();
        // The database file is put back under its name once the window is gone.
        QVERIFY(QFile::rename(fora, m_banco->arquivo()));
    }

    // Where the backup cannot be written, the user reads why: the engine's or the server's own message,
    // naming the file.
    void backupQueFalha_data() { modos(); }
    void backupQueFalha()
    {
        QFETCH(QString, modo);
        if (modo == QLatin1String("servidor"))
            EXIGIR_SERVIDOR_FIREBIRD();
        auto janela = abrir(modo);
        // A folder of this user only: the server, running as its own user, cannot write into it.
        QTemporaryDir fechada;
        // On the server the file sits in the owner-only folder; embedded, it sits in a subfolder
        // that does not exist, so the write fails either way.
        const QString arquivo = modo == QLatin1String("servidor")
                                    ? fechada.filePath(QStringLiteral("copia.fbk"))
                                    : fechada.filePath(QStringLiteral("nao/existe.fbk"));
        // Owner-only permissions keep other users, the server's included, out of the folder.
        QFile::setPermissions(fechada.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        m_arquivos->setProximoArquivo(arquivo);
        painel(*janela)->btnBackup()->click();

        QCOMPARE(m_dialogos->mensagens().size(), 1);
        const MensagemDialogo erro = m_dialogos->mensagens().first();
        QVERIFY(erro.erroNaoTratado); // the general error handler
        QVERIFY2(erro.texto.contains(arquivo), qPrintable(erro.texto));
        QVERIFY(m_saida->codigos().isEmpty());
        QVERIFY(janela->dm()->FB.isOpen());
    }

    // The real save dialog: it proposes the name, and a name typed without extension gets ".fbk".
    void dialogoRealAcrescentaExtensao()
    {
        auto janela = abrir(QStringLiteral("embutido"));
        // Without the file dialog fake the real save dialog opens.
        m_arquivos.reset();
        QString proposto;
        auto* espera = new QTimer(this);
        // Polls every 10 ms for the modal file dialog; on finding it the timer stops, the proposed
        // name is read, the folder is set to the test's, a name with no extension is typed and the
        // dialog accepted.
        connect(espera, &QTimer::timeout, this, [&, espera] {
            auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialogo)
                return;
            espera->stop();
            espera->deleteLater();
            auto* nome = dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            proposto = nome ? nome->text() : QString();
            dialogo->setDirectory(m_banco->pasta());
            if (nome)
                nome->setText(QStringLiteral("minha-copia"));
            QMetaObject::invokeMethod(dialogo, "accept");
        });
        espera->start(10);

        // The click blocks inside the modal dialog while the timer above drives it.
        painel(*janela)->btnBackup()->click();

        QCOMPARE(proposto, QStringLiteral("backup_20241105_173012"));
        const QString arquivo = m_banco->pasta() + QStringLiteral("/minha-copia.fbk");
        // The file exists under the typed name with ".fbk" added.
        QVERIFY(QFileInfo(arquivo).size() > 0);
        QCOMPARE(m_dialogos->mensagens().size(), 1);
        QVERIFY2(m_dialogos->mensagens().first().texto.contains(arquivo),
                 qPrintable(m_dialogos->mensagens().first().texto));
    }

    // The real exit: a child process (this test program again) makes a backup and ends with code 0, without
    // crashing on the way out of the embedded engine.
    void processoTerminaComCodigoZero()
    {
        // A database of its own, made without abrir, because the child process opens it.
        auto banco = BancoTeste::embutido();
        ConteudoBanco::preencher(banco->settings());
        m_configuracao->escreverIni(banco->arquivo());
        const QString arquivo = banco->pasta() + QStringLiteral("/no-filho.fbk");
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // The child learns the backup path from kFilho and reads the same ini through
        // XDG_CONFIG_HOME.
        ambiente.insert(QString::fromLatin1(kFilho), arquivo);
        ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), m_configuracao->base());
        QProcess filho;
        filho.setProcessEnvironment(ambiente);
        filho.setProcessChannelMode(QProcess::ForwardedChannels);
        filho.start(QCoreApplication::applicationFilePath(), {});
        // The child gets up to 120 seconds to finish; a normal exit with code 0 is the success
        // path of the real exit.
        QVERIFY(filho.waitForFinished(120000));
        QCOMPARE(filho.exitStatus(), QProcess::NormalExit);
        QCOMPARE(filho.exitCode(), 0);
        // The backup file written by the child is a full one.
        QVERIFY(QFileInfo(arquivo).size() > 200000);
    }
};

// The child of processoTerminaComCodigoZero: the window with the real exit, the dialogs answered.
static int backupNoFilho(const QString& arquivo)
{
    // The dialogs and the file request are answered, but the exit is the real one.
    DialogosFalsos dialogos;
    DialogoArquivoFalso arquivos;
    arquivos.setProximoArquivo(arquivo);
    TfrmRotulim janela;
    // Code 2 tells the parent a start-up message appeared.
    if (!dialogos.mensagens().isEmpty())
        return 2;
    // A successful backup ends the process with code 0 inside this click, so reaching the return
    // below means it did not.
    janela.configuracaoAba()->backup()->btnBackup()->click();
    return 3; // the backup did not end the process
}

int main(int argc, char** argv)
{
    // The application object is built before the branch, so both the child and the test run have
    // one.
    AplicacaoRotulim app(argc, argv);
    // Only processoTerminaComCodigoZero sets this variable, turning this program into the child.
    if (qEnvironmentVariableIsSet(kFilho))
        return backupNoFilho(qEnvironmentVariable(kFilho));
    TesteBackup teste;
    return QTest::qExec(&teste, argc, argv);
}
#include "TesteBackup.moc"
