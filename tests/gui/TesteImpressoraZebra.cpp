// The Zebra printer setting on "Configuração", against a private CUPS spooler with two raw queues.

#include "ConfiguracaoTeste.h"
#include "DialogosFalsos.h"
#include "SaidaFalsa.h"
#include "TesteGui.h"
#include "app/AbaConfiguracao.h"
#include "app/AbaDetalhes.h"
#include "app/PainelImpressoraZebra.h"
#include "app/TfrmRotulim.h"
#include "data/FbConnection.h"
#include "data/Tdm.h"
#include "fixtures/BancoTeste.h"
#include "fixtures/ServidorCups.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>

namespace {

QString impZebraNoBanco(const FbConnectionSettings& s)
{
    FbConnection fb;
    fb.open(s);
    FbResultSet rs = fb.query(QStringLiteral("SELECT IMP_ZEBRA FROM TBLCONFIG WHERE ID = 1"));
    rs.next();
    return rs.value(0).toString();
}

} // namespace

// Each slot starts a fresh spooler with two raw queues, "ZebraTeste" and "Escritorio", and makes
// "Escritorio" the system default. abrir() then builds a fresh embedded database and ini, and
// constructs the window over them. cleanup() drops every per-test fixture, releasing the spooler
// last.
class TesteImpressoraZebra : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServidorCups> m_cups;
    // Writes the ini that TfrmRotulim reads when it is constructed, so it must be filled before
    // each window is created.
    std::unique_ptr<ConfiguracaoTeste> m_configuracao;
    // Replaced on every abrir(), which also releases the previous test's database.
    std::unique_ptr<BancoTeste> m_banco;
    // Records each dialog the window would show, so tests can check title, text, buttons, type and
    // whether it came through the general error handler.
    std::unique_ptr<DialogosFalsos> m_dialogos;
    // Unlike the other fixtures, this one lives as long as the test object and is never reset
    // between slots. TesteInicio reads the exit codes it records through codigos().
    SaidaFalsa m_saida;

    // The window on a database whose IMP_ZEBRA holds the name.
    std::unique_ptr<TfrmRotulim> abrir(const QString& impZebra)
    {
        // Assigning to the unique_ptr releases any earlier database before this test's database is
        // used.
        m_banco = BancoTeste::embutido();
        {
            // The scope closes this connection before the window opens its own, so the update is
            // finished before start-up reads it.
            FbConnection fb;
            fb.open(m_banco->settings());
            fb.execute(QStringLiteral("UPDATE TBLCONFIG SET IMP_ZEBRA = ? WHERE ID = 1"), {impZebra});
        }
        // The window reads this ini in its constructor, so it must name the database before
        // make_unique runs.
        m_configuracao->escreverIni(m_banco->arquivo());
        return std::make_unique<TfrmRotulim>();
    }
    static PainelImpressoraZebra* painel(const TfrmRotulim& janela)
    {
        return janela.configuracaoAba()->impressoraZebra();
    }
    // Deletes a queue with lpadmin -x. It returns true only if the process ends within 15 s with
    // exit code 0. Tests call it after the window has already listed the printers.
    bool removerFila(const QString& nome)
    {
        QProcess p;
        p.start(QStringLiteral("/usr/sbin/lpadmin"), {QStringLiteral("-x"), nome});
        return p.waitForFinished(15000) && p.exitCode() == 0;
    }

