#include "ConfiguracaoTeste.h"
#include "TesteGui.h"
#include "fixtures/BancoTeste.h"

#include <QProcess>

// The program itself, started as the user starts it.
class TesteExecutavel : public QObject
{
    Q_OBJECT

private slots:
    void semTelaExplicaComoRodar();
    void abreESegueAberto_data();
    void abreESegueAberto();
};

void TesteExecutavel::semTelaExplicaComoRodar()
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.remove(QStringLiteral("DISPLAY"));
    ambiente.remove(QStringLiteral("WAYLAND_DISPLAY"));
    ambiente.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QProcess programa;
    programa.setProcessEnvironment(ambiente);
    programa.start(QStringLiteral(ROTULIM_EXECUTAVEL), {});
    QVERIFY(programa.waitForFinished(30000));

    QCOMPARE(programa.exitStatus(), QProcess::NormalExit);
    QCOMPARE(programa.exitCode(), 1);
    const QString erro = QString::fromUtf8(programa.readAllStandardError());
    QVERIFY2(erro.contains(QStringLiteral("xvfb-run")), qPrintable(erro));
}

void TesteExecutavel::abreESegueAberto_data()
{
    QTest::addColumn<bool>("comBanco");
    QTest::addColumn<int>("esperaMs");
    // Without rotulim.ini the program waits on "Erro Nivel 1". With a database it shows the splash and,
    // after five seconds, hands over to the main window: closing the splash must not end the program.
    QTest::newRow("sem configuração: espera na mensagem") << false << 2000;
    QTest::newRow("banco válido: passa da abertura à janela") << true << 7000;
}

void TesteExecutavel::abreESegueAberto()
{
    QFETCH(bool, comBanco);
    QFETCH(int, esperaMs);

    ConfiguracaoTeste configuracao;
    std::unique_ptr<BancoTeste> banco;
    if (comBanco) {
        banco = BancoTeste::embutido();
        configuracao.escreverIni(banco->arquivo());
    }
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), configuracao.base());
    QProcess programa;
    programa.setProcessEnvironment(ambiente);
    programa.start(QStringLiteral(ROTULIM_EXECUTAVEL), {});
    QVERIFY(programa.waitForStarted());

    // Neither a crash nor an exit: it sits on its window, as a user would see it.
    const bool terminou = programa.waitForFinished(esperaMs);
    const QString erro = QString::fromUtf8(programa.readAllStandardError());
    QVERIFY2(!terminou, qPrintable(QStringLiteral("code %1: %2").arg(programa.exitCode()).arg(erro)));

    // The session ending (SIGTERM) closes it in order, also with the database engine loaded.
    programa.terminate();
    const bool encerrou = programa.waitForFinished(10000);
    if (!encerrou) {
        programa.kill();
        programa.waitForFinished();
    }
    QVERIFY2(encerrou, "SIGTERM did not end the program");
    QCOMPARE(programa.exitStatus(), QProcess::NormalExit);
    QCOMPARE(programa.exitCode(), 0);
}

ROTULIM_TESTE_GUI(TesteExecutavel)
#include "TesteExecutavel.moc"
