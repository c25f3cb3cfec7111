// The print calibration on "Configuração", in the main window against a private CUPS spooler with two raw
// queues: offsets per printer in the program's own calibration file, refusals of bad input, and the test
// label printed with the offset being tried.

#include "JanelaTeste.h"
#include "TesteGui.h"
#include "app/AbaConfiguracao.h"
#include "app/PainelBackup.h"
#include "app/PainelCalibracao.h"
#include "app/PainelImpressoraZebra.h"
#include "fixtures/Decodificador.h"
#include "fixtures/LimiteArquivo.h"
#include "fixtures/ServidorCups.h"
#include "layouts/engine/EtiquetaCalibracao.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

const QString kFaixa = QStringLiteral("Informe um valor em milímetros entre -5,0 e 5,0, em passos de 0,1.");

QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The leftmost and topmost dark pixel of a page.
QPoint cantoDaTinta(const QImage& imagem)
{
    QPoint canto(imagem.width(), imagem.height());
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x)
            if (qGray(imagem.pixel(x, y)) < 128)
                canto = QPoint(std::min(canto.x(), x), std::min(canto.y(), y));
    return canto;
}

} // namespace

class TesteCalibracao : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServidorCups> m_cups;
    std::unique_ptr<JanelaTeste> m_janela;

    PainelCalibracao* painel() const { return (*m_janela)->configuracaoAba()->calibracao(); }
    QString arquivo() const { return m_janela->m_configuracao.pasta() + QStringLiteral("/impressoras.ini"); }
    void escolher(const QString& impressora) const
    {
        painel()->cbbImpressora()->setCurrentIndex(painel()->cbbImpressora()->findText(impressora));
    }
    void digitar(const QString& horizontal, const QString& vertical) const
    {
        for (auto [campo, texto] : {std::pair(painel()->edtHorizontal(), horizontal),
                                    std::pair(painel()->edtVertical(), vertical)}) {
            campo->clear();
            QTest::keyClicks(campo, texto);
        }
    }
    QStringList campos() const
    {
        return {painel()->edtHorizontal()->text(), painel()->edtVertical()->text()};
    }
    const QList<MensagemDialogo>& mensagens() const { return m_janela->dialogos.mensagens(); }

