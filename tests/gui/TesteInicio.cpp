/*
 * Drives TfrmRotulim's start-up, where the constructor itself reads the ini and credentials, opens
 * the database and reports problems. Each test therefore builds its ConfiguracaoTeste, database,
 * DialogosFalsos and, where exits matter, SaidaFalsa before constructing the window. The cases
 * cover a missing configuration that ends with an exit request, and start-up errors shown once
 * through the general handler without leaking secrets. After such an error the TfrmAbertura splash
 * still hands over to the window. Other tests cover current and old schemas, refusing to close
 * during an edit, and Enter moving focus between fields.
 */
#include "ConfiguracaoTeste.h"
#include "DialogosFalsos.h"
#include "SaidaFalsa.h"
#include "TesteGui.h"
#include "app/AbaDetalhes.h"
#include "app/TfrmAbertura.h"
#include "app/TfrmRotulim.h"
#include "data/FbConnection.h"
#include "data/Tdm.h"
#include "fixtures/BancoTeste.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

// Registration lets a QTest data column hold the schema enum.
Q_DECLARE_METATYPE(CriadorBanco::Esquema)

namespace {
// These values exist so the tests can check that they never appear in error texts or window
// titles.
const QString kSenha = QStringLiteral("senha-do-banco-7781");
const QString kChave = QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");
// The splash is given this wait so the hand-over to the main window happens within a QTRY timeout.
constexpr int kEsperaCurtaMs = 20;
} // namespace

// The start-up sequence of the main window, the hand-over from the splash, closing and Enter.
class TesteInicio : public QObject
{
    Q_OBJECT

private slots:
    void semConfiguracaoEncerra();
    void erroNoInicioEMostradoEAJanelaAbre_data();
    void erroNoInicioEMostradoEAJanelaAbre();
    void bancoValidoComecaComListaVazia_data();
    void bancoValidoComecaComListaVazia();
    void fecharComOperacaoEmAberto();
    void enterVaiAoProximoCampo_data();
    void enterVaiAoProximoCampo();
};

// No ini is written. SaidaFalsa records the exit request instead of ending the process, so the
// constructor returns. A null dm() shows that the steps after the exit did not run.
void TesteInicio::semConfiguracaoEncerra()
{
    ConfiguracaoTeste configuracao;
    DialogosFalsos dialogos;
    SaidaFalsa saida;

    TfrmRotulim janela;

    QCOMPARE(dialogos.mensagens().size(), 1);
    const MensagemDialogo& m = dialogos.mensagens().first();
    QCOMPARE(m.titulo, QStringLiteral("Erro!"));
    QCOMPARE(m.texto, QStringLiteral("Erro Nivel 1"));
    QCOMPARE(m.botoes, QStringList{QStringLiteral("OK")});
    QCOMPARE(m.tipo, 2);
    QVERIFY(!m.erroNaoTratado);
    QCOMPARE(saida.codigos(), QList<int>{0});
    // Nothing after the exit ran, and no window came up.
    QVERIFY(!janela.dm());
    QVERIFY(!janela.isVisible());
}

void TesteInicio::erroNoInicioEMostradoEAJanelaAbre_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("trecho");
    QTest::newRow("banco inexistente") << QStringLiteral("banco") << QStringLiteral("nao-existe.fdb");
    QTest::newRow("biblioteca cliente ausente")
        << QStringLiteral("biblioteca") << QStringLiteral("/nao/existe/");
    QTest::newRow("credenciais legíveis por outros")
        << QStringLiteral("credenciais") << QStringLiteral("chmod 600");
    // No database named: nothing is attempted (an empty server name would reach this machine's server).
    QTest::newRow("PATH_BASE vazio, local")
        << QStringLiteral("sem banco, local") << QStringLiteral("a chave PATH_BASE da seção [ROTULIM]");
    QTest::newRow("PATH_BASE vazio, servidor")
        << QStringLiteral("sem banco, servidor") << QStringLiteral("a chave PATH_BASE da seção [ROTULIM]");
}

