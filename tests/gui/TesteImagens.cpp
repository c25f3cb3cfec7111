/*
 * Tests the product picture on "Detalhes" and the logo on "Configuração" through a JanelaTeste
 * window. Files come from the fake selector, or once from the real QFileDialog. The tests check
 * which files are refused, what lands in ETQ.IMAGEM and TBLCONFIG.LOGO, and what is shown again
 * after a record is reopened or the window rebuilt. Helpers build image bytes in a chosen format,
 * a fixed GIF, or bytes no decoder reads. arquivo writes them into a temporary directory that
 * lives as long as the test object. Messages are collected in janela.dialogos and counted by each
 * test.
 */
#include "JanelaTeste.h"
#include "TesteGui.h"
#include "app/AbaListagem.h"
#include "app/PainelImagem.h"
#include "app/PainelLogo.h"
#include "app/SeletorImagem.h"
#include "data/ModeloEtiquetas.h"
#include "fixtures/ConteudoBanco.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QTemporaryDir>

namespace {

// A 1 x 1 GIF: Qt reads GIF but does not write it.
const QByteArray kGif = QByteArray::fromHex(
    "47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b");

// Encodes a solid image through ConteudoBanco::emBytes in the Qt format named by formato. The same
// arguments encode the same image again, which later tests use to rebuild the bytes they expect.
QByteArray desenho(const char* formato, QColor cor = Qt::darkCyan, QSize tamanho = {24, 16})
{
    QImage imagem(tamanho, QImage::Format_RGB32);
    imagem.fill(cor);
    return ConteudoBanco::emBytes(imagem, formato);
}

// "gif" gives the fixed GIF and "lixo" text bytes; any other value is passed to desenho as a
// format name ("jpeg", "png", "bmp").
QByteArray bytesDoTipo(const QString& tipo)
{
    if (tipo == QLatin1String("gif"))
        return kGif;
    if (tipo == QLatin1String("lixo"))
        return QByteArray("isto não é uma imagem");
    return desenho(tipo.toLatin1().constData());
}

// A colour photo of 7300 x 5480 pixels: 40 megapixels, 160 MB once decoded.
QByteArray foto40Megapixels()
{
    // Static, so the large JPEG is encoded once per run and reused by the four rows that need it.
    static const QByteArray bytes = desenho("jpeg", Qt::darkCyan, {7300, 5480});
    return bytes;
}

// The record R1 with a blue PNG picture.
void registroComFoto(FbConnection& fb)
{
    // The picture bytes are bound as a parameter; other tests open R1 and expect this blue PNG.
    fb.execute(QStringLiteral(
                   "INSERT INTO ETQ (ID, REF, MODELO, LOGO, Q20, IMAGEM) VALUES (1, 'R1', 'A', 'S', 1, ?)"),
               {desenho("png", Qt::blue)});
}

// Of a view and its placeholder exactly one is visible; returns whether it is the view.
bool mostraAImagem(const JanelaTeste& janela, const QString& visor, const QString& marcador)
{
    const bool v = !janela.achar(visor)->isHidden();
    const bool m = !janela.achar(marcador)->isHidden();
    if (v == m)
        qWarning("%s and %s both %s", qPrintable(visor), qPrintable(marcador), v ? "shown" : "hidden");
    // True only when the view is shown and the placeholder hidden. Both shown counts as not
    // showing the picture, besides the warning above.
    return v && !m;
}

} // namespace

// The product picture on "Detalhes" and the logo on "Configuração".
class TesteImagens : public QObject
{
    Q_OBJECT

private slots:
    void dialogoDeArquivoDeVerdade();
    void escolherImagemDoProduto_data();
    void escolherImagemDoProduto();
    void cancelarDescartaAImagem();
    void removerImagemDoProduto();
    void imagemGuardadaIlegivel();
    void imagemQueNaoPodeSerMostrada_data();
    void imagemQueNaoPodeSerMostrada();
    void escolherLogo_data();
    void escolherLogo();
    void removerLogoMantemOGuardado();
    void logoDuranteEdicaoERecusada();
    void colunasDeTexto_data();
    void colunasDeTexto();

private:
    // One directory for the whole test object, so files from earlier rows stay there. arquivo
    // truncates, so a reused name gets the new bytes.
    QTemporaryDir m_pasta;
    QString arquivo(const QString& nome, const QByteArray& bytes)
    {
        const QString caminho = m_pasta.filePath(nome);
        QFile f(caminho);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return caminho;
    }
};

