#include "ConfiguracaoTeste.h"
#include "DialogosFalsos.h"
#include "PlanoConcorrencia.h"
#include "Previews.h"
#include "TesteGui.h"
#include "app/AbaDetalhes.h"
#include "app/AbaListagem.h"
#include "app/GeracaoEtiquetas.h"
#include "app/LocalizarEditor.h"
#include "app/TfrmRotulim.h"
#include "data/FbConnection.h"
#include "data/ModeloEtiquetas.h"
#include "data/Tamanhos.h"
#include "data/Tdm.h"
#include "fixtures/BancoTeste.h"
#include "fixtures/ConteudoBanco.h"
#include "fixtures/ServidorTeste.h"
#include "labels/Ean13.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <atomic>
#include <map>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using Chave = std::pair<QString, QString>; // REF, size

// A number a process printed or showed, and who did.
struct Impresso
{
    Chave chave;
    QString numero;
    QString quem;
};

QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A computer's settings folder: rotulim.ini on the server's database and SYSDBA's password.
QString computador(const QString& pasta, const BancoTeste& banco)
{
    QDir().mkpath(pasta + QStringLiteral("/rotulim"));
    QFile ini(pasta + QStringLiteral("/rotulim/rotulim.ini"));
    if (ini.open(QIODevice::WriteOnly))
        ini.write(QStringLiteral("[ROTULIM]\nPATH_BASE=%1\nPATH=\nCONEXAO=Servidor\n")
                      .arg(banco.settings().database)
                      .toUtf8());
    const QString arquivo = pasta + QStringLiteral("/rotulim/credentials.ini");
    QFile credenciais(arquivo);
    if (credenciais.open(QIODevice::WriteOnly))
        credenciais.write(QStringLiteral("[CREDENCIAIS]\nSENHA_BANCO=%1\nCHAVE_APLICACAO=\n")
                              .arg(banco.settings().password)
                              .toUtf8());
    credenciais.close();
    ::chmod(QFile::encodeName(arquivo).constData(), 0600);
    return pasta;
}

QProcessEnvironment ambienteDo(const QString& pastaComputador)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), pastaComputador);
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return ambiente;
}