void TesteInicio::erroNoInicioEMostradoEAJanelaAbre()
{
    QFETCH(QString, caso);
    QFETCH(QString, trecho);

    ConfiguracaoTeste configuracao;
    auto banco = BancoTeste::embutido();
    // Each case breaks one start-up step. The last branch writes a valid ini and relies on the
    // 0644 credential mode set below.
    if (caso == QLatin1String("banco"))
        configuracao.escreverIni(configuracao.base() + QStringLiteral("/nao-existe.fdb"));
    else if (caso == QLatin1String("biblioteca"))
        configuracao.escreverIni(banco->arquivo(), QStringLiteral("/nao/existe/"));
    else if (caso.startsWith(QLatin1String("sem banco")))
        configuracao.escreverIni(QString(), QString(), caso.endsWith(QLatin1String("local")) ? "Local" : "");
    else
        configuracao.escreverIni(banco->arquivo());
    configuracao.escreverCredenciais(kSenha, kChave, caso == QLatin1String("credenciais") ? 0644 : 0600);
    DialogosFalsos dialogos;
    SaidaFalsa saida;

    TfrmRotulim janela;

    QCOMPARE(dialogos.mensagens().size(), 1);
    const MensagemDialogo& erro = dialogos.mensagens().first();
    QVERIFY(erro.erroNaoTratado);
    QVERIFY2(erro.texto.contains(trecho), qPrintable(erro.texto));
    if (caso.startsWith(QLatin1String("sem banco")))
        QVERIFY2(erro.texto.contains(Configuracao::arquivo()) && !janela.dm()->FB.isOpen(), qPrintable(erro.texto));
    QVERIFY2(!erro.texto.contains(kSenha) && !erro.texto.contains(kChave), qPrintable(erro.texto));
    // No exit was requested, so start-up continues past the error.
    QVERIFY(saida.codigos().isEmpty());
    QVERIFY(!janela.isVisible());

    // Start-up goes on: splash, then the main window, without the steps the error skipped.
    TfrmAbertura abertura(&janela, kEsperaCurtaMs);
    abertura.show();
    QTRY_VERIFY(janela.isVisible());
    QVERIFY(!abertura.isVisible());
    // After the error only "Novo" is usable, matching the empty list of a normal start.
    QVERIFY(!janela.detalhes()->btnAlterar()->isEnabled());
    QVERIFY(!janela.detalhes()->btnSalvar()->isEnabled());
    QVERIFY(janela.detalhes()->btnNovo()->isEnabled());
    for (const QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!w->isVisible() || !w->windowTitle().contains(kSenha));
}

void TesteInicio::bancoValidoComecaComListaVazia_data()
{
    QTest::addColumn<CriadorBanco::Esquema>("esquema");
    QTest::newRow("esquema atual") << CriadorBanco::Esquema::Atual;
    QTest::newRow("esquema antigo, atualizado na abertura") << CriadorBanco::Esquema::Antigo;
}

void TesteInicio::bancoValidoComecaComListaVazia()
{
    QFETCH(CriadorBanco::Esquema, esquema);

    ConfiguracaoTeste configuracao;
    auto banco = BancoTeste::embutido(esquema);
    {
        FbConnection conexao;
        conexao.open(banco->settings());
        // A record exists before the window opens, yet the list must start empty. The scope closes
        // this connection first.
        conexao.execute(QStringLiteral("INSERT INTO ETQ (ID, REF) VALUES (1, 'REF-1')"));
    }
    configuracao.escreverIni(banco->arquivo());
    DialogosFalsos dialogos;
    SaidaFalsa saida;

    TfrmRotulim janela;

    QVERIFY2(dialogos.mensagens().isEmpty(), qPrintable(dialogos.mensagens().value(0).texto));
    QVERIFY(janela.dm() && janela.dm()->FB.isOpen());
    // The database holds a record, but the list starts empty.
    const AbaDetalhes* d = janela.detalhes();
    QVERIFY(d->btnNovo()->isEnabled());
    for (const QPushButton* b :
         {d->btnAlterar(), d->btnExcluir(), d->btnGera(), d->btnSalvar(), d->btnCancelar()})
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    // The schema is up to date: the columns added over time are there.
    FbResultSet colunas = janela.dm()->FB.query(
        QStringLiteral("SELECT E.ESTAMPA, E.SKU, E.PRECO, C.IMP_ZEBRA FROM ETQ E, TBLCONFIG C"));
    QVERIFY(colunas.next());
}

