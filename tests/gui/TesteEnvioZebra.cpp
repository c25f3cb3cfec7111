// The generation buttons and the Zebra job through the real window and a private spooler whose raw
// queue delivers to a listener standing in for the printer: one click is one job, a cancel or the
// program's end leaves no job before the printer sees any of it, a stopped spooler never freezes the
// window, the queue is asked before numbers are issued, and a batch goes on past a queue that refuses.

#include "DialogosFalsos.h"
#include "JanelaTeste.h"
#include "Previews.h"
#include "SaidaFalsa.h"
#include "TesteGui.h"
#include "app/AbaListagem.h"
#include "app/SinaisTermino.h"
#include "data/Tamanhos.h"
#include "fixtures/ConteudoBanco.h"
#include "fixtures/ServidorCups.h"

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QTableView>
#include <condition_variable>
#include <cups/cups.h>
#include <mutex>
#include <signal.h>
#include <thread>

namespace {

const QString kZebra = QStringLiteral("60 x 30 - Com Código Barras - ZEBRA");
const QString k60x30 = QStringLiteral("60 x 30 - Com Código Barras");

struct Registro
{
    QString ref;
    QString tipo;
    int q38;
};

// The window on these records (IDs in order) with the Zebra printer "ZebraTeste" and its logo set.
std::unique_ptr<JanelaTeste> janelaCom(const QList<Registro>& registros)
{
    return std::make_unique<JanelaTeste>([registros](FbConnection& fb) {
        int id = 0;
        for (const Registro& r : registros)
            fb.execute(QStringLiteral("INSERT INTO ETQ (ID, REF, COR, MODELO, TIPO_ETQ, LOGO, Q38) "
                                      "VALUES (?, ?, 'Verde', 'Tênis', ?, 'N', ?)"),
                       {++id, r.ref, r.tipo, r.q38});
        QImage logo(40, 40, QImage::Format_RGB32);
        logo.fill(Qt::black);
        fb.execute(QStringLiteral("UPDATE TBLCONFIG SET IMP_ZEBRA = 'ZebraTeste', LOGO = ? WHERE ID = 1"),
                   {ConteudoBanco::emBytes(logo)});
    });
}

// The first record open on "Detalhes", or every record selected on "Listagem".
QPushButton* prepararBotao(JanelaTeste& janela, const QString& botao)
{
    janela->listagem()->btnPesquisaClick();
    if (botao == QLatin1String("btnGera")) {
        janela->listagem()->dbgListagemDblClick();
    } else {
        QTableView* grade = janela->listagem()->dbgListagem();
        grade->setFocus();
        QTest::keyClick(grade, Qt::Key_A, Qt::ControlModifier);
    }
    return janela.achar<QPushButton>(botao);
}

bool todosTerminados(const QList<ServidorCups::Trabalho>& trabalhos)
{
    return std::all_of(trabalhos.begin(), trabalhos.end(),
                       [](const ServidorCups::Trabalho& t) { return t.estado >= IPP_JSTATE_CANCELED; });
}

int enviadas(const QList<MensagemDialogo>& mensagens)
{
    return int(std::count_if(mensagens.begin(), mensagens.end(), [](const MensagemDialogo& m) {
        return m.texto.startsWith(QStringLiteral("Etiquetas enviadas"));
    }));
}

// Lets a stopped spooler go on after a while, so that a window that froze on it comes back and the test
// can fail instead of hanging.
class RetomarDepois
{
public:
    RetomarDepois(ServidorCups& cups, std::chrono::seconds espera)
        : m_linha([this, &cups, espera] {
              std::unique_lock trava(m_trava);
              if (!m_fim.wait_for(trava, espera, [this] { return m_parar; }))
                  cups.retomar();
          })
    {
    }
    ~RetomarDepois()
    {
        {
            std::lock_guard trava(m_trava);
            m_parar = true;
        }
        m_fim.notify_all();
        m_linha.join();
    }

private:
    std::mutex m_trava;
    std::condition_variable m_fim;
    bool m_parar = false;
    std::thread m_linha;
};

} // namespace

class TesteEnvioZebra : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServidorCups> m_cups;

