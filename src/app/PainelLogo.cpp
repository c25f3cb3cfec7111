/*
 * Builds the logo area of the configuration tab and handles loading, choosing and hiding the logo.
 * Two labels share one square. mostrar and mostrarMarcador switch which of them is visible, keep
 * m_imagem and m_temLogo in step, and emit logoMostrado. CarregaLogo decodes bytes that are
 * already stored. The select button reads a file, writes its bytes to TBLCONFIG.LOGO through the
 * connection given to definirConexao, then shows the logo and emits logoGravada. The remove button
 * only puts the placeholder back. Both clicks run inside executarProtegido, so the exceptions
 * thrown by the select handler propagate into it.
 */
#include "app/PainelLogo.h"

#include "app/ExecutarProtegido.h"
#include "app/ExibirMensagem.h"
#include "app/SeletorImagem.h"
#include "data/FbConnection.h"
#include "layouts/DecodificadorImagem.h"

#include <QLabel>
#include <QPushButton>
#include <stdexcept>

namespace {

// How messages name this picture.
const QString kQual = QStringLiteral("A logo");

// Positions inside the area, whose top left corner stands at 480, 72 of the tab.
constexpr QRect kVisor(20, 0, 105, 105);

// Both views are placed on the same kVisor square, one over the other. setScaledContents stretches
// any picture to 105 by 105 without keeping its proportions.
QLabel* criarVisor(QWidget* pai, const QString& nome, const QString& acessivel, const QPixmap& figura)
{
    auto* visor = new QLabel(pai);
    visor->setObjectName(nome);
    visor->setGeometry(kVisor);
    visor->setScaledContents(true);
    visor->setAccessibleName(acessivel);
    visor->setPixmap(figura);
    return visor;
}

// Buttons are 144 by 36 at x 0. The tops used, 112 and 152, put them below the 105-pixel view with
// a 4-pixel gap between them.
QPushButton* criarBotao(QWidget* pai, const QString& nome, const QString& texto, const QString& dica,
                        int topo)
{
    auto* botao = new QPushButton(texto, pai);
    botao->setObjectName(nome);
    botao->setToolTip(dica);
    botao->setGeometry(0, topo, 144, 36);
    return botao;
}

} // namespace

PainelLogo::PainelLogo(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlPainelLogo"));
    // The size fits the children: the buttons are 144 wide, and the lower one ends at 152 + 36 =
    // 188.
    resize(145, 188);
    m_marcador = QPixmap(QStringLiteral(":/sem_logo.png"));
    m_imgLogo = criarVisor(this, QStringLiteral("imgLogo"), QStringLiteral("Logo"), m_marcador);
    m_imgSem_Logo =
        criarVisor(this, QStringLiteral("imgSem_Logo"), QStringLiteral("Logo: nenhuma"), m_marcador);
    m_btnSelecionaLogo =
        criarBotao(this, QStringLiteral("btnSelecionaLogo"), QStringLiteral("Selecinar logo "),
                   QStringLiteral("Selecionar a imagem do sapato"), 112);
    m_btnRemoverLogo = criarBotao(this, QStringLiteral("btnRemoverLogo"), QStringLiteral("Remover logo"),
                                  QStringLiteral("Remover a imagem do produto"), 152);
    connect(m_btnSelecionaLogo, &QPushButton::clicked, this,
            [this] { executarProtegido([this] { btnSelecionaLogoClick(); }); });
    connect(m_btnRemoverLogo, &QPushButton::clicked, this,
            [this] { executarProtegido([this] { btnRemoverLogoClick(); }); });
    // The panel starts in the placeholder state. The logoMostrado emitted here reaches no outside
    // listener, because none can be connected during construction.
    mostrarMarcador();
}