void TesteInicio::fecharComOperacaoEmAberto()
{
    ConfiguracaoTeste configuracao;
    auto banco = BancoTeste::embutido();
    configuracao.escreverIni(banco->arquivo());
    DialogosFalsos dialogos;
    TfrmRotulim janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));

    // Close is refused while "Salvar" is enabled. Enabling it directly is enough to trigger the
    // refusal, with no record being edited.
    janela.detalhes()->btnSalvar()->setEnabled(true);
    QVERIFY(!janela.close());
    QVERIFY(janela.isVisible());
    QCOMPARE(dialogos.mensagens().size(), 1);
    const MensagemDialogo& m = dialogos.mensagens().first();
    QCOMPARE(m.titulo, QStringLiteral("Erro!"));
    QCOMPARE(m.texto, QStringLiteral("Sistema Rotulim tem operção em aberto, impossível ser fechado."));
    QCOMPARE(m.botoes, QStringList{QStringLiteral("OK")});
    QCOMPARE(m.tipo, 2);

    // Once the record is saved or cancelled the window closes, silently.
    janela.detalhes()->btnSalvar()->setEnabled(false);
    QVERIFY(janela.close());
    QCOMPARE(dialogos.mensagens().size(), 1);
}

void TesteInicio::enterVaiAoProximoCampo_data()
{
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("desabilitado");
    QTest::addColumn<QString>("destino");
    // "desabilitado" names one editor to disable before the key press. "destino" is where focus
    // must land, skipping disabled editors and wrapping from the end of one column to the next.
    QTest::newRow("Return: Referência a SKU") << "edtRef" << int(Qt::Key_Return) << ""
                                              << "edtSKU";
    QTest::newRow("Enter do teclado numérico: Estampa ao 20") << "edtEstampa" << int(Qt::Key_Enter) << ""
                                                              << "edtQ20";
    QTest::newRow("pula o campo desabilitado") << "edtRef" << int(Qt::Key_Return) << "edtSKU"
                                               << "edtModelo";
    QTest::newRow("fim da primeira coluna: G1 ao 26") << "edtQG1" << int(Qt::Key_Return) << ""
                                                      << "edtQ26";
    QTest::newRow("último tamanho: Único à imagem") << "edtQUnico" << int(Qt::Key_Return) << ""
                                                    << "cbbImagem";
}

void TesteInicio::enterVaiAoProximoCampo()
{
    QFETCH(QString, inicio);
    QFETCH(int, tecla);
    QFETCH(QString, desabilitado);
    QFETCH(QString, destino);

    ConfiguracaoTeste configuracao;
    auto banco = BancoTeste::embutido();
    configuracao.escreverIni(banco->arquivo());
    DialogosFalsos dialogos;
    TfrmRotulim janela;
    // Enables every registered editor except the one named in the row.
    for (QWidget* editor : janela.detalhes()->editoresRegistro())
        editor->setEnabled(editor->objectName() != desabilitado);
    janela.show();
    janela.activateWindow();
    // The window must be active for setFocus and the key events to reach the field.
    QVERIFY(QTest::qWaitForWindowActive(&janela));

    auto* campo = janela.findChild<QWidget*>(inicio);
    QVERIFY(campo);
    campo->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), campo);
    auto* edicao = qobject_cast<QLineEdit*>(campo);
    // Counts returnPressed on the start field; zero means the key was handled before the field saw
    // it.
    QSignalSpy confirmou(edicao, &QLineEdit::returnPressed);

    QTest::keyClick(campo, Qt::Key(tecla));

    QCOMPARE(QApplication::focusWidget()->objectName(), destino);
    QCOMPARE(confirmou.count(), 0); // the field never saw the key
    QVERIFY(dialogos.mensagens().isEmpty());
}

ROTULIM_TESTE_GUI(TesteInicio)
#include "TesteInicio.moc"
