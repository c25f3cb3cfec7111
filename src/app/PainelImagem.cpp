/*
 * Shows the product picture or a placeholder, with a yes/no choice of printing a picture and
 * buttons to select or remove one. The picture shown and the flag m_temImagem are changed only
 * through mostrarImagem, mostrarMarcador and CarregaFoto. Each of these ends in
 * aplicarVisibilidade, which picks the visible view and emits imagemMostrada. A file that is
 * chosen is passed on as raw bytes through imagemEscolhida, and a removal through imagemRemovida.
 */
#include "app/PainelImagem.h"

#include "app/ExecutarProtegido.h"
#include "app/ExibirMensagem.h"
#include "app/SeletorImagem.h"
#include "layouts/DecodificadorImagem.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

// How messages name this picture.
const QString kQual = QStringLiteral("A imagem do produto");

// Positions inside the area, whose top left corner stands at 591, 14 of the tab.
constexpr QRect kImagem(23, 2, 105, 105);
// The placeholder view sits 2 px right and 2 px up from the picture view.
constexpr QRect kMarcador(25, 0, 105, 105);

QLabel* criarVisor(QWidget* pai, const QString& nome, const QString& acessivel, QRect geometria)
{
    auto* visor = new QLabel(pai);
    visor->setObjectName(nome);
    visor->setGeometry(geometria);
    // Any pixmap is stretched to the label's 105 by 105 box.
    visor->setScaledContents(true);
    visor->setAccessibleName(acessivel);
    return visor;
}

QPushButton* criarBotao(QWidget* pai, const QString& nome, const QString& texto, const QString& dica,
                        int topo)
{
    auto* botao = new QPushButton(texto, pai);
    botao->setObjectName(nome);
    botao->setToolTip(dica);
    botao->setGeometry(0, topo, 154, 40);
    // The buttons never take keyboard focus.
    botao->setFocusPolicy(Qt::NoFocus);
    return botao;
}

} // namespace

PainelImagem::PainelImagem(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlImagem"));
    m_marcador = QPixmap(QStringLiteral(":/sem_imagem.png"));

    m_img_produto =
        criarVisor(this, QStringLiteral("img_produto"), QStringLiteral("Imagem do produto"), kImagem);
    // The picture view holds the placeholder until a picture is loaded.
    m_img_produto->setPixmap(m_marcador);
    m_sem_imagem = criarVisor(this, QStringLiteral("sem_imagem"),
                              QStringLiteral("Imagem do produto: nenhuma"), kMarcador);
    m_sem_imagem->setPixmap(m_marcador);

    m_cbbImagem = new QComboBox(this);
    m_cbbImagem->setObjectName(QStringLiteral("cbbImagem"));
    m_cbbImagem->addItems({QStringLiteral("Sem imagem"), QStringLiteral("Com imagem")});
    m_cbbImagem->setGeometry(11, 117, 137, 21);
    m_cbbImagem->setAccessibleName(QStringLiteral("Imagem na etiqueta"));

    m_btnSelecionaImagem =
        criarBotao(this, QStringLiteral("btnSelecionaImagem"), QStringLiteral("Selecinar Imagem"),
                   QStringLiteral("Selecionar a imagem do produto"), 143);
    m_btnRemoverImagem =
        criarBotao(this, QStringLiteral("btnRemoverImagem"), QStringLiteral("Remover Imagem"),
                   QStringLiteral("Remover a imagem do produto"), 183);
    connect(m_btnSelecionaImagem, &QPushButton::clicked, this,
            [this] { executarProtegido([this] { btnSelecionaImagemClick(); }); });
    connect(m_btnRemoverImagem, &QPushButton::clicked, this,
            [this] { executarProtegido([this] { btnRemoverImagemClick(); }); });

    aplicarVisibilidade();
}

void PainelImagem::CarregaFoto(const std::optional<QByteArray>& bytes)
{
    // A record with no picture bytes shows the placeholder and counts as having no picture.
    if (!bytes) {
        mostrarMarcador();
        return;
    }
    QString erro;
    const QImage imagem = DecodificadorImagem::decodificar(*bytes, &erro);
    if (!imagem.isNull()) {
        mostrarImagem(imagem);
        return;
    }
    ExibirMensagem(QStringLiteral("Erro!"), DecodificadorImagem::erroAoCarregar(*bytes, erro, kQual),
                   {QStringLiteral("OK")}, 2);
    // The record does hold a picture (one this program cannot show): the view stays, so that it can be
    // removed or replaced, but it neither shows nor prints the picture of the record seen before.
    m_imagem = QImage();
    m_img_produto->setPixmap(m_marcador);
    m_temImagem = true;
    aplicarVisibilidade();
}

void PainelImagem::mostrarMarcador()
{
    m_imagem = QImage();
    m_img_produto->setPixmap(m_marcador);
    m_temImagem = false;
    aplicarVisibilidade();
}

void PainelImagem::ocultarArea(bool ocultar)
{
    m_areaOculta = ocultar;
    aplicarVisibilidade();
}

void PainelImagem::selecionarOpcao(const QVariant& logo)
{
    // Only "N" selects "Sem imagem"; any other value, an empty or null one included, selects "Com
    // imagem".
    m_cbbImagem->setCurrentIndex(logo.toString() == QLatin1String("N") ? 0 : 1);
}

bool PainelImagem::comImagem() const
{
    return m_cbbImagem->currentIndex() == 1;
}

void PainelImagem::btnSelecionaImagemClick()
{
    const QString arquivo = SeletorImagem::escolher(window());
    // An empty path means the chooser was cancelled.
    if (arquivo.isEmpty())
        return;
    if (!DecodificadorImagem::extensaoAceita(arquivo)) {
        ExibirMensagem(
            QStringLiteral("Erro!"),
            QStringLiteral("O arquivo selecionado não corresponde ao filtro de arquivos de imagem."),
            {QStringLiteral("OK")}, 2);
        return;
    }
    const DecodificadorImagem::Arquivo lido = DecodificadorImagem::lerArquivo(arquivo, kQual);
    mostrarImagem(lido.imagem);
    // The signal carries the bytes read from the file, not the decoded image.
    emit imagemEscolhida(lido.bytes);
}

void PainelImagem::btnRemoverImagemClick()
{
    // With no picture there is nothing to remove, and no question is asked.
    if (!m_temImagem)
        return;
    if (ExibirMensagem(QStringLiteral("Confirmação"), QStringLiteral("Deseja remover a imagem?"),
                       {QStringLiteral("Sim"), QStringLiteral("Não")}, 3) != 0)
        return;
    mostrarMarcador();
    // Removing the picture also sets the label choice back to "Sem imagem".
    m_cbbImagem->setCurrentIndex(0);
    emit imagemRemovida();
}

void PainelImagem::mostrarImagem(const QImage& imagem)
{
    m_imagem = imagem;
    m_img_produto->setPixmap(QPixmap::fromImage(imagem));
    m_temImagem = true;
    aplicarVisibilidade();
}

void PainelImagem::aplicarVisibilidade()
{
    // When the area is visible, exactly one of the picture and placeholder views shows; hiding the
    // area hides every control.
    m_img_produto->setVisible(!m_areaOculta && m_temImagem);
    m_sem_imagem->setVisible(!m_areaOculta && !m_temImagem);
    m_cbbImagem->setVisible(!m_areaOculta);
    m_btnSelecionaImagem->setVisible(!m_areaOculta);
    m_btnRemoverImagem->setVisible(!m_areaOculta);
    // This is emitted on every call, hiding the area included.
    emit imagemMostrada();
}