void TesteImagens::dialogoDeArquivoDeVerdade()
{
    JanelaTeste janela(registroComFoto);
    // With no responder set, SeletorImagem opens the real QFileDialog for this test.
    SeletorImagem::setRespondente({}); // the real dialog for this test
    janela->listagem()->btnPesquisaClick();
    janela.clicar(QStringLiteral("btnAlterar"));
    // PNG content under a .webp name. The dialog accepts any typed name, and the refusal then
    // comes from the program's extension check, giving one message.
    const QString caminho = arquivo(QStringLiteral("foto.webp"), desenho("png"));

    QString titulo;
    QStringList filtros;
    // The file dialog is modal and its event loop keeps firing timers. The lambda therefore runs
    // while the button's handler is still waiting on the dialog.
    auto* espera = new QTimer(this);
    espera->setInterval(20);
    connect(espera, &QTimer::timeout, this, [&] {
        auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialogo || !dialogo->isVisible())
            return;
        // Stopped first so the dialog is handled only once.
        espera->stop();
        titulo = dialogo->windowTitle();
        filtros = dialogo->nameFilters();
        // The name typed into the dialog's own file-name box, as a user does.
        auto* nome = dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        nome->setText(caminho);
        QTest::keyClick(nome, Qt::Key_Return);
    });
    espera->start();
    janela.clicar(QStringLiteral("btnSelecionaImagem"));
    delete espera;

    QCOMPARE(titulo, QStringLiteral("Selecione uma Imagem"));
    // The filter lists jpg, jpeg, png, bmp and gif only, which is why .webp and names without an
    // extension are refused.
    QCOMPARE(filtros, QStringList{QStringLiteral("Arquivos de Imagem (*.jpg *.jpeg *.png *.bmp *.gif)")});
    QCOMPARE(janela.dialogos.mensagens().size(), 1);
    QCOMPARE(janela.dialogos.mensagens().first().texto,
             QStringLiteral("O arquivo selecionado não corresponde ao filtro de arquivos de imagem."));
    // Leaves the edit that btnAlterar started.
    janela.clicar(QStringLiteral("btnCancelar"));
}

void TesteImagens::escolherImagemDoProduto_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("tipo");
    // JPEG bytes under a .png name are accepted: the extension decides acceptance, while the bytes
    // decide how the picture is read.
    QTest::addColumn<QString>("mensagem"); // empty: accepted
    const QString filtro =
        QStringLiteral("O arquivo selecionado não corresponde ao filtro de arquivos de imagem.");
    QTest::newRow("FOTO.JPG: extensão em maiúsculas") << "FOTO.JPG"
                                                      << "jpeg"
                                                      << "";
    QTest::newRow("JPEG com nome .png") << "foto.png"
                                        << "jpeg"
                                        << "";
    QTest::newRow("GIF") << "anima.gif"
                         << "gif"
                         << "";
    QTest::newRow("BMP") << "desenho.bmp"
                         << "bmp"
                         << "";
    QTest::newRow(".webp recusado") << "foto.webp"
                                    << "png" << filtro;
    QTest::newRow("sem extensão recusado") << "foto"
                                           << "png" << filtro;
}

