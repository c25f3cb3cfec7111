/*
 * Tests the splash window TfrmAbertura: it shows itself while the main window handed to its
 * constructor stays hidden, then, after the wait given in milliseconds or on an early close, shows
 * the main window and hides itself. It plays the loading animation only when the animation file
 * exists, and arquivoAnimacao looks for it in the configuration folder before the installation's
 * share folder. One test measures the wait from show() to the hand-over, and another pins the
 * size, frame, texts, picture scaling and background gradient. The tests that build the window
 * create a ConfiguracaoTeste first, whose folder is where the animation is copied.
 */
#include "ConfiguracaoTeste.h"
#include "TesteGui.h"
#include "app/TfrmAbertura.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMovie>
#include <QTemporaryDir>

// The splash window: what it shows, and the hand-over to the main window after the wait.
class TesteAbertura : public QObject
{
    Q_OBJECT

private slots:
    void entregaAJanelaPrincipal_data();
    void entregaAJanelaPrincipal();
    void esperaAntesDaEntrega();
    void animacaoDaConfiguracaoOuDaInstalacao_data();
    void animacaoDaConfiguracaoOuDaInstalacao();
    void aparencia();
};

// Three rows: the animation file present, the file absent, and the window closed by hand before
// its wait ends; every row expects the main window to appear in the end.
void TesteAbertura::entregaAJanelaPrincipal_data()
{
    QTest::addColumn<bool>("comAnimacao");
    QTest::addColumn<bool>("fechadaAMao");
    QTest::newRow("com a animação") << true << false;
    QTest::newRow("sem o arquivo da animação") << false << false;
    QTest::newRow("fechada à mão antes da hora") << true << true;
}

void TesteAbertura::entregaAJanelaPrincipal()
{
    QFETCH(bool, comAnimacao);
    QFETCH(bool, fechadaAMao);

    ConfiguracaoTeste configuracao;
    // Copying the resource GIF into the test configuration folder is what makes the window load an
    // animation; without the copy animacao() is null, as the else branch checks.
    if (comAnimacao)
        QVERIFY(QFile::copy(QStringLiteral(ROTULIM_RECURSOS "/loading-gif-transparent-10.gif"),
                            configuracao.pasta() + QStringLiteral("/loading-gif-transparent-10.gif")));
    QWidget principal;
    principal.setWindowTitle(QStringLiteral("Principal"));

    // A 50 ms wait keeps the test short; principal is the widget the splash shows when it is done.
    TfrmAbertura abertura(&principal, 50);
    if (comAnimacao) {
        QVERIFY(abertura.animacao());
        // Five frames is the count of the resource GIF copied above, proving that file and no
        // other was loaded and started.
        QCOMPARE(abertura.animacao()->frameCount(), 5);
        QCOMPARE(abertura.animacao()->state(), QMovie::Running);
        QCOMPARE(abertura.findChild<QLabel*>(QStringLiteral("gifCarregando"))->movie(), abertura.animacao());
    } else {
        QVERIFY(!abertura.animacao());
    }

    abertura.show();
    QVERIFY(abertura.isVisible());
    // Before the hand-over only the splash is on screen.
    QVERIFY(!principal.isVisible());
    // An early close must still end with the main window shown, not with both windows hidden.
    if (fechadaAMao)
        abertura.close();

    // QTRY_VERIFY keeps running the event loop until the condition holds or its timeout passes,
    // which lets the splash's timer fire and the hand-over happen.
    QTRY_VERIFY(principal.isVisible());
    QVERIFY(!abertura.isVisible());
}

void TesteAbertura::esperaAntesDaEntrega()
{
    ConfiguracaoTeste configuracao;
    QWidget principal;
    constexpr int kEsperaMs = 300;
    TfrmAbertura abertura(&principal, kEsperaMs);

    QElapsedTimer relogio;
    relogio.start();
    abertura.show();
    QTRY_VERIFY(principal.isVisible());
    // The clock starts before show(), so at least kEsperaMs must have passed once principal is
    // visible; the failure message prints the measured milliseconds.
    QVERIFY2(relogio.elapsed() >= kEsperaMs, qPrintable(QString::number(relogio.elapsed())));
}

void TesteAbertura::animacaoDaConfiguracaoOuDaInstalacao_data()
{
    QTest::addColumn<bool>("naConfiguracao");
    QTest::addColumn<bool>("naInstalacao");
    QTest::addColumn<QString>("esperado"); // "config", "share" or empty
    // The third column names which folder's path arquivoAnimacao must return; empty means it must
    // return an empty string.
    QTest::newRow("só na pasta de configuração") << true << false << "config";
    QTest::newRow("só na instalação") << false << true << "share";
    QTest::newRow("nas duas: a da configuração vale") << true << true << "config";
    QTest::newRow("em nenhuma") << false << false << "";
}