private slots:
    void init()
    {
        INICIAR_CUPS(m_cups);
        QVERIFY2(m_cups->criarFilaRaw(QStringLiteral("ZebraTeste")), qPrintable(m_cups->motivo()));
        QVERIFY2(m_cups->criarFilaRaw(QStringLiteral("Escritorio")), qPrintable(m_cups->motivo()));
        // The default queue is what an uninstalled stored name falls back to at start-up, as in
        // the "não instalada" row.
        m_cups->definirPadrao(QStringLiteral("Escritorio"));
        m_configuracao = std::make_unique<ConfiguracaoTeste>();
        m_dialogos = std::make_unique<DialogosFalsos>();
    }
    void cleanup()
    {
        // Dialogs are dropped first and the spooler last, so nothing the window left behind
        // outlives the spooler.
        m_dialogos.reset();
        m_banco.reset();
        m_configuracao.reset();
        m_cups.reset();
    }

    // Stored names match installed queues ignoring letter case and the blanks and control
    // characters at either end. An unknown name falls back to the system default, "Escritorio". A
    // value that is blank after trimming selects nothing.
    void selecaoNaAbertura_data()
    {
        QTest::addColumn<QString>("impZebra");
        QTest::addColumn<QString>("selecionada");
        QTest::newRow("mesmo nome") << "ZebraTeste"
                                    << "ZebraTeste";
        QTest::newRow("só a caixa difere") << "zebraTESTE"
                                           << "ZebraTeste";
        QTest::newRow("brancos e controles nas pontas") << " \t\x01ZebraTeste \r\n"
                                                        << "ZebraTeste";
        QTest::newRow("não instalada: a padrão do sistema") << "Zebra Antiga"
                                                            << "Escritorio";
        QTest::newRow("vazia: nenhuma") << ""
                                        << "";
        QTest::newRow("só brancos: nenhuma") << "   "
                                             << "";
    }
    void selecaoNaAbertura()
    {
        QFETCH(QString, impZebra);
        QFETCH(QString, selecionada);

        auto janela = abrir(impZebra);

        // value(0) gives a default message when the list is empty, so the failure text is safe to
        // build either way.
        QVERIFY2(m_dialogos->mensagens().isEmpty(), qPrintable(m_dialogos->mensagens().value(0).texto));
        const QComboBox* combo = painel(*janela)->cbbImpressora();
        QVERIFY(combo->findText(QStringLiteral("ZebraTeste")) >= 0 &&
                combo->findText(QStringLiteral("Escritorio")) >= 0);
        QCOMPARE(PainelImpressoraZebra::ImpressoraSelecionada(combo), selecionada);
        // A non-editable combo only allows names that the spooler actually listed.
        QVERIFY(!combo->isEditable());
        // Choosing at start writes nothing.
        janela.reset();
        // The window is destroyed first so that anything written on close would show. The stored
        // value is still the raw input, so a row like " \t\x01ZebraTeste \r\n" comes back
        // untrimmed: matching never rewrites it.
        QCOMPARE(impZebraNoBanco(m_banco->settings()), impZebra);
    }

    // A spooler that stops answering (here: stopped by a signal) does not hold the window's start: the
    // printer lists stay empty after a short wait instead of the library's half a minute and more.
    void aberturaComSpoolerParado()
    {
        // The spooler process is paused, not stopped, so queries to it hang rather than fail. The
        // 15000 ms bound and the empty combo show that the window gave up on the spooler.
        QVERIFY(m_cups->suspender());
        QElapsedTimer relogio;
        relogio.start();
        auto janela = abrir(QStringLiteral("ZebraTeste"));
        const qint64 ms = relogio.elapsed();
        // The spooler is resumed before any check, so a failed assertion does not leave a paused
        // process for cleanup.
        QVERIFY(m_cups->retomar());
        QVERIFY2(ms < 15000, qPrintable(QStringLiteral("a janela levou %1 ms para abrir").arg(ms)));
        QCOMPARE(painel(*janela)->cbbImpressora()->count(), 0);
        QVERIFY2(m_dialogos->mensagens().isEmpty(), qPrintable(m_dialogos->mensagens().value(0).texto));
    }

    void salvarRecusa_data()
    {
        QTest::addColumn<bool>("removerAntes");
        QTest::addColumn<QString>("erro");
        QTest::newRow("nada selecionado") << false << "Selecione uma impressora.";
        QTest::newRow("impressora removida do sistema")
            << true << "A impressora selecionada não está instalada: ZebraTeste";
    }
    void salvarRecusa()
    {
        QFETCH(bool, removerAntes);
        QFETCH(QString, erro);

        // With no stored name nothing is selected. With "ZebraTeste" stored, the queue is selected
        // at start and then removed behind the window's back, so the combo still shows it when
        // saving.
        auto janela = abrir(removerAntes ? QStringLiteral("ZebraTeste") : QString());
        if (removerAntes)
            QVERIFY(removerFila(QStringLiteral("ZebraTeste")));
        painel(*janela)->btnSalvePrinters()->click();

        QCOMPARE(m_dialogos->mensagens().size(), 1);
        const MensagemDialogo& m = m_dialogos->mensagens().first();
        // Both refusals reach the user as a single message from the general error handler, not as
        // a regular dialog.
        QVERIFY(m.erroNaoTratado); // the general error handler
        QCOMPARE(m.texto, erro);
        janela.reset();
        // A refused save leaves the stored value as it was before.
        QCOMPARE(impZebraNoBanco(m_banco->settings()),
                 removerAntes ? QStringLiteral("ZebraTeste") : QString());
    }

    void salvarGravaAEscolhida()
    {
        // The window starts on "Escritorio" and switches to "ZebraTeste", so a successful save
        // must change the stored value.
        auto janela = abrir(QStringLiteral("Escritorio"));
        QComboBox* combo = painel(*janela)->cbbImpressora();
        combo->setCurrentIndex(combo->findText(QStringLiteral("ZebraTeste")));

        painel(*janela)->btnSalvePrinters()->click();

        QCOMPARE(m_dialogos->mensagens().size(), 1);
        const MensagemDialogo& m = m_dialogos->mensagens().first();
        QCOMPARE(m.titulo, QStringLiteral("Informação"));
        QCOMPARE(m.texto, QStringLiteral("Impressora Zebra salva: ZebraTeste"));
        QCOMPARE(m.botoes, QStringList{QStringLiteral("OK")});
        QCOMPARE(m.tipo, 0);
        QVERIFY(!m.erroNaoTratado);
        // Read back through a connection of its own: the statement was committed.
        QCOMPARE(impZebraNoBanco(m_banco->settings()), QStringLiteral("ZebraTeste"));
        janela.reset();
        // The next start selects it.
        janela = std::make_unique<TfrmRotulim>();
        QCOMPARE(PainelImpressoraZebra::ImpressoraSelecionada(painel(*janela)->cbbImpressora()),
                 QStringLiteral("ZebraTeste"));
    }

    // A record open for editing on "Detalhes" holds a transaction: the printer saved meanwhile is committed
    // at once and stays when the record's edit is cancelled.
    void salvarDuranteEdicaoDeEtiqueta()
    {
        auto janela = abrir(QStringLiteral("Escritorio"));
        // Opening a new record starts an edit that holds a database transaction;
        // operacaoEmAberto() confirms it is open.
        janela->detalhes()->btnNovo()->click();
        QVERIFY(janela->detalhes()->operacaoEmAberto());
        QComboBox* combo = painel(*janela)->cbbImpressora();
        combo->setCurrentIndex(combo->findText(QStringLiteral("ZebraTeste")));

        painel(*janela)->btnSalvePrinters()->click();
        // Read through a separate connection while the record edit is still open, so the printer
        // save was committed on its own.
        QCOMPARE(impZebraNoBanco(m_banco->settings()), QStringLiteral("ZebraTeste"));
        janela->detalhes()->btnCancelar()->click();

        // The single message is the save confirmation; cancelling the record showed nothing.
        QCOMPARE(m_dialogos->mensagens().size(), 1);
        QCOMPARE(m_dialogos->mensagens().first().texto, QStringLiteral("Impressora Zebra salva: ZebraTeste"));
        QVERIFY(!janela->detalhes()->operacaoEmAberto());
        QCOMPARE(impZebraNoBanco(m_banco->settings()), QStringLiteral("ZebraTeste"));
    }

    // A reload keeps the choice while its queue still exists. If the chosen queue is gone, the
    // result is no selection rather than the fallback to the default that happens at start-up.
    void recarregar_data()
    {
        QTest::addColumn<QString>("selecionada");
        QTest::addColumn<QString>("removida");
        QTest::addColumn<QString>("depois");
        QTest::newRow("outra removida: a escolha fica") << "ZebraTeste"
                                                        << "Escritorio"
                                                        << "ZebraTeste";
        QTest::newRow("a escolhida removida: nenhuma") << "ZebraTeste"
                                                       << "ZebraTeste"
                                                       << "";
    }
    void recarregar()
    {
        QFETCH(QString, selecionada);
        QFETCH(QString, removida);
        QFETCH(QString, depois);

        auto janela = abrir(selecionada);
        // A queue added after the window opened must appear only after Recarregar is clicked.
        QVERIFY(m_cups->criarFilaRaw(QStringLiteral("Nova")));
        QVERIFY(removerFila(removida));

        painel(*janela)->btnRecarregarPrinters()->click();

        const QComboBox* combo = painel(*janela)->cbbImpressora();
        QCOMPARE(combo->findText(removida), -1);
        QVERIFY(combo->findText(QStringLiteral("Nova")) >= 0);
        QCOMPARE(PainelImpressoraZebra::ImpressoraSelecionada(combo), depois);
        QVERIFY(m_dialogos->mensagens().isEmpty());
    }

    // What a screen reader announces for the controls of the setting.
    void nomesAcessiveis()
    {
        auto janela = abrir(QString());
        PainelImpressoraZebra* p = painel(*janela);
        const QLabel* legenda = nullptr;
        // The caption is found through its buddy link to the combo; if several labels point there,
        // the last one found wins.
        for (const QLabel* l : p->findChildren<QLabel*>())
            if (l->buddy() == p->cbbImpressora())
                legenda = l;
        QVERIFY(legenda);
        QCOMPARE(legenda->text(), QStringLiteral("Impressora Zebra Local:"));
        QCOMPARE(p->btnSalvePrinters()->text(), QStringLiteral("Salvar"));
        QCOMPARE(p->btnRecarregarPrinters()->text(), QStringLiteral("Recarregar"));
    }
};

ROTULIM_TESTE_GUI(TesteImpressoraZebra)
#include "TesteImpressoraZebra.moc"