// The numbers of a ZPL job: each label's barcode and the reference and size of its text line.
QVector<Impresso> numerosDoZpl(const QByteArray& zpl, const QString& quem)
{
    static const QRegularExpression etiqueta(QStringLiteral(
        "\\^BCN[^\\r]*\\r\\n\\^FD(\\d+)\\^FS\\r\\n\\^FO\\d+,\\d+\\^A0N,\\d+,\\d+\\^FDRef: (\\S+)   "
        "Cor: [^^]*   Nº ([^^]+)\\^FS"));
    QVector<Impresso> numeros;
    for (auto it = etiqueta.globalMatch(QString::fromUtf8(zpl)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        numeros.append({{m.captured(2), m.captured(3)}, m.captured(1), quem});
    }
    return numeros;
}

// "--quantidades" for one label of each size.
QString umDeCada(const QStringList& tamanhos)
{
    QStringList itens;
    for (const QString& t : tamanhos)
        itens << t + QStringLiteral("=1");
    return itens.join(QLatin1Char(','));
}

QString baseDoBanco(FbConnection& fb)
{
    FbResultSet rs = fb.query(QStringLiteral("SELECT COD_BARRAS FROM TBLCONFIG WHERE ID = 1"));
    return rs.next() ? rs.value(0).toString().trimmed() : QString();
}

// The records of the references: one for the command (a Zebra type) and one for the window (a page type)
// each; and the logo the Zebra jobs print.
void inserirRegistros(FbConnection& fb, const QStringList& referencias)
{
    for (const QString& ref : referencias)
        for (const auto& [cor, tipo] :
             {std::pair{PlanoConcorrencia::kCorComando, PlanoConcorrencia::kTipoComando},
              std::pair{PlanoConcorrencia::kCorJanela, PlanoConcorrencia::kTipoJanela}})
            fb.execute(QStringLiteral("INSERT INTO ETQ (ID, REF, COR, MODELO, TIPO_ETQ, LOGO) "
                                      "VALUES (GEN_ID(GEN_ETQ, 1), ?, ?, 'Sandália', ?, 'N')"),
                       {ref, cor, tipo});
    fb.execute(QStringLiteral("UPDATE TBLCONFIG SET LOGO = ? WHERE ID = 1"), {ConteudoBanco::foto(1)});
}

// A run of the command of one computer.
struct Comando
{
    QProcess processo;
    QString zpl;
    QElapsedTimer relogio;

    void iniciar(const QString& pastaComputador, const QString& ref, const QStringList& tamanhos,
                 const QString& zplDestino)
    {
        zpl = zplDestino;
        processo.setProcessEnvironment(ambienteDo(pastaComputador));
        relogio.start();
        processo.start(QStringLiteral(ROTULIM_ETIQUETAS),
                       {"--ref", ref, "--cor", PlanoConcorrencia::kCorComando, "--quantidades",
                        umDeCada(tamanhos), "--zpl", zpl});
    }
    // Empty when the run ended well (exit 0, nothing on the error output); else what the user saw.
    QString falha()
    {
        const QByteArray erros = processo.readAllStandardError();
        if (processo.exitStatus() == QProcess::NormalExit && processo.exitCode() == 0 && erros.isEmpty())
            return {};
        return QStringLiteral("exit %1 after %2 ms: %3")
            .arg(processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1)
            .arg(relogio.elapsed())
            .arg(QString::fromUtf8(erros).trimmed());
    }
};

// Whether an attachment of the process pid, other than the one left out, has a statement running for a
// quarter of a second or more: on these small tables, one waiting for a lock.
bool esperando(FbConnection& monitor, qint64 pid, qint64 foraDe = -1)
{
    FbResultSet rs = monitor.query(
        QStringLiteral(
            "SELECT COUNT(*) FROM MON$STATEMENTS S JOIN MON$ATTACHMENTS A "
            "ON A.MON$ATTACHMENT_ID = S.MON$ATTACHMENT_ID WHERE A.MON$REMOTE_PID = ? AND S.MON$STATE = 1 "
            "AND A.MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND A.MON$ATTACHMENT_ID <> ? "
            "AND DATEDIFF(MILLISECOND, S.MON$TIMESTAMP, CURRENT_TIMESTAMP) >= 250"),
        {pid, foraDe});
    return rs.next() && rs.value(0).toInt() > 0;
}

qint64 conexaoAtual(FbConnection& fb)
{
    FbResultSet rs = fb.query(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
    return rs.next() ? rs.value(0).toLongLong() : -1;
}

} // namespace

// Several computers on one Firebird server: the command and the main window issuing barcode numbers at the
// same time, on the same references and on others.
class TesteVariosComputadores : public QObject
{
    Q_OBJECT

    // What the database holds after the processes ended: every number once, every reference and size
    // once, the numbers contiguous from the base the test started with and the base right after the last
    // one, and each number a process printed or showed the one stored for its reference and size; every
    // stored number was printed by someone.
    static void conferirBanco(FbConnection& fb, const QString& baseInicial,
                              const QVector<Impresso>& impressos)
    {
        std::map<Chave, QString> doBanco;
        std::set<QString> numeros;
        QVector<qint64> bases;
        {
            FbResultSet rs =
                fb.query(QStringLiteral("SELECT TRIM(REF), TRIM(TAMANHO), TRIM(COD_BARRAS) FROM COD_BARRAS"));
            while (rs.next()) {
                const Chave chave{rs.value(0).toString(), rs.value(1).toString()};
                const QString numero = rs.value(2).toString();
                QVERIFY2(doBanco.emplace(chave, numero).second,
                         qPrintable(QStringLiteral("two rows for %1 %2").arg(chave.first, chave.second)));
                QVERIFY2(numeros.insert(numero).second,
                         qPrintable(QStringLiteral("number %1 twice").arg(numero)));
                QCOMPARE(numero.size(), 13);
                QCOMPARE(QString::number(Ean13::digitoVerificador(numero.left(12))), numero.right(1));
                bases << numero.left(12).toLongLong();
            }
        }
        std::sort(bases.begin(), bases.end());
        for (qsizetype i = 0; i < bases.size(); ++i)
            QVERIFY2(bases[i] == baseInicial.toLongLong() + i,
                     qPrintable(QStringLiteral("base %1 where %2 was due")
                                    .arg(bases[i])
                                    .arg(baseInicial.toLongLong() + i)));
        QCOMPARE(baseDoBanco(fb),
                 QString::number(baseInicial.toLongLong() + bases.size()).rightJustified(12, '0'));

        std::set<Chave> vistos;
        for (const Impresso& i : impressos) {
            const auto linha = doBanco.find(i.chave);
            QVERIFY2(linha != doBanco.end(),
                     qPrintable(QStringLiteral("%1 printed %2 for %3 %4, not stored")
                                    .arg(i.quem, i.numero, i.chave.first, i.chave.second)));
            QVERIFY2(linha->second == i.numero,
                     qPrintable(QStringLiteral("%1 printed %2 for %3 %4, stored %5")
                                    .arg(i.quem, i.numero, i.chave.first, i.chave.second, linha->second)));
            vistos.insert(i.chave);
        }
        QCOMPARE(vistos.size(), doBanco.size());
    }

    // The window of one computer on the server's database, and the settings of another one for its commands.
    std::unique_ptr<BancoTeste> m_banco;
    std::unique_ptr<ConfiguracaoTeste> m_configuracao;
    std::unique_ptr<DialogosFalsos> m_dialogos;
    std::unique_ptr<TfrmRotulim> m_janela;
    std::unique_ptr<QTemporaryDir> m_pasta;
    QString m_outroComputador;
    QString m_baseInicial;

    void abrirJanela(const QStringList& referencias)
    {
        m_banco = BancoTeste::noServidor();
        FbConnection fb;
        fb.open(m_banco->settings());
        inserirRegistros(fb, referencias);
        m_baseInicial = baseDoBanco(fb);
        fb.close();
        m_configuracao = std::make_unique<ConfiguracaoTeste>();
        m_configuracao->escreverIni(m_banco->settings().database, QString(), QStringLiteral("Servidor"));
        m_configuracao->escreverCredenciais(m_banco->settings().password, QString());
        m_pasta = std::make_unique<QTemporaryDir>();
        m_outroComputador = computador(m_pasta->filePath(QStringLiteral("outro")), *m_banco);
        m_dialogos = std::make_unique<DialogosFalsos>();
        m_janela = std::make_unique<TfrmRotulim>();
        QVERIFY2(m_dialogos->mensagens().isEmpty(), qPrintable(m_dialogos->mensagens().value(0).texto));
    }
    // The record of ref in that colour opened on "Detalhes" from the list: the list of that reference, or
    // of every record.
    void abrirRegistro(const QString& ref, const QString& cor, bool listaInteira = false)
    {
        AbaListagem& lista = *m_janela->listagem();
        lista.cbbCampoBusca()->setCurrentText(QStringLiteral("Referência"));
        lista.edtPesquisa()->setText(listaInteira ? QString() : ref);
        clicarComoUsuario(lista.btnPesquisa());
        for (int linha = 0; linha < m_janela->qryETQ()->rowCount(); ++linha)
            if (m_janela->qryETQ()->valor(linha, QStringLiteral("REF")).toString() == ref &&
                m_janela->qryETQ()->valor(linha, QStringLiteral("COR")).toString() == cor)
                lista.irParaLinha(linha);
        lista.dbgListagemDblClick();
        QCOMPARE(m_janela->findChild<QLineEdit*>(QStringLiteral("edtRef"))->text(), ref);
    }
    void digitarQuantidades(const QStringList& tamanhos)
    {
        for (const TTamanho& t : Tamanhos)
            if (auto* editor = qobject_cast<QLineEdit*>(
                    localizarEditor(m_janela.get(), CatalogoTamanhos::nomeEditor(t))))
                editor->setText(tamanhos.contains(t.rotulo) ? QStringLiteral("1") : QString());
    }
    QVector<Impresso> numerosDaJanela() const
    {
        QVector<Impresso> numeros;
        for (const LinhasImpressao::Grupo& g : m_janela->geracao()->linhas().grupos())
            numeros.append({{g.linha.REF, g.linha.TAM}, g.linha.COD_BARRAS, QStringLiteral("janela")});
        return numeros;
    }
    // The command of the other computer, to its end.
    QVector<Impresso> rodarComando(const QString& ref, const QStringList& tamanhos)
    {
        Comando c;
        c.iniciar(m_outroComputador, ref, tamanhos, m_pasta->filePath(ref + QStringLiteral(".zpl")));
        if (!c.processo.waitForFinished(600000))
            return {{{}, QStringLiteral("the command did not end"), {}}};
        const QString falha = c.falha();
        if (!falha.isEmpty())
            return {{{}, falha, {}}};
        qInfo("%s: %lld ms", qPrintable(ref), c.relogio.elapsed());
        return numerosDoZpl(lerArquivo(c.zpl), QStringLiteral("comando"));
    }
    void fecharJanela()
    {
        fecharPreviews();
        m_janela.reset();
        m_dialogos.reset();
        m_configuracao.reset();
        m_banco.reset();
    }

private slots:
    void initTestCase() { InicializarTamanhos(); }
    void cleanup() { fecharJanela(); }

    // Eight computers at once for a bounded time: four commands (a new run as soon as one ends) and four
    // windows (generating over and over); three of each on the same references and sizes at the same
    // moment, one of each on references of its own. Every run ends well, and the numbers are as one
    // computer alone would have issued them.
    void oitoProcessos()
    {
        EXIGIR_SERVIDOR_FIREBIRD();
        const std::unique_ptr<BancoTeste> banco = BancoTeste::noServidor();
        FbConnection fb;
        fb.open(banco->settings());
        QStringList referencias;
        for (int i = 0; i < PlanoConcorrencia::kReferenciasComuns; ++i)
            referencias << PlanoConcorrencia::referenciaComum(i);
        for (const QString& dono : {QStringLiteral("K1"), QStringLiteral("J1")})
            for (int vez = 0; vez < PlanoConcorrencia::kReferenciasProprias; ++vez)
                referencias << PlanoConcorrencia::referenciaPropria(dono, vez);
        inserirRegistros(fb, referencias);
        const QString baseInicial = baseDoBanco(fb);
        fb.close();

        const qint64 duracaoMs =
            qEnvironmentVariableIntValue("ROTULIM_TESTE_CONCORRENCIA_SEGUNDOS") > 0
                ? qEnvironmentVariableIntValue("ROTULIM_TESTE_CONCORRENCIA_SEGUNDOS") * 1000
                : 20000;
        QTemporaryDir pasta;
        QStringList falhas;
        QVector<Impresso> impressos;

        // The windows first: they take longer to come up. All start issuing at the same moment.
        const QStringList donosJanela = {QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"),
                                         QStringLiteral("J1")};
        std::vector<std::unique_ptr<QProcess>> janelas;
        for (qsizetype i = 0; i < donosJanela.size(); ++i) {
            auto& p = janelas.emplace_back(std::make_unique<QProcess>());
            p->setProcessEnvironment(
                ambienteDo(computador(pasta.filePath(QStringLiteral("janela%1").arg(i)), *banco)));
            p->start(QStringLiteral(JANELA_CONCORRENTE), {donosJanela[i], QString::number(i + 1)});
        }
        for (auto& p : janelas) {
            QElapsedTimer espera;
            espera.start();
            while (!p->canReadLine() && p->state() != QProcess::NotRunning && espera.elapsed() < 300000)
                p->waitForReadyRead(1000);
            const QByteArray linha = p->readLine();
            QVERIFY2(linha == "pronto\n", qPrintable(QString::fromUtf8(linha + p->readAllStandardOutput() +
                                                                       p->readAllStandardError())));
        }
        const qint64 inicio = QDateTime::currentMSecsSinceEpoch();
        const qint64 fim = inicio + duracaoMs;
        for (auto& p : janelas) {
            p->write(QStringLiteral("%1 %2\n").arg(inicio).arg(fim).toUtf8());
            p->closeWriteChannel();
        }

        // The commands: each one's computer starts another run as soon as its last one ended well.
        struct Vaga
        {
            QString dono;
            QString computador;
            QRandomGenerator sorte;
            int vez = 0;
            std::unique_ptr<Comando> atual;
            bool parada = false;
        };
        const QStringList donosComando = {QString(), QString(), QString(), QStringLiteral("K1")};
        std::vector<Vaga> vagas(size_t(donosComando.size()));
        int execucoes = 0;
        qint64 maisLonga = 0;
        QObject contexto;
        std::function<void(Vaga*)> lancar = [&](Vaga* v) {
            const PlanoConcorrencia::Pedido p = PlanoConcorrencia::pedido(
                v->dono, QDateTime::currentMSecsSinceEpoch() - inicio, v->vez, v->sorte);
            v->atual = std::make_unique<Comando>();
            Comando* c = v->atual.get();
            const QString quem = QStringLiteral("%1 run %2").arg(QDir(v->computador).dirName()).arg(v->vez);
            QObject::connect(&c->processo, &QProcess::finished, &contexto, [&, v, c, quem, p] {
                ++execucoes;
                maisLonga = std::max(maisLonga, c->relogio.elapsed());
                const QString falha = c->falha();
                if (!falha.isEmpty()) {
                    falhas << quem + QStringLiteral(": ") + falha;
                    v->parada = true;
                    return;
                }
                const QVector<Impresso> numeros = numerosDoZpl(lerArquivo(c->zpl), quem);
                if (numeros.size() != p.tamanhos.size())
                    falhas << QStringLiteral("%1: %2 labels for %3 sizes")
                                  .arg(quem)
                                  .arg(numeros.size())
                                  .arg(p.tamanhos.size());
                impressos += numeros;
                ++v->vez;
                // Started from the event loop: this run's process is still sending its signal.
                if (QDateTime::currentMSecsSinceEpoch() < fim)
                    QMetaObject::invokeMethod(
                        &contexto, [&lancar, v] { lancar(v); }, Qt::QueuedConnection);
                else
                    v->parada = true;
            });
            c->iniciar(
                v->computador, p.ref, p.tamanhos,
                pasta.filePath(QStringLiteral("%1-%2.zpl").arg(QDir(v->computador).dirName()).arg(v->vez)));
        };
        for (size_t i = 0; i < vagas.size(); ++i) {
            vagas[i].dono = donosComando[qsizetype(i)];
            vagas[i].computador = computador(pasta.filePath(QStringLiteral("comando%1").arg(i)), *banco);
            vagas[i].sorte.seed(quint32(100 + i));
            lancar(&vagas[i]);
        }

        // A bound on the whole run, far above what it needs, so that a process that hangs fails the test.
        const auto todosParados = [&] {
            return std::all_of(vagas.begin(), vagas.end(), [](const Vaga& v) { return v.parada; }) &&
                   std::all_of(janelas.begin(), janelas.end(),
                               [](const auto& p) { return p->state() == QProcess::NotRunning; });
        };
        QTRY_VERIFY_WITH_TIMEOUT(todosParados(), int(duracaoMs + 600000));

        int geracoesJanela = 0;
        for (size_t i = 0; i < janelas.size(); ++i) {
            QProcess& p = *janelas[i];
            const QString quem = QStringLiteral("janela%1").arg(i);
            const QString saida = QString::fromUtf8(p.readAllStandardOutput());
            bool terminou = false;
            for (const QString& linha : saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                const QStringList campos = linha.split(QLatin1Char('\t'));
                if (campos[0] == QLatin1String("etiqueta") && campos.size() == 4)
                    impressos.append({{campos[1], campos[2]}, campos[3], quem});
                else if (campos[0] == QLatin1String("geracoes")) {
                    terminou = true;
                    geracoesJanela += campos.value(1).toInt();
                } else if (campos[0] == QLatin1String("erro"))
                    falhas << quem + QStringLiteral(": ") + campos.mid(1).join(QLatin1Char(' '));
            }
            if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !terminou)
                falhas << QStringLiteral("%1: exit %2, %3")
                              .arg(quem)
                              .arg(p.exitCode())
                              .arg(QString::fromUtf8(p.readAllStandardError()));
        }
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QLatin1Char('\n'))));

        std::map<Chave, std::set<QString>> porChave;
        for (const Impresso& i : impressos)
            porChave[i.chave].insert(i.quem.section(QLatin1Char(' '), 0, 0));
        const auto repetidas = std::count_if(porChave.begin(), porChave.end(),
                                             [](const auto& c) { return c.second.size() > 1; });
        qInfo("%d command runs (longest %lld ms), %d window generations; %zu numbers, %ld of them printed by "
              "more than one computer",
              execucoes, maisLonga, geracoesJanela, porChave.size(), long(repetidas));

        // Without it the test would say nothing of computers asking for the same number at once.
        QVERIFY2(repetidas > 0, "no reference and size was asked for by two computers");
        fb.open(banco->settings());
        conferirBanco(fb, baseInicial, impressos);
    }

    // The window open all day on a record, as a shop leaves it, and the command of another computer issuing
    // for another record: both work. Then a third computer holds the base while the command and the
    // window's "Gerar Etiqueta" both need it: both wait, and both issue once it is free.
    void janelaAbertaEComando()
    {
        EXIGIR_SERVIDOR_FIREBIRD();
        abrirJanela({QStringLiteral("W1"), QStringLiteral("M1"), QStringLiteral("M2")});
        // A shop's list is longer than one read of it: the whole list shown keeps its cursor open.
        FbConnection fb;
        fb.open(m_banco->settings());
        fb.execute(QStringLiteral("INSERT INTO ETQ (ID, REF, COR, MODELO, TIPO_ETQ, LOGO) "
                                  "SELECT GEN_ID(GEN_ETQ, 1), 'F' || N, 'Verde', 'Tênis', ?, 'N' FROM "
                                  "(WITH RECURSIVE R (N) AS (SELECT 1 FROM RDB$DATABASE UNION ALL "
                                  "SELECT N + 1 FROM R WHERE N < 300) SELECT N FROM R)"),
                   {PlanoConcorrencia::kTipoJanela});
        fb.close();
        abrirRegistro(QStringLiteral("W1"), PlanoConcorrencia::kCorJanela, true);
        QVERIFY(m_janela->qryETQ()->canFetchMore({}));
        QVector<Impresso> impressos = rodarComando(QStringLiteral("M1"), {"38", "39", "40"});
        QVERIFY2(impressos.size() == 3, qPrintable(impressos.value(0).numero));

        FbConnection terceiro, monitor;
        terceiro.open(m_banco->settings());
        monitor.open(m_banco->settings());
        const qint64 idTerceiro = conexaoAtual(terceiro);
        terceiro.startTransaction();
        terceiro.query(QStringLiteral("SELECT COD_BARRAS FROM TBLCONFIG WHERE ID = 1 WITH LOCK")).next();
        Comando comando;
        comando.iniciar(m_outroComputador, QStringLiteral("M2"), {"38", "P"},
                        m_pasta->filePath(QStringLiteral("M2.zpl")));
        QTRY_VERIFY_WITH_TIMEOUT(esperando(monitor, comando.processo.processId()) ||
                                     comando.processo.state() == QProcess::NotRunning,
                                 300000);
        QVERIFY2(comando.processo.state() != QProcess::NotRunning, qPrintable(comando.falha()));

        // The click holds the window's thread while it waits: the third computer lets go from another
        // thread as soon as the window waits too.
        std::atomic<bool> clicado{false}, janelaEsperou{false};
        QString erroVigia;
        std::thread liberar([&] {
            try {
                FbConnection vigia;
                vigia.open(m_banco->settings());
                while (!clicado && !janelaEsperou) {
                    janelaEsperou = esperando(vigia, ::getpid(), idTerceiro);
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            } catch (const std::exception& e) {
                erroVigia = QString::fromUtf8(e.what());
            }
            try {
                terceiro.commit();
            } catch (const std::exception& e) {
                erroVigia += QString::fromUtf8(e.what());
            }
        });
        digitarQuantidades({"38", "P"});
        clicarComoUsuario(m_janela->detalhes()->btnGera());
        clicado = true;
        liberar.join();
        QVERIFY2(erroVigia.isEmpty(), qPrintable(erroVigia));
        QVERIFY2(m_dialogos->mensagens().isEmpty(), qPrintable(m_dialogos->mensagens().value(0).texto));
        QVERIFY2(janelaEsperou, "the window issued its numbers without waiting for the third computer");
        QCOMPARE(previews().size(), 1);
        impressos += numerosDaJanela();
        QVERIFY(comando.processo.waitForFinished(600000));
        QVERIFY2(comando.falha().isEmpty(), qPrintable(comando.falha()));
        impressos += numerosDoZpl(lerArquivo(comando.zpl), QStringLiteral("comando"));
        QCOMPARE(impressos.size(), 3 + 2 + 2);
        conferirBanco(monitor, m_baseInicial, impressos);
    }

    // A record open for editing in the window (its transaction open, a quantity typed) holds nothing the
    // command of another computer needs: the command issues, and the edit is saved afterwards.
    void edicaoAbertaNaoTravaComando_data()
    {
        QTest::addColumn<QString>("editado");
        QTest::addColumn<QString>("cor");
        QTest::newRow("outro registro") << "W1" << PlanoConcorrencia::kCorJanela;
        QTest::newRow("o registro do comando") << "M1" << PlanoConcorrencia::kCorComando;
    }
    void edicaoAbertaNaoTravaComando()
    {
        QFETCH(QString, editado);
        QFETCH(QString, cor);
        EXIGIR_SERVIDOR_FIREBIRD();
        abrirJanela({QStringLiteral("W1"), QStringLiteral("M1")});
        abrirRegistro(editado, cor);
        clicarComoUsuario(m_janela->detalhes()->btnAlterar());
        QVERIFY(m_janela->dm()->FB.inTransaction());
        m_janela->findChild<QLineEdit*>(QStringLiteral("edtQ38"))->setText(QStringLiteral("7"));

        const QVector<Impresso> impressos = rodarComando(QStringLiteral("M1"), {"38", "39", "P"});
        QVERIFY2(impressos.size() == 3, qPrintable(impressos.value(0).numero));
        QVERIFY(m_janela->dm()->FB.inTransaction());
        clicarComoUsuario(m_janela->detalhes()->btnSalvar());
        QVERIFY2(m_dialogos->mensagens().isEmpty(), qPrintable(m_dialogos->mensagens().value(0).texto));
        QVERIFY(!m_janela->dm()->FB.inTransaction());

        FbConnection fb;
        fb.open(m_banco->settings());
        FbResultSet rs =
            fb.query(QStringLiteral("SELECT Q38 FROM ETQ WHERE REF = ? AND COR = ?"), {editado, cor});
        QVERIFY(rs.next());
        QCOMPARE(rs.value(0).toInt(), 7);
        rs.close();
        conferirBanco(fb, m_baseInicial, impressos);
    }
};

ROTULIM_TESTE_GUI(TesteVariosComputadores)

#include "TesteVariosComputadores.moc"