// A program installed under <prefix>/bin finds the animation in <prefix>/share/rotulim.
void TesteAbertura::animacaoDaConfiguracaoOuDaInstalacao()
{
    QFETCH(bool, naConfiguracao);
    QFETCH(bool, naInstalacao);
    QFETCH(QString, esperado);

    // The temporary root holds a small layout: config/rotulim as the configuration folder and
    // usr/bin with usr/share/rotulim as an installed prefix.
    QTemporaryDir raiz;
    const QString nome = QStringLiteral("/loading-gif-transparent-10.gif");
    const QString config = raiz.path() + QStringLiteral("/config/rotulim");
    const QString share = raiz.path() + QStringLiteral("/usr/share/rotulim");
    QVERIFY(QDir().mkpath(config) && QDir().mkpath(share) &&
            QDir().mkpath(raiz.path() + QStringLiteral("/usr/bin")));
    const QString origem = QStringLiteral(ROTULIM_RECURSOS) + nome;
    if (naConfiguracao)
        QVERIFY(QFile::copy(origem, config + nome));
    if (naInstalacao)
        QVERIFY(QFile::copy(origem, share + nome));

    // With the bin folder raiz/usr/bin, the installation candidate is raiz/usr/share/rotulim plus
    // the file name; when both copies exist the configuration one must win.
    const QString achado = TfrmAbertura::arquivoAnimacao(config, raiz.path() + QStringLiteral("/usr/bin"));
    if (esperado.isEmpty())
        QCOMPARE(achado, QString());
    else
        QCOMPARE(achado, (esperado == QLatin1String("config") ? config : share) + nome);
}

void TesteAbertura::aparencia()
{
    ConfiguracaoTeste configuracao;
    QWidget principal;
    // A 10 ms wait lets the hand-over at the end of the test come quickly.
    TfrmAbertura abertura(&principal, 10);
    QCOMPARE(abertura.size(), QSize(802, 520));
    QVERIFY(abertura.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(!abertura.windowTitle().isEmpty());
    QVERIFY(!abertura.accessibleName().isEmpty());
    // The default wait constant is pinned here, since the window's own construction in these tests
    // always passes an explicit wait.
    QCOMPARE(TfrmAbertura::kEsperaPadraoMs, 5000);

    QCOMPARE(abertura.findChild<QLabel*>(QStringLiteral("lblTitulo"))->text(), QStringLiteral("Rotulim"));
    QCOMPARE(abertura.findChild<QLabel*>(QStringLiteral("lblCarregando"))->text(),
             QStringLiteral("... Carregando ..."));

    // The picture fills its 440 x 288 area on one side and keeps its proportion.
    auto* figura = abertura.findChild<QLabel*>(QStringLiteral("imgAbertura"));
    const QPixmap imagem = figura->pixmap();
    QVERIFY(!imagem.isNull());
    QCOMPARE(figura->size(), QSize(440, 288));
    // Scaled to fit, the picture matches the area exactly in one dimension; the ratio check below,
    // with a 0.01 tolerance, proves the other dimension kept the file's proportion.
    QVERIFY(imagem.width() == 440 || imagem.height() == 288);
    const QImage original(QStringLiteral(ROTULIM_RECURSOS "/abertura.png"));
    QVERIFY(qAbs(double(imagem.width()) / imagem.height() - double(original.width()) / original.height()) <
            0.01);
    QVERIFY(!figura->accessibleName().isEmpty());

    // The gradient runs from white to teal.
    const QImage tela = abertura.grab().toImage();
    // Pixels two in from the left edge, near the top and the bottom, sample the gradient's two
    // ends; the bottom must have little red and close green and blue values.
    const QColor topo = tela.pixelColor(2, 2);
    const QColor base = tela.pixelColor(2, tela.height() - 3);
    QVERIFY(topo.red() > 240 && topo.green() > 240 && topo.blue() > 240);
    QVERIFY(base.red() < 30 && base.green() > 100 && base.blue() > 100 &&
            qAbs(base.green() - base.blue()) < 20);

    // Let the worker finish before the window goes.
    abertura.show();
    QTRY_VERIFY(principal.isVisible());
}

ROTULIM_TESTE_GUI(TesteAbertura)
#include "TesteAbertura.moc"