void PainelLogo::CarregaLogo(const std::optional<QByteArray>& bytes)
{
    // A null column shows the placeholder without any message.
    if (!bytes) {
        mostrarMarcador();
        return;
    }
    QString erro;
    const QImage imagem = DecodificadorImagem::decodificar(*bytes, &erro);
    // Bytes that cannot be decoded are reported, and the placeholder replaces whatever logo was
    // shown before.
    if (imagem.isNull()) {
        ExibirMensagem(QStringLiteral("Erro!"), DecodificadorImagem::erroAoCarregar(*bytes, erro, kQual),
                       {QStringLiteral("OK")}, 2);
        mostrarMarcador();
        return;
    }
    mostrar(imagem);
}

void PainelLogo::btnSelecionaLogoClick()
{
    const QString arquivo = SeletorImagem::escolher(window());
    // An empty name means the chooser was cancelled.
    if (arquivo.isEmpty())
        return;
    // The extension is checked before the connection, so a wrong file is reported even without a
    // database.
    if (!DecodificadorImagem::extensaoAceita(arquivo)) {
        ExibirMensagem(
            QStringLiteral("Erro!"),
            QStringLiteral("O arquivo selecionado não corresponde ao filtro de arquivos de imagem."),
            {QStringLiteral("OK")}, 2);
        return;
    }
    if (!m_conexao || !m_conexao->isOpen())
        throw std::runtime_error("Sem conexão com o banco de dados: a logo não pode ser gravada.");
    // The logo is written at once, outside any record edit: inside the edit's transaction a "Cancelar"
    // would silently take it back.
    if (m_conexao->inTransaction()) {
        // Nothing has been read or written yet; the user must finish the record edit and click
        // again.
        ExibirMensagem(QStringLiteral("Erro!"),
                       QStringLiteral("Salve ou cancele a etiqueta em edição antes de trocar a logo."),
                       {QStringLiteral("OK")}, 2);
        return;
    }
    // The same read gives both the bytes that are written and the picture that is shown, so the
    // two cannot differ.
    const DecodificadorImagem::Arquivo lido = DecodificadorImagem::lerArquivo(arquivo, kQual);
    // As binary: into a column declared as text the picture would be taken for text on the way.
    if (m_conexao->execute(
            QStringLiteral("UPDATE TBLCONFIG SET LOGO = CAST(? AS BLOB SUB_TYPE BINARY) WHERE ID = 1"),
            {lido.bytes}) == 0)
        throw std::runtime_error("A linha de configuração (ID 1) não existe no banco de dados.");
    // This is reached only when the update changed a row. Zero rows throws before this point, and
    // the previous view stays.
    mostrar(lido.imagem);
    emit logoGravada(lido.bytes);
}

void PainelLogo::btnRemoverLogoClick()
{
    // With only the placeholder showing there is nothing to remove, so no question is asked.
    if (!m_temLogo)
        return;
    // Only the first button, "Sim", returns 0. Any other answer keeps the logo on screen.
    if (ExibirMensagem(QStringLiteral("Confirmação"), QStringLiteral("Deseja remover a imagem?"),
                       {QStringLiteral("Sim"), QStringLiteral("Não")}, 3) != 0)
        return;
    // Only the view: the stored logo stays and shows again at the next start.
    mostrarMarcador();
}

void PainelLogo::mostrar(const QImage& imagem)
{
    // The picture is kept as well as the pixmap, so imagemLogo can return it at full size instead
    // of the label's scaled drawing.
    m_imagem = imagem;
    m_imgLogo->setPixmap(QPixmap::fromImage(imagem));
    m_temLogo = true;
    m_imgLogo->setVisible(true);
    m_imgSem_Logo->setVisible(false);
    emit logoMostrado();
}

void PainelLogo::mostrarMarcador()
{
    // The picture is cleared too, so no old logo stays in memory behind the placeholder.
    m_imagem = QImage();
    // The hidden view also gets the placeholder drawing, so it does not keep the previous logo's
    // pixmap.
    m_imgLogo->setPixmap(m_marcador);
    m_temLogo = false;
    m_imgLogo->setVisible(false);
    m_imgSem_Logo->setVisible(true);
    emit logoMostrado();
}