void TesteImagens::escolherImagemDoProduto()
{
    QFETCH(QString, nome);
    QFETCH(QString, tipo);
    QFETCH(QString, mensagem);

    const QByteArray bytes = bytesDoTipo(tipo);
    JanelaTeste janela(registroComFoto);
    janela->listagem()->btnPesquisaClick();
    janela->listagem()->dbgListagemDblClick();
    janela.clicar(QStringLiteral("btnAlterar"));
    // R1's blue PNG, kept to show that a refused file leaves it in place.
    const QImage antes = janela.detalhes()->imagemProduto();
    QVERIFY(!antes.isNull());

    // The fake selector answers the next selection with this path.
    janela.seletor.setProximoArquivo(arquivo(nome, bytes));
    janela.clicar(QStringLiteral("btnSelecionaImagem"));
    QCOMPARE(janela.seletor.ultimoTitulo(), QStringLiteral("Selecione uma Imagem"));

    if (!mensagem.isEmpty()) {
        QCOMPARE(janela.dialogos.mensagens().size(), 1);
        QCOMPARE(janela.dialogos.mensagens().first().texto, mensagem);
        QCOMPARE(janela.detalhes()->imagemProduto(), antes);
    } else {
        QVERIFY2(janela.dialogos.mensagens().isEmpty(),
                 qPrintable(janela.dialogos.mensagens().value(0).texto));
        // Shown at once.
        QCOMPARE(janela.detalhes()->imagemProduto().size(), QImage::fromData(bytes).size());
    }
    // Shown either way: the new picture, or R1's when the file was refused.
    QVERIFY(mostraAImagem(janela, QStringLiteral("img_produto"), QStringLiteral("sem_imagem")));
    janela.clicar(QStringLiteral("btnSalvar"));

    // Stored byte for byte; a refused file changed nothing.
    const QByteArray guardado =
        janela.consultar(QStringLiteral("SELECT IMAGEM FROM ETQ WHERE ID = 1")).toByteArray();
    // Accepted files are stored as their exact bytes, not re-encoded. A refused file leaves R1's
    // picture, rebuilt by desenho for the comparison.
    QCOMPARE(guardado, mensagem.isEmpty() ? bytes : desenho("png", Qt::blue));

    // Shown again when the record is opened later: the format is found from the bytes.
    janela->listagem()->btnPesquisaClick();
    janela->listagem()->dbgListagemDblClick();
    QVERIFY(mostraAImagem(janela, QStringLiteral("img_produto"), QStringLiteral("sem_imagem")));
    QCOMPARE(janela.detalhes()->imagemProduto().size(), QImage::fromData(guardado).size());
    // Reopening adds no message, so the count stays as before: 0, or the single refusal.
    QCOMPARE(janela.dialogos.mensagens().size(), mensagem.isEmpty() ? 0 : 1);
}

void TesteImagens::cancelarDescartaAImagem()
{
    JanelaTeste janela(registroComFoto);
    janela->listagem()->btnPesquisaClick();
    janela->listagem()->dbgListagemDblClick();
    const QImage doRegistro = janela.detalhes()->imagemProduto();

    // A new record starts without a picture: placeholder shown and a null image.
    janela.clicar(QStringLiteral("btnNovo"));
    QVERIFY(!mostraAImagem(janela, QStringLiteral("img_produto"), QStringLiteral("sem_imagem")));
    QVERIFY(janela.detalhes()->imagemProduto().isNull());
    janela.seletor.setProximoArquivo(arquivo(QStringLiteral("nova.gif"), kGif));
    janela.clicar(QStringLiteral("btnSelecionaImagem"));
    QVERIFY(mostraAImagem(janela, QStringLiteral("img_produto"), QStringLiteral("sem_imagem")));
    // Cancelling drops the new record and the chosen GIF; the open record's picture comes back,
    // and the table still has one row.
    janela.clicar(QStringLiteral("btnCancelar"));

    QCOMPARE(janela->qryETQ()->rowCount(), 1);
    QCOMPARE(janela.detalhes()->imagemProduto(), doRegistro);
    QCOMPARE(janela.consultar(QStringLiteral("SELECT COUNT(*) FROM ETQ")).toInt(), 1);
    QVERIFY(janela.dialogos.mensagens().isEmpty());
}