private slots:
    void initTestCase() { InicializarTamanhos(); }
    void init()
    {
        INICIAR_CUPS(m_cups);
        QVERIFY2(m_cups->criarFilaRaw(QStringLiteral("ZebraTeste")), qPrintable(m_cups->motivo()));
    }
    void cleanup()
    {
        fecharPreviews();
        m_cups.reset();
    }

    // A double click, or a click that comes while the generation runs (its progress window lets events
    // through), starts nothing more: one preview, one Zebra job, one "sent".
    void umCliqueUmTrabalho_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QStringList>("tipos");
        QTest::addColumn<bool>("duplo"); // false: the second click comes from within the generation
        QTest::addColumn<int>("previews");
        QTest::addColumn<int>("zebra"); // labels the printer gets
        QTest::newRow("Gerar Etiqueta, clique duplo, prévia")
            << "btnGera" << QStringList{k60x30} << true << 1 << 0;
        QTest::newRow("Gerar Etiqueta, clique duplo, Zebra")
            << "btnGera" << QStringList{kZebra} << true << 0 << 100;
        QTest::newRow("Gerar Etiqueta, clique durante o envio")
            << "btnGera" << QStringList{kZebra} << false << 0 << 100;
        QTest::newRow("Gerar Etiquetas, clique durante o lote")
            << "btnGeraLote" << QStringList{k60x30, kZebra} << false << 1 << 100;
    }
    void umCliqueUmTrabalho()
    {
        QFETCH(QString, botao);
        QFETCH(QStringList, tipos);
        QFETCH(bool, duplo);
        QFETCH(int, previews);
        QFETCH(int, zebra);
        QList<Registro> registros;
        for (const QString& tipo : tipos)
            registros.append({QStringLiteral("R%1").arg(registros.size() + 1), tipo, 100});
        auto janela = janelaCom(registros);
        QPushButton* b = prepararBotao(*janela, botao);
        QVERIFY(b->isEnabled());

        bool clicouDeNovo = false;
        QTimer vigia;
        connect(&vigia, &QTimer::timeout, &vigia, [&] {
            if (!clicouDeNovo && (*janela)->findChild<QProgressDialog*>()) {
                clicouDeNovo = true;
                b->click();
            }
        });
        if (duplo) {
            // What a mouse sends for a double click: a click, then the second press as a double click.
            QTest::mouseClick(b, Qt::LeftButton);
            QTest::mouseDClick(b, Qt::LeftButton);
            QTest::mouseRelease(b, Qt::LeftButton);
        } else {
            vigia.start(0);
            b->click();
            vigia.stop();
            QVERIFY(clicouDeNovo);
        }

        QCOMPARE(::previews().size(), previews);
        QTRY_VERIFY_WITH_TIMEOUT(todosTerminados(m_cups->trabalhos(QStringLiteral("ZebraTeste"))), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(m_cups->recebido().count("^XA"), zebra, 20000);
        QCOMPARE(m_cups->trabalhos(QStringLiteral("ZebraTeste")).size(), zebra ? 1 : 0);
        QCOMPARE(enviadas(janela->dialogos.mensagens()), zebra ? 1 : 0);
    }

    // A send stopped part-way, by "Cancelar" or by the program being told to end (SIGTERM), with the
    // spooler answering, stopped as a hung server is from before the click (the stop then meets the
    // check of the queue, before any number is issued), or stopped in the middle of the send: the window
    // keeps answering, the stop takes effect at once, the spooler is left no job at all (not even an
    // empty one waiting for its document) and the printer gets nothing. The message says so.
    void envioInterrompido_data()
    {
        QTest::addColumn<bool>("sigterm");
        QTest::addColumn<QString>("servidor"); // "respondendo", "parado" or "parado durante o envio"
        QTest::addColumn<QString>("mensagem"); // the last message after a "Cancelar"; empty: none of a send
        const QString cancelado = QStringLiteral("Envio cancelado: nenhuma etiqueta foi entregue à fila da "
                                                 "Zebra ZebraTeste, e nada será impresso.");
        QTest::newRow("Cancelar, servidor respondendo") << false << "respondendo" << cancelado;
        QTest::newRow("Cancelar, servidor parado") << false << "parado" << QString();
        QTest::newRow("Cancelar, servidor parado durante o envio")
            << false << "parado durante o envio" << cancelado;
        QTest::newRow("SIGTERM, servidor respondendo") << true << "respondendo" << QString();
        QTest::newRow("SIGTERM, servidor parado") << true << "parado" << QString();
        QTest::newRow("SIGTERM, servidor parado durante o envio")
            << true << "parado durante o envio" << QString();
    }
    void envioInterrompido()
    {
        QFETCH(bool, sigterm);
        QFETCH(QString, servidor);
        QFETCH(QString, mensagem);
        const bool antes = servidor == QLatin1String("parado");
        const bool durante = servidor == QLatin1String("parado durante o envio");
        // Enough labels (some 150 MB, asked and confirmed) for the send to be under way when it is stopped.
        auto janela = janelaCom({{QStringLiteral("A1"), kZebra, 50000}});
        QPushButton* b = prepararBotao(*janela, QStringLiteral("btnGera"));
        SinaisTermino sinais;
        SaidaFalsa saida;

        QElapsedTimer relogio;
        qint64 interrompidoEm = -1;
        qint64 suspensoEm = -1;
        std::unique_ptr<RetomarDepois> seguranca;
        QTimer vigia;
        connect(&vigia, &QTimer::timeout, &vigia, [&] {
            auto* progresso = (*janela)->findChild<QProgressDialog*>();
            if (interrompidoEm >= 0 || !progresso)
                return;
            if (durante) {
                // Stopped once labels are flowing, and left so until the send waits on it.
                if (suspensoEm < 0 && progresso->value() > 0 && m_cups->suspender()) {
                    suspensoEm = relogio.elapsed();
                    seguranca = std::make_unique<RetomarDepois>(*m_cups, std::chrono::seconds(45));
                }
                if (suspensoEm < 0 || relogio.elapsed() - suspensoEm < 1500)
                    return;
            } else if (!(antes ? progresso->isVisible() : progresso->value() > 0)) {
                return;
            }
            interrompidoEm = relogio.elapsed();
            if (sigterm)
                ::raise(SIGTERM);
            else
                for (QPushButton* botao : progresso->findChildren<QPushButton*>())
                    if (botao->text() == QLatin1String("Cancelar"))
                        botao->click();
        });
        vigia.start(10);
        if (antes) {
            QVERIFY(m_cups->suspender());
            seguranca = std::make_unique<RetomarDepois>(*m_cups, std::chrono::seconds(45));
        }
        relogio.start();
        b->click();
        const qint64 fim = relogio.elapsed();
        vigia.stop();
        seguranca.reset();
        if (antes || durante) {
            QVERIFY(m_cups->retomar());
            QTest::qWait(1000); // what the spooler got meanwhile is handled by now
        }

        QVERIFY2(interrompidoEm >= 0, "the send ended before it could be stopped");
        qInfo("interrompido %lld ms após o clique; terminou %lld ms depois", interrompidoEm,
              fim - interrompidoEm);
        // Generous bounds: they tell a window that answers from one that waits on the spooler.
        QVERIFY2(interrompidoEm < 10000,
                 qPrintable(QStringLiteral("progress window after %1 ms").arg(interrompidoEm)));
        QVERIFY2(fim - interrompidoEm < 5000,
                 qPrintable(QStringLiteral("stopped after %1 ms").arg(fim - interrompidoEm)));
        if (sigterm)
            QCOMPARE(saida.codigos(), QList<int>{0});
        QStringList deixados;
        for (const ServidorCups::Trabalho& t : m_cups->trabalhos(QStringLiteral("ZebraTeste")))
            deixados << QStringLiteral("job %1: state %2, %3 kB, %4")
                            .arg(t.id)
                            .arg(t.estado)
                            .arg(t.kbDocumentos)
                            .arg(t.iniciado ? "started" : "never started");
        QVERIFY2(deixados.isEmpty(), qPrintable(deixados.join(QStringLiteral("; "))));
        QCOMPARE(m_cups->conexoes(), 0);
        QCOMPARE(enviadas(janela->dialogos.mensagens()), 0);
        // After a SIGTERM the program has ended (here the exit is a fake one): no message counts.
        const auto& mensagens = janela->dialogos.mensagens();
        if (!sigterm && mensagem.isEmpty())
            QVERIFY(mensagens.isEmpty() || !mensagens.last().texto.startsWith(QStringLiteral("Envio")));
        else if (!sigterm)
            QCOMPARE(mensagens.last().texto, mensagem);
        // Stopped while the queue was checked, before any number was issued.
        if (antes)
            QCOMPARE(janela->consultar(QStringLiteral("SELECT COUNT(*) FROM COD_BARRAS")).toInt(), 0);
    }

    // "Gerar Etiqueta" of a Zebra type asks the queue before any number is issued: a queue that takes no
    // jobs, or a print service that is not running, stops it there with the reason; a stopped queue takes
    // the job, and the message says the labels wait there until someone resumes it.
    void filaDaZebra_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("emitidos");
        QTest::newRow("fila parada")
            << "parada"
            << "Atenção!"
            << "Etiquetas enviadas para a Zebra:\r\nZebraTeste\r\n\r\nA fila de "
               "impressão ZebraTeste está parada (Troca do rolo): as etiquetas ficam "
               "esperando na fila até que alguém retome a fila."
            << true;
        QTest::newRow("fila recusando")
            << "recusando"
            << "Erro!"
            << "A fila de impressão ZebraTeste não está aceitando trabalhos: Sem etiquetas." << false;
        QTest::newRow("serviço de impressão parado")
            << "sem serviço"
            << "Erro!"
            << "O serviço de impressão (CUPS) não está funcionando neste computador: não foi possível "
               "conectar a ele para usar a fila ZebraTeste."
            << false;
    }
    void filaDaZebra()
    {
        QFETCH(QString, caso);
        QFETCH(QString, titulo);
        QFETCH(QString, texto);
        QFETCH(bool, emitidos);
        auto janela = janelaCom({{QStringLiteral("A1"), kZebra, 2}});
        QPushButton* b = prepararBotao(*janela, QStringLiteral("btnGera"));
        if (caso == QLatin1String("parada"))
            QVERIFY(m_cups->pararFila(QStringLiteral("ZebraTeste"), QStringLiteral("Troca do rolo")));
        else if (caso == QLatin1String("recusando"))
            QVERIFY(m_cups->recusar(QStringLiteral("ZebraTeste"), QStringLiteral("Sem etiquetas")));
        else
            QVERIFY(m_cups->encerrarServico());

        b->click();

        const auto& mensagens = janela->dialogos.mensagens();
        QCOMPARE(mensagens.size(), 1);
        QCOMPARE(mensagens[0].titulo, titulo);
        QCOMPARE(mensagens[0].texto, texto);
        QCOMPARE(janela->consultar(QStringLiteral("SELECT COUNT(*) FROM COD_BARRAS")).toInt() > 0, emitidos);
        if (caso != QStringLiteral("sem serviço")) {
            const QList<ServidorCups::Trabalho> trabalhos = m_cups->trabalhos(QStringLiteral("ZebraTeste"));
            QCOMPARE(trabalhos.size(), emitidos ? 1 : 0);
            if (emitidos) // waiting in the stopped queue
                QCOMPARE(trabalhos[0].estado, int(IPP_JSTATE_PENDING));
        }
        QTest::qWait(200); // anything sent to the printer would have reached the listener by now
        QCOMPARE(m_cups->conexoes(), 0);
    }

    // A batch whose Zebra queue refuses jobs: the queue is asked before any number is issued, its records
    // are left out without one, the page layout after it still gets its preview, and the end tells the
    // refusal with the reason the spooler keeps for it, together with the records left out.
    void loteComFilaRecusando()
    {
        auto janela = janelaCom({{QStringLiteral("A1"), kZebra, 2},
                                 {QStringLiteral("B2"), k60x30, 1},
                                 {QStringLiteral("C3"), k60x30, 0}});
        QVERIFY(m_cups->recusar(QStringLiteral("ZebraTeste"), QStringLiteral("Sem etiquetas")));
        QPushButton* b = prepararBotao(*janela, QStringLiteral("btnGeraLote"));

        b->click();

        QCOMPARE(::previews().size(), 1);
        const auto& mensagens = janela->dialogos.mensagens();
        QCOMPARE(mensagens.size(), 1);
        QCOMPARE(mensagens[0].titulo, QStringLiteral("Erro!"));
        QCOMPARE(
            mensagens[0].texto,
            QStringLiteral("A fila de impressão ZebraTeste não está aceitando trabalhos: Sem etiquetas.\r\n"
                           "1 registro da Zebra deixado de fora, sem número emitido: A1 Verde\r\n1 "
                           "registro sem quantidade: C3 Verde"));
        QVERIFY(m_cups->trabalhos(QStringLiteral("ZebraTeste")).isEmpty());
        // The queue is asked before the numbers: the Zebra record has none, the page one has its own.
        QCOMPARE(
            janela->consultar(QStringLiteral("SELECT COUNT(*) FROM COD_BARRAS WHERE REF = 'A1'")).toInt(), 0);
        QCOMPARE(
            janela->consultar(QStringLiteral("SELECT COUNT(*) FROM COD_BARRAS WHERE REF = 'B2'")).toInt(), 1);
    }
};

ROTULIM_TESTE_GUI(TesteEnvioZebra)
#include "TesteEnvioZebra.moc"