private slots:
    void init()
    {
        INICIAR_CUPS(m_cups);
        QVERIFY2(m_cups->criarFilaRaw(QStringLiteral("Escritorio")), qPrintable(m_cups->motivo()));
        QVERIFY2(m_cups->criarFilaRaw(QStringLiteral("Termica")), qPrintable(m_cups->motivo()));
        m_cups->definirPadrao(QStringLiteral("Termica"));
        m_janela = std::make_unique<JanelaTeste>();
        QVERIFY2(mensagens().isEmpty(), qPrintable(mensagens().value(0).texto));
    }
    void cleanup()
    {
        m_janela.reset();
        m_cups.reset();
    }

    // The panel and every control of it stand inside the tab, clear of the other panels; at start the
    // system's default printer is chosen with its offsets, and only the types that print through a layout
    // are offered.
    void abertura()
    {
        AbaConfiguracao* aba = (*m_janela)->configuracaoAba();
        (*m_janela)->findChild<QTabWidget*>(QStringLiteral("pgcDados"))->setCurrentWidget(aba);
        (*m_janela)->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_janela->janela.get()));
        const QRect area = painel()->geometry();
        QVERIFY(aba->rect().contains(area));
        for (const QWidget* outro : {static_cast<QWidget*>(aba->impressoraZebra()),
                                     static_cast<QWidget*>(aba->backup()), aba->areaLogo()})
            QVERIFY(!outro->geometry().intersects(area));
        for (const QWidget* controle : painel()->findChildren<QWidget*>())
            QVERIFY2(painel()->rect().contains(controle->geometry()), qPrintable(controle->objectName()));

        QCOMPARE(painel()->title(), QStringLiteral("Calibração de impressão"));
        QCOMPARE(painel()->cbbImpressora()->currentText(), QStringLiteral("Termica"));
        QCOMPARE(campos(), QStringList({"0,0", "0,0"}));
        QCOMPARE(painel()->cbbResolucaoPdf()->currentText(),
                 QStringLiteral("Automática (203 dpi rolo, 300 dpi folha)"));
        QComboBox* tipos = painel()->cbbTipoEtiqueta();
        QCOMPARE(tipos->count(), 27);
        QVERIFY(tipos->findText(QStringLiteral("60 x 30 - Com Código Barras")) >= 0);
        QVERIFY(tipos->findText(QStringLiteral("ZEBRA"), Qt::MatchContains) < 0);
    }

    // Each button refuses the offset with a message naming the field and the range, saves and prints
    // nothing, and puts the cursor back in the field.
    void valorInvalido_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("letras") << false << "abc"
                                << "Deslocamento horizontal inválido: \"abc\". " + kFaixa;
        QTest::newRow("vazio") << true << ""
                               << "Deslocamento vertical não informado. " + kFaixa;
        QTest::newRow("acima de 5") << true << "5,1"
                                    << "Deslocamento vertical inválido: \"5,1\". " + kFaixa;
        QTest::newRow("abaixo de -5") << false << "-5.5"
                                      << "Deslocamento horizontal inválido: \"-5.5\". " + kFaixa;
        QTest::newRow("fora do passo") << false << "0,25"
                                       << "Deslocamento horizontal inválido: \"0,25\". " + kFaixa;
        QTest::newRow("dois separadores") << true << "1,2.3"
                                          << "Deslocamento vertical inválido: \"1,2.3\". " + kFaixa;
    }
    void valorInvalido()
    {
        QFETCH(bool, vertical);
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);
        (*m_janela)->show();
        (*m_janela)->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_janela->janela.get()));
        QLineEdit* campo = vertical ? painel()->edtVertical() : painel()->edtHorizontal();
        for (QPushButton* botao : {painel()->btnSalvar(), painel()->btnImprimirTeste()}) {
            m_janela->dialogos.limpar();
            digitar(QStringLiteral("0,1"), QStringLiteral("0,1"));
            campo->clear();
            QTest::keyClicks(campo, texto);
            painel()->btnSalvar()->setFocus();
            botao->click();
            QCOMPARE(mensagens().size(), 1);
            QCOMPARE(mensagens()[0].titulo, QStringLiteral("Erro!"));
            QCOMPARE(mensagens()[0].texto, mensagem);
            QCOMPARE(mensagens()[0].tipo, 2);
            QTRY_VERIFY(campo->hasFocus());
        }
        QVERIFY(!QFile::exists(arquivo()));
        QCOMPARE(m_cups->conexoes(), 0);
    }

    // Saved offsets land in the calibration file under the printer's name, rotulim.ini untouched; each
    // printer shows its own, in the Portuguese number format, also in a window opened later.
    void salvarPorImpressora()
    {
        const QByteArray ini = conteudo(m_janela->m_configuracao.pasta() + QStringLiteral("/rotulim.ini"));
        digitar(QStringLiteral("0,3"), QStringLiteral("-1.5"));
        painel()->cbbResolucaoPdf()->setCurrentIndex(
            painel()->cbbResolucaoPdf()->findText(QStringLiteral("300 dpi")));
        painel()->btnSalvar()->click();
        QCOMPARE(mensagens().size(), 1);
        QCOMPARE(mensagens()[0].texto,
                 QStringLiteral(
                     "Calibração salva para a impressora Termica: horizontal 0,3 mm, vertical -1,5 mm."));
        QCOMPARE(campos(), QStringList({"0,3", "-1,5"}));
        QCOMPARE(CalibracaoImpressoras(arquivo()).deslocamentoMm(QStringLiteral("Termica")),
                 QPointF(0.3, -1.5));
        QCOMPARE(CalibracaoImpressoras(arquivo()).dpiPdf(), 300);

        escolher(QStringLiteral("Escritorio"));
        QCOMPARE(campos(), QStringList({"0,0", "0,0"}));
        digitar(QStringLiteral("+2"), QStringLiteral(" -0,1 "));
        painel()->btnSalvar()->click();
        escolher(QStringLiteral("Termica"));
        QCOMPARE(campos(), QStringList({"0,3", "-1,5"}));
        escolher(QStringLiteral("Escritorio"));
        QCOMPARE(campos(), QStringList({"2,0", "-0,1"}));
        QCOMPARE(conteudo(m_janela->m_configuracao.pasta() + QStringLiteral("/rotulim.ini")), ini);

        m_janela->janela.reset();
        m_janela->janela = std::make_unique<TfrmRotulim>();
        QCOMPARE(painel()->cbbImpressora()->currentText(), QStringLiteral("Termica"));
        QCOMPARE(campos(), QStringList({"0,3", "-1,5"}));
        QCOMPARE(painel()->cbbResolucaoPdf()->currentText(), QStringLiteral("300 dpi"));
    }

    // Salvar keeps the offsets and the PDF resolution in one write: a disk with room for the offsets alone
    // keeps the file as it was, and the error is shown.
    void salvarNumaGravacao()
    {
        digitar(QStringLiteral("0,1"), QStringLiteral("0,1"));
        painel()->btnSalvar()->click();
        const QByteArray antes = conteudo(arquivo());
        QVERIFY(!antes.isEmpty());
        digitar(QStringLiteral("0,3"), QStringLiteral("0,5")); // as long as before
        painel()->cbbResolucaoPdf()->setCurrentIndex(
            painel()->cbbResolucaoPdf()->findText(QStringLiteral("300 dpi")));
        {
            LimiteArquivo limite(rlim_t(antes.size()));
            painel()->btnSalvar()->click();
        }
        QCOMPARE(mensagens().size(), 2);
        QCOMPARE(mensagens()[1].tipo, 2);
        QVERIFY2(mensagens()[1].texto.startsWith(QStringLiteral("Não foi possível gravar a calibração")),
                 qPrintable(mensagens()[1].texto));
        QCOMPARE(conteudo(arquivo()), antes);
    }

    // Values in the file that are not numbers are named once the window is up; the offset reads as 0.
    void avisoDoArquivoAoAbrir()
    {
        QFile f(arquivo());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[impressora-Termica]\nhorizontal_mm=nan\nvertical_mm=0.4\n");
        f.close();
        m_janela->janela.reset();
        m_janela->janela = std::make_unique<TfrmRotulim>();
        QTRY_COMPARE(mensagens().size(), 1);
        QCOMPARE(mensagens()[0].titulo, QStringLiteral("Atenção"));
        QCOMPARE(mensagens()[0].tipo, 1);
        QCOMPARE(
            mensagens()[0].texto,
            QStringLiteral("O valor \"nan\" de horizontal_mm na seção [impressora-Termica] do arquivo %1 "
                           "não é um número e foi lido como 0.")
                .arg(arquivo()));
        QCOMPARE(campos(), QStringList({"0,0", "0,4"}));
    }

    void semImpressora()
    {
        painel()->cbbImpressora()->setCurrentIndex(-1);
        for (QPushButton* botao : {painel()->btnSalvar(), painel()->btnImprimirTeste()}) {
            m_janela->dialogos.limpar();
            botao->click();
            QCOMPARE(mensagens().size(), 1);
            QCOMPARE(mensagens()[0].texto, QStringLiteral("Selecione a impressora a calibrar."));
        }
        QVERIFY(!QFile::exists(arquivo()));
    }

    void impressoraRemovida()
    {
        QProcess lpadmin;
        lpadmin.start(QStringLiteral("/usr/sbin/lpadmin"), {QStringLiteral("-x"), QStringLiteral("Termica")});
        QVERIFY(lpadmin.waitForFinished(15000) && lpadmin.exitCode() == 0);
        painel()->btnImprimirTeste()->click();
        QCOMPARE(mensagens().size(), 1);
        QCOMPARE(mensagens()[0].texto,
                 QStringLiteral("A impressora selecionada não está instalada: Termica"));
    }

    // The file cannot be written (a folder stands in its place): the store's message, through the general
    // error handler; the fields keep what was typed.
    void gravacaoFalha()
    {
        QVERIFY(QDir().mkpath(arquivo()));
        digitar(QStringLiteral("0,3"), QStringLiteral("0,4"));
        painel()->btnSalvar()->click();
        QCOMPARE(mensagens().size(), 1);
        QVERIFY(mensagens()[0].erroNaoTratado);
        QCOMPARE(mensagens()[0].texto,
                 QStringLiteral(
                     "Não foi possível gravar a calibração da impressora em %1: é uma pasta, não um arquivo.")
                     .arg(arquivo()));
        QCOMPARE(campos(), QStringList({"0,3", "0,4"}));
    }

    // The test label of the chosen type goes to the printer as a job, drawn with the offset in the fields
    // (not saved): 1 mm right is 8 dots at the 203 dpi of a roll label; the barcode reads back from the
    // page the spooler received.
    void imprimirTeste()
    {
        painel()->cbbTipoEtiqueta()->setCurrentIndex(
            painel()->cbbTipoEtiqueta()->findText(QStringLiteral("60 x 30 - Com Código Barras")));
        digitar(QStringLiteral("1,0"), QStringLiteral("0"));
        painel()->btnImprimirTeste()->click();
        QCOMPARE(mensagens().size(), 1);
        // The test label's barcode, three dots a module at 203 dpi, against GS1's minimum for an EAN-13.
        QCOMPARE(mensagens()[0].texto,
                 QStringLiteral(
                     "Etiqueta de teste enviada para a impressora Termica (203 dpi).\nMódulo do código: "
                     "0,375 mm a 203 dpi — atende ao mínimo GS1 (0,264 mm)."));
        QTRY_VERIFY_WITH_TIMEOUT(m_cups->recebido().contains("%%EOF"), 30000);
        QVERIFY(m_cups->recebido().startsWith("%PDF"));
        QVERIFY(!QFile::exists(arquivo()));

        QTemporaryDir pasta;
        QFile pdf(pasta.filePath(QStringLiteral("teste.pdf")));
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        pdf.write(m_cups->recebido());
        pdf.close();
        QProcess pdftoppm;
        pdftoppm.start(QStringLiteral("pdftoppm"),
                       {QStringLiteral("-r"), QStringLiteral("406"), QStringLiteral("-png"),
                        QStringLiteral("-singlefile"), pdf.fileName(),
                        pasta.filePath(QStringLiteral("pagina"))});
        QVERIFY(pdftoppm.waitForFinished(60000) && pdftoppm.exitCode() == 0);
        const QImage pagina(pasta.filePath(QStringLiteral("pagina.png")));
        QCOMPARE(pagina.size(), QSize(959, 480)); // 60 x 30 mm at 406 dpi
        const QVector<CodigoLido> lidos = lerCodigos(pagina);
        QCOMPARE(lidos.size(), 1);
        QCOMPARE(lidos[0].texto, EtiquetaCalibracao::kCodigo);
        // The outline's corner: the band's 4 layout pixels are 8 dots, the offset 8 more across.
        const QPoint canto = cantoDaTinta(pagina);
        QVERIFY2(std::abs(canto.x() - 2 * (8 + 8)) <= 1, qPrintable(QString::number(canto.x())));
        QVERIFY2(std::abs(canto.y() - 2 * 8) <= 1, qPrintable(QString::number(canto.y())));
    }
};

ROTULIM_TESTE_GUI(TesteCalibracao)
#include "TesteCalibracao.moc"