void TesteImagens::removerImagemDoProduto()
{
    JanelaTeste janela(registroComFoto);
    janela->listagem()->btnPesquisaClick();
    janela->listagem()->dbgListagemDblClick();
    janela.clicar(QStringLiteral("btnAlterar"));

    // Answer index 1 keeps the picture.
    janela.dialogos.setProximaResposta(1); // "Não"
    janela.clicar(QStringLiteral("btnRemoverImagem"));
    QVERIFY(mostraAImagem(janela, QStringLiteral("img_produto"), QStringLiteral("sem_imagem")));

    // No answer is preset, and this time the question removes the picture.
    janela.clicar(QStringLiteral("btnRemoverImagem")); // "Sim"
    QVERIFY(!mostraAImagem(janela, QStringLiteral("img_produto"), QStringLiteral("sem_imagem")));
    QCOMPARE(janela.detalhes()->painelImagem()->cbbImagem()->currentText(), QStringLiteral("Sem imagem"));
    // Nothing to remove any more: no question.
    janela.clicar(QStringLiteral("btnRemoverImagem"));
    QCOMPARE(janela.dialogos.mensagens().size(), 2);
    for (const MensagemDialogo& m : janela.dialogos.mensagens()) {
        QCOMPARE(m.titulo, QStringLiteral("Confirmação"));
        QCOMPARE(m.texto, QStringLiteral("Deseja remover a imagem?"));
        QCOMPARE(m.tipo, 3);
    }
    // Removal touches only the screen until "Salvar"; the stored picture is still there.
    QVERIFY(!janela.consultar(QStringLiteral("SELECT IMAGEM FROM ETQ WHERE ID = 1")).isNull());

    janela.clicar(QStringLiteral("btnSalvar"));
    // Saving clears IMAGEM and also sets the record's LOGO column to 'N'.
    QVERIFY(janela.consultar(QStringLiteral("SELECT IMAGEM FROM ETQ WHERE ID = 1")).isNull());
    QCOMPARE(janela.consultar(QStringLiteral("SELECT LOGO FROM ETQ WHERE ID = 1")).toString(),
             QStringLiteral("N"));
}

void TesteImagens::imagemGuardadaIlegivel()
{
    JanelaTeste janela([](FbConnection& fb) {
        registroComFoto(fb);
        fb.execute(
            QStringLiteral("INSERT INTO ETQ (ID, REF, MODELO, Q20, IMAGEM) VALUES (2, 'R2', 'B', 1, ?)"),
            {bytesDoTipo(QStringLiteral("lixo"))});
    });
    janela->listagem()->btnPesquisaClick();
    janela->listagem()->dbgListagemDblClick();
    // R1 is opened first, so a picture is loaded before the unreadable one is reached.
    QVERIFY(!janela.detalhes()->imagemProduto().isNull());

    // Moves to the second row, R2, whose IMAGEM holds bytes no decoder reads.
    janela->listagem()->irParaLinha(1);
    janela->listagem()->dbgListagemDblClick();
    QCOMPARE(janela.dialogos.mensagens().size(), 1);
    const MensagemDialogo& m = janela.dialogos.mensagens().first();
    QCOMPARE(m.titulo, QStringLiteral("Erro!"));
    // The prefix must be followed by a reason, not left bare.
    QVERIFY2(m.texto.startsWith(QStringLiteral("Erro ao carregar imagem: ")) &&
                 m.texto.size() > QStringLiteral("Erro ao carregar imagem: ").size(),
             qPrintable(m.texto));
    QCOMPARE(m.tipo, 2);
    // The record has a picture (it can be removed), but not R1's picture for its labels.
    QVERIFY(mostraAImagem(janela, QStringLiteral("img_produto"), QStringLiteral("sem_imagem")));
    QVERIFY(janela.detalhes()->imagemProduto().isNull());
}

