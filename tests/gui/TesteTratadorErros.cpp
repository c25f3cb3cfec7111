/*
 * Checks that an exception thrown from a button's click handler or from a timer callback is caught
 * by the application's handler. The handler shows the exception's text as one dialog flagged as an
 * unhandled error, with type 2, and later clicks are handled as usual. The data rows cover
 * database errors, a configuration error, a runtime_error, and a value that is not a
 * std::exception. caixaDeErroReal checks the real message box instead of the recorded fakes.
 */
#include "DialogosFalsos.h"
#include "TesteGui.h"
#include "data/ErroConfiguracao.h"
#include "data/FbError.h"

#include <QPushButton>
#include <cerrno>
#include <functional>
#include <stdexcept>

// Exceptions that leave an event handler reach the application's handler, which shows their message and
// lets the application go on.
class TesteTratadorErros : public QObject
{
    Q_OBJECT

private slots:
    void mostraAMensagemESegue_data();
    void mostraAMensagemESegue();
    void caixaDeErroReal();
};

using Lancador = std::function<void()>;
// Needed so a std::function can be a test data column.
Q_DECLARE_METATYPE(Lancador)

void TesteTratadorErros::mostraAMensagemESegue_data()
{
    QTest::addColumn<Lancador>("lancar");
    QTest::addColumn<bool>("peloTemporizador");
    QTest::addColumn<QString>("texto");

    // An FbError with only a text shows that text unchanged.
    QTest::newRow("erro do banco num clique")
        << Lancador([] { throw FbError(QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint")); })
        << false << QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint");
    // "Salvar" on a full disk: what happened in Portuguese first, the engine's text as detail.
    QTest::newRow("disco cheio ao salvar")
        << Lancador([] {
               // With these error codes and ENOSPC, a Portuguese explanation comes first, then a
               // blank line (two CRLFs) and "Detalhe técnico:" followed by the engine's text.
               throw FbError(QStringLiteral("I/O error during \"write\" operation for file \"/dados/rotulim.fdb\"\n"
                                            "-Error while trying to write to file\n-No space left on device"),
                             {335544344L, 335544737L}, ENOSPC);
           })
        << false
        << QStringLiteral("Não há espaço livre no disco do banco de dados: a operação não foi concluída e nada "
                          "dela foi gravado. Libere espaço no disco e tente de novo.\r\n\r\nDetalhe técnico: "
                          "I/O error during \"write\" operation for file \"/dados/rotulim.fdb\"\n"
                          "-Error while trying to write to file\n-No space left on device");
    QTest::newRow("erro de configuração com acentos num clique")
        << Lancador([] { throw ErroConfiguracao(QStringLiteral("Arquivo inválido: não pôde ser lido")); })
        << false << QStringLiteral("Arquivo inválido: não pôde ser lido");
    QTest::newRow("runtime_error num temporizador")
        << Lancador([] { throw std::runtime_error("Erro ao executar SQL"); }) << true
        << QStringLiteral("Erro ao executar SQL");
    // A thrown value that is not a std::exception gets the generic text.
    QTest::newRow("algo que não é std::exception")
        << Lancador([] { throw 42; }) << false << QStringLiteral("Erro inesperado.");
}

void TesteTratadorErros::mostraAMensagemESegue()
{
    QFETCH(Lancador, lancar);
    QFETCH(bool, peloTemporizador);
    QFETCH(QString, texto);

    DialogosFalsos dialogos;
    QPushButton botao(QStringLiteral("Gerar"));
    int cliquesAtendidos = 0;
    // Only the first click throws. Since that click never reaches the increment, cliquesAtendidos
    // counts only the later clicks.
    bool primeiro = true;
    QObject::connect(&botao, &QPushButton::clicked, [&] {
        if (primeiro) {
            primeiro = false;
            lancar();
        }
        ++cliquesAtendidos;
    });
    botao.show();
    QVERIFY(QTest::qWaitForWindowExposed(&botao));

    // In this path the throw comes from the timer callback, and primeiro is cleared afterwards so
    // the next click does not throw.
    if (peloTemporizador) {
        bool disparou = false;
        QTimer::singleShot(0, &botao, [&] {
            disparou = true;
            lancar();
        });
        QTRY_VERIFY(disparou);
        primeiro = false;
    } else {
        QTest::mouseClick(&botao, Qt::LeftButton);
    }

    QCOMPARE(dialogos.mensagens().size(), 1);
    const MensagemDialogo& erro = dialogos.mensagens().first();
    QVERIFY(erro.erroNaoTratado);
    QCOMPARE(erro.texto, texto);
    QCOMPARE(erro.tipo, 2);

    // The application goes on: the next click is handled as usual.
    QTest::mouseClick(&botao, Qt::LeftButton);
    // 1: the click that threw was not counted, and the second click was handled.
    QCOMPARE(cliquesAtendidos, 1);
    // Still one dialog: handling the second click showed nothing.
    QCOMPARE(dialogos.mensagens().size(), 1);
}

void TesteTratadorErros::caixaDeErroReal()
{
    QPushButton botao(QStringLiteral("Salvar"));
    QObject::connect(&botao, &QPushButton::clicked,
                     [] { throw FbError(QStringLiteral("lock conflict on no wait transaction")); });
    botao.show();
    QVERIFY(QTest::qWaitForWindowExposed(&botao));

    QString texto, titulo;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    // Clicks the box's first button as soon as it opens, so the modal box closes and mouseClick
    // returns.
    aoAbrirCaixa([&](QMessageBox* caixa) {
        texto = caixa->text();
        titulo = caixa->windowTitle();
        icone = caixa->icon();
        caixa->buttons().first()->click();
    });
    QTest::mouseClick(&botao, Qt::LeftButton);

    QCOMPARE(texto, QStringLiteral("lock conflict on no wait transaction"));
    // The real box for an unhandled error uses the critical icon and has a non-empty title.
    QCOMPARE(icone, QMessageBox::Critical);
    QVERIFY(!titulo.isEmpty());
}

ROTULIM_TESTE_GUI(TesteTratadorErros)
#include "TesteTratadorErros.moc"