// A picture or logo that cannot be shown, stored or chosen: the message names which one and, for a
// picture larger than the decoders may hold, says so and the size to stay under.
void TesteImagens::imagemQueNaoPodeSerMostrada_data()
{
    QTest::addColumn<bool>("logo");
    QTest::addColumn<bool>("escolhida"); // through "Selecionar"; otherwise stored in the database
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("motivo"); // the message's last line
    const QString grande =
        QStringLiteral("%1 tem 7300 × 5480 pixels (40 megapixels) e é grande demais para ser "
                       "mostrada. Use uma imagem de até 33 megapixels.");
    const QString danificada = QStringLiteral(
        "%1 não está em um formato que o programa leia (JPEG, PNG, BMP ou GIF) ou está danificada.");
    // The first 30 bytes of a PNG: a real header, but too short to decode.
    const QByteArray cortada = desenho("png").left(30);
    const QString produto = QStringLiteral("A imagem do produto");
    const QString logo = QStringLiteral("A logo");
    QTest::newRow("imagem do produto de 40 megapixels guardada")
        << false << false << foto40Megapixels() << grande.arg(produto);
    QTest::newRow("logo de 40 megapixels guardada")
        << true << false << foto40Megapixels() << grande.arg(logo);
    QTest::newRow("imagem do produto de 40 megapixels escolhida")
        << false << true << foto40Megapixels() << grande.arg(produto);
    QTest::newRow("logo de 40 megapixels escolhida")
        << true << true << foto40Megapixels() << grande.arg(logo);
    QTest::newRow("imagem do produto danificada guardada")
        << false << false << cortada << danificada.arg(produto);
    QTest::newRow("logo danificada guardada") << true << false << cortada << danificada.arg(logo);
}

void TesteImagens::imagemQueNaoPodeSerMostrada()
{
    QFETCH(bool, logo);
    QFETCH(bool, escolhida);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, motivo);
    // The 40-megapixel picture needs 160 MB once decoded, above the 128 MB bound set here, so
    // decoding it fails.
    QImageReader::setAllocationLimit(128); // the decoders' memory bound, in MB (Qt's default here)

    // The test bytes go into IMAGEM only for a stored product picture, and into TBLCONFIG.LOGO
    // only for a stored logo. Chosen rows seed an ordinary PNG.
    JanelaTeste janela([&](FbConnection& fb) {
        fb.execute(
            QStringLiteral("INSERT INTO ETQ (ID, REF, MODELO, LOGO, Q20, IMAGEM) VALUES (1, 'R1', 'A', "
                           "'S', 1, ?)"),
            {!logo && !escolhida ? bytes : desenho("png")});
        if (logo && !escolhida)
            fb.execute(QStringLiteral("UPDATE TBLCONFIG SET LOGO = ? WHERE ID = 1"), {bytes});
    });
    janela->listagem()->btnPesquisaClick();
    janela->listagem()->dbgListagemDblClick();
    if (escolhida) {
        janela.seletor.setProximoArquivo(arquivo(QStringLiteral("foto.jpg"), bytes));
        // A logo is chosen without editing a record. A product picture needs btnAlterar first, and
        // the edit is cancelled afterwards.
        if (logo) {
            janela.clicar(QStringLiteral("btnSelecionaLogo"));
        } else {
            janela.clicar(QStringLiteral("btnAlterar"));
            janela.clicar(QStringLiteral("btnSelecionaImagem"));
            janela.clicar(QStringLiteral("btnCancelar"));
        }
    }

    QCOMPARE(janela.dialogos.mensagens().size(), 1);
    const MensagemDialogo& m = janela.dialogos.mensagens().first();
    if (escolhida) {
        // A chosen file's failure escapes the click handler and reaches the application's error
        // handler. Its text ends with the reason after a newline.
        QVERIFY(m.erroNaoTratado);
        QVERIFY2(m.texto.endsWith(QLatin1Char('\n') + motivo), qPrintable(m.texto));
    } else {
        QCOMPARE(m.titulo, QStringLiteral("Erro!"));
        QCOMPARE(m.tipo, 2);
        QVERIFY2(m.texto.startsWith(QStringLiteral("Erro ao carregar imagem: ")), qPrintable(m.texto));
        // A stored file's failure is the panel's own error; its last "\r\n" line is the reason.
        QCOMPARE(m.texto.section(QStringLiteral("\r\n"), -1), motivo);
    }
    if (logo)
        QVERIFY(!mostraAImagem(janela, QStringLiteral("imgLogo"), QStringLiteral("imgSem_Logo")));
    else if (!escolhida)
        QVERIFY(janela.detalhes()->imagemProduto().isNull());
}

void TesteImagens::escolherLogo_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<bool>("aceito");
    QTest::newRow("PNG") << "logo.png"
                         << "png" << true;
    QTest::newRow("GIF em maiúsculas") << "LOGO.GIF"
                                       << "gif" << true;
    QTest::newRow(".webp recusado") << "logo.webp"
                                    << "png" << false;
}

void TesteImagens::escolherLogo()
{
    QFETCH(QString, nome);
    QFETCH(QString, tipo);
    QFETCH(bool, aceito);

    const QByteArray bytes = bytesDoTipo(tipo);
    const QString caminho = arquivo(nome, bytes);
    {
        JanelaTeste janela;
        // A fresh database has no logo, so the placeholder is shown at start.
        QVERIFY(!mostraAImagem(janela, QStringLiteral("imgLogo"), QStringLiteral("imgSem_Logo")));
        janela.seletor.setProximoArquivo(caminho);
        janela.clicar(QStringLiteral("btnSelecionaLogo"));

        QCOMPARE(janela.dialogos.mensagens().size(), aceito ? 0 : 1);
        QCOMPARE(mostraAImagem(janela, QStringLiteral("imgLogo"), QStringLiteral("imgSem_Logo")), aceito);
        QCOMPARE(janela->logo()->imagemLogo().isNull(), !aceito);
        // Stored at once, without "Salvar", byte for byte.
        const QVariant guardado = janela.consultar(QStringLiteral("SELECT LOGO FROM TBLCONFIG WHERE ID = 1"));
        // Accepted logos are stored at once, without "Salvar"; a refused one leaves LOGO null.
        QCOMPARE(guardado.isNull(), !aceito);
        if (aceito)
            QCOMPARE(guardado.toByteArray(), bytes);
        // Choosing a logo leaves no transaction open and starts no record edit.
        QVERIFY(!janela.fb().inTransaction());
        QVERIFY(!janela.detalhes()->operacaoEmAberto());
    }
}

void TesteImagens::removerLogoMantemOGuardado()
{
    const QByteArray bytes = desenho("jpeg");
    auto comLogo = [&](FbConnection& fb) {
        fb.execute(QStringLiteral("UPDATE TBLCONFIG SET LOGO = ? WHERE ID = 1"), {bytes});
    };
    JanelaTeste janela(comLogo);
    QVERIFY(mostraAImagem(janela, QStringLiteral("imgLogo"), QStringLiteral("imgSem_Logo")));

    // The question takes the fake's default answer, which removes the logo from the screen only;
    // TBLCONFIG keeps its bytes.
    janela.clicar(QStringLiteral("btnRemoverLogo"));
    QCOMPARE(janela.dialogos.mensagens().size(), 1);
    QCOMPARE(janela.dialogos.mensagens().first().texto, QStringLiteral("Deseja remover a imagem?"));
    QVERIFY(!mostraAImagem(janela, QStringLiteral("imgLogo"), QStringLiteral("imgSem_Logo")));
    QVERIFY(janela->logo()->imagemLogo().isNull());
    QCOMPARE(janela.consultar(QStringLiteral("SELECT LOGO FROM TBLCONFIG WHERE ID = 1")).toByteArray(),
             bytes);

    // The next start shows it again.
    janela.janela.reset();
    janela.janela = std::make_unique<TfrmRotulim>();
    QVERIFY(mostraAImagem(janela, QStringLiteral("imgLogo"), QStringLiteral("imgSem_Logo")));
}

void TesteImagens::logoDuranteEdicaoERecusada()
{
    JanelaTeste janela;
    // A record is put in edit, so the logo choice below is refused.
    janela.clicar(QStringLiteral("btnNovo"));
    janela.seletor.setProximoArquivo(arquivo(QStringLiteral("logo.png"), desenho("png")));
    janela.clicar(QStringLiteral("btnSelecionaLogo"));
    QCOMPARE(janela.dialogos.mensagens().size(), 1);
    QCOMPARE(janela.dialogos.mensagens().first().texto,
             QStringLiteral("Salve ou cancele a etiqueta em edição antes de trocar a logo."));
    // Even after cancelling, nothing was stored and no logo is shown.
    janela.clicar(QStringLiteral("btnCancelar"));
    QVERIFY(janela.consultar(QStringLiteral("SELECT LOGO FROM TBLCONFIG WHERE ID = 1")).isNull());
    QVERIFY(!mostraAImagem(janela, QStringLiteral("imgLogo"), QStringLiteral("imgSem_Logo")));
}

// A database whose picture and logo columns were declared as text blobs: what is chosen is stored and
// shown again byte for byte, bytes that are no text (a PNG's 0x89, its NULs) included.
void TesteImagens::colunasDeTexto_data()
{
    QTest::addColumn<QString>("charset");
    QTest::newRow("NONE") << QStringLiteral("NONE");
    QTest::newRow("WIN1252") << QStringLiteral("WIN1252");
}

void TesteImagens::colunasDeTexto()
{
    QFETCH(QString, charset);
    JanelaTeste janela([&](FbConnection& fb) {
        // Each column is dropped and added again as a text blob in the row's character set, and
        // the record is inserted without a picture.
        const QString texto = QStringLiteral(" BLOB SUB_TYPE TEXT CHARACTER SET ") + charset;
        fb.execute(QStringLiteral("ALTER TABLE ETQ DROP IMAGEM"));
        fb.execute(QStringLiteral("ALTER TABLE ETQ ADD IMAGEM") + texto);
        fb.execute(QStringLiteral("ALTER TABLE TBLCONFIG DROP LOGO"));
        fb.execute(QStringLiteral("ALTER TABLE TBLCONFIG ADD LOGO") + texto);
        fb.execute(
            QStringLiteral("INSERT INTO ETQ (ID, REF, MODELO, LOGO, Q20) VALUES (1, 'R1', 'A', 'S', 1)"));
    });
    const QByteArray foto = desenho("png", Qt::blue);
    const QByteArray logo = desenho("png", Qt::red);
    // Makes sure the bytes really hold the non-text values this test is about; without them it
    // would prove nothing.
    QVERIFY(foto.startsWith("\x89PNG") && foto.contains('\0'));

    janela->listagem()->btnPesquisaClick();
    janela->listagem()->dbgListagemDblClick();
    janela.clicar(QStringLiteral("btnAlterar"));
    janela.seletor.setProximoArquivo(arquivo(QStringLiteral("foto.png"), foto));
    janela.clicar(QStringLiteral("btnSelecionaImagem"));
    // Saved before the logo is chosen, because a logo choice is refused while a record is in edit.
    janela.clicar(QStringLiteral("btnSalvar"));
    janela.seletor.setProximoArquivo(arquivo(QStringLiteral("logo.png"), logo));
    janela.clicar(QStringLiteral("btnSelecionaLogo"));
    QVERIFY2(janela.dialogos.mensagens().isEmpty(), qPrintable(janela.dialogos.mensagens().value(0).texto));
    // Cast to a binary blob, so the bytes are read back without character set conversion.
    QVERIFY(janela.consultar(QStringLiteral("SELECT CAST(IMAGEM AS BLOB SUB_TYPE BINARY) FROM ETQ"))
                .toByteArray() == foto);
    QVERIFY(janela.consultar(QStringLiteral("SELECT CAST(LOGO AS BLOB SUB_TYPE BINARY) FROM TBLCONFIG"))
                .toByteArray() == logo);

    // The next start reads both from the database.
    janela.janela.reset();
    janela.janela = std::make_unique<TfrmRotulim>();
    QVERIFY(mostraAImagem(janela, QStringLiteral("imgLogo"), QStringLiteral("imgSem_Logo")));
    QCOMPARE(janela->logo()->imagemLogo().pixelColor(0, 0), QColor(Qt::red));
    janela->listagem()->btnPesquisaClick();
    janela->listagem()->dbgListagemDblClick();
    QVERIFY(mostraAImagem(janela, QStringLiteral("img_produto"), QStringLiteral("sem_imagem")));
    QCOMPARE(janela.detalhes()->imagemProduto().pixelColor(0, 0), QColor(Qt::blue));
    // No message at any point: neither storing nor reading the text columns failed.
    QVERIFY2(janela.dialogos.mensagens().isEmpty(), qPrintable(janela.dialogos.mensagens().value(0).texto));
}

// Builds main around the program's application object, as in the other window tests.
ROTULIM_TESTE_GUI(TesteImagens)
#include "TesteImagens.moc"
