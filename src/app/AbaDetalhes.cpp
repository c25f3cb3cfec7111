#include "app/AbaDetalhes.h"

#include "data/Tamanhos.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kAlturaEditor = 24;
constexpr int kEspacoLegenda = 4;

// The size editors stand in five columns; each column is read top to bottom, also for the focus.
constexpr int kColunasTamanho = 5;
constexpr int kLinhasTamanho = 11;
constexpr int kEsquerdaColuna[kColunasTamanho] = {32, 128, 245, 353, 470};
constexpr int kTopoTamanhos = 200;
constexpr int kPassoTamanhos = 27;
constexpr int kLarguraTamanho = 56;
const char* const kGradeTamanhos[kColunasTamanho][kLinhasTamanho] = {
    {"20", "21", "22", "23", "24", "25", "P", "M", "G", "GG", "G1"},
    {"26", "27", "28", "29", "30", "31", "G2", "G3", "G4", "G5", "G6"},
    {"32", "33", "33/34", "34", "34/35", "35", "35/36", "36", "36/37", "37", "37/38"},
    {"38", "38/39", "39", "39/40", "40", "40/41", "41", "41/42", "42", "42/43", "43"},
    {"43/44", "44", "45", "46", "47", "48", "49", "50", "U", nullptr, nullptr},
};

constexpr int kTopoBotoes = 553;

void vestirEditor(QWidget* editor)
{
    QFont fonte(QStringLiteral("Verdana"));
    fonte.setBold(true);
    fonte.setPixelSize(13);
    editor->setFont(fonte);
    editor->setStyleSheet(QStringLiteral("background-color: rgb(0, 206, 206);"));
}

// The window's own spelling of a size editor. The catalogue names the single size's editor
// "edtQUNICO"; the window calls it edtQUnico and the lookup by name ignores letter case.
QString nomeEditorTamanho(const TTamanho& tamanho)
{
    const QString nome = CatalogoTamanhos::nomeEditor(tamanho);
    return nome.compare(QLatin1String("edtQUNICO"), Qt::CaseInsensitive) == 0 ? QStringLiteral("edtQUnico")
                                                                              : nome;
}

} // namespace

AbaDetalhes::AbaDetalhes(QWidget* parent) : QWidget(parent)
{
    QList<QWidget*> ordemFoco;

    m_cbbTipoEtiqueta = new QComboBox(this);
    m_cbbTipoEtiqueta->setObjectName(QStringLiteral("cbbTipoEtiqueta"));
    m_cbbTipoEtiqueta->setGeometry(129, 8, 421, 21);
    vestirEditor(m_cbbTipoEtiqueta);
    criarLegenda(QStringLiteral("Tipo da Etiqueta:"), m_cbbTipoEtiqueta, 0);
    ordemFoco << m_cbbTipoEtiqueta;

    auto* edtRef = criarEditor(QStringLiteral("edtRef"), QStringLiteral("Referência:"), {129, 40, 167, 0}, 0);
    auto* edtSKU = criarEditor(QStringLiteral("edtSKU"), QStringLiteral("SKU:"), {348, 40, 202, 0}, 300);
    auto* edtModelo =
        criarEditor(QStringLiteral("edtModelo"), QStringLiteral("Modelo:"), {129, 70, 421, 0}, 0);
    auto* edtCor = criarEditor(QStringLiteral("edtCor"), QStringLiteral("Cor:"), {129, 100, 215, 0}, 0);
    auto* edtEAN = criarEditor(QStringLiteral("edtEAN"), QStringLiteral("EAN:"), {383, 100, 167, 0}, 348);
    auto* edtMaterial =
        criarEditor(QStringLiteral("edtMaterial"), QStringLiteral("Material:"), {129, 130, 215, 0}, 0);
    // The price is shown only: no operation of this window enables its editor.
    auto* preco =
        criarEditor(QStringLiteral("RxDBCurrEdit1"), QStringLiteral("Preço:"), {400, 136, 150, 0}, 348);
    preco->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* edtEstampa =
        criarEditor(QStringLiteral("edtEstampa"), QStringLiteral("Estampa:"), {129, 158, 214, 0}, 0);
    ordemFoco << edtRef << edtSKU << edtModelo << edtCor << edtEAN << edtMaterial << edtEstampa;

    criarEditoresTamanho(ordemFoco);

    m_cbbImagem = new QComboBox(this);
    m_cbbImagem->setObjectName(QStringLiteral("cbbImagem"));
    m_cbbImagem->addItems({QStringLiteral("Sem imagem"), QStringLiteral("Com imagem")});
    m_cbbImagem->setGeometry(602, 131, 145, 21);
    m_cbbImagem->setAccessibleName(QStringLiteral("Imagem na etiqueta"));
    ordemFoco << m_cbbImagem << preco;

    for (int i = 1; i < ordemFoco.size(); ++i)
        QWidget::setTabOrder(ordemFoco[i - 1], ordemFoco[i]);

    QList<QWidget*> tamanhos;
    for (const TTamanho& tamanho : Tamanhos)
        tamanhos << findChild<QWidget*>(nomeEditorTamanho(tamanho));
    m_editoresRegistro << m_cbbTipoEtiqueta << edtRef << edtModelo << edtCor << edtMaterial << edtEstampa
                       << m_cbbImagem << edtSKU << edtEAN << tamanhos;
    for (QWidget* editor : std::as_const(m_editoresRegistro))
        editor->setEnabled(false);
    preco->setEnabled(false);

    m_btnNovo = criarBotao(QStringLiteral("btnNovo"), QStringLiteral("Novo"),
                           QStringLiteral("Gera uma nova etiqueta"), 0, 123);
    m_btnAlterar = criarBotao(QStringLiteral("btnAlterar"), QStringLiteral("Alterar"),
                              QStringLiteral("Alterar etiqueta existente"), 122, 123);
    m_btnExcluir = criarBotao(QStringLiteral("btnExcluir"), QStringLiteral("Excluir"),
                              QStringLiteral("Excluir etiqueta existente"), 244, 123);
    m_btnCancelar = criarBotao(QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"),
                               QStringLiteral("Cancelar a operação em aberto"), 367, 123);
    m_btnSalvar = criarBotao(QStringLiteral("btnSalvar"), QStringLiteral("Salvar"),
                             QStringLiteral("Salvar a operação em aberto"), 489, 123);
    m_btnGera = criarBotao(QStringLiteral("btnGera"), QStringLiteral("Gerar Etiqueta"),
                           QStringLiteral("Gerar Etiqueta em vídeo"), 612, 143);
    m_btnCancelar->setEnabled(false);
    m_btnSalvar->setEnabled(false);
    habilitarBotoesRegistro(false);
}

bool AbaDetalhes::operacaoEmAberto() const
{
    return m_btnSalvar->isEnabled();
}

void AbaDetalhes::habilitarBotoesRegistro(bool haRegistro)
{
    m_btnAlterar->setEnabled(haRegistro);
    m_btnExcluir->setEnabled(haRegistro);
    m_btnGera->setEnabled(haRegistro);
}

QLineEdit* AbaDetalhes::criarEditor(const QString& nome, const QString& legenda, QRect geometria,
                                    int inicioLegenda)
{
    auto* editor = new QLineEdit(this);
    editor->setObjectName(nome);
    geometria.setHeight(kAlturaEditor);
    editor->setGeometry(geometria);
    vestirEditor(editor);
    criarLegenda(legenda, editor, inicioLegenda);
    return editor;
}

QLabel* AbaDetalhes::criarLegenda(const QString& texto, QWidget* editor, int inicio)
{
    auto* legenda = new QLabel(texto, this);
    legenda->setObjectName(QStringLiteral("lbl") + editor->objectName());
    legenda->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    legenda->setGeometry(inicio, editor->y(), editor->x() - kEspacoLegenda - inicio, editor->height());
    legenda->setBuddy(editor);
    return legenda;
}

void AbaDetalhes::criarEditoresTamanho(QList<QWidget*>& ordemFoco)
{
    InicializarTamanhos();
    QHash<QString, const TTamanho*> porRotulo;
    for (const TTamanho& tamanho : Tamanhos)
        porRotulo.insert(tamanho.rotulo, &tamanho);

    for (int coluna = 0; coluna < kColunasTamanho; ++coluna) {
        const int esquerda = kEsquerdaColuna[coluna];
        const int inicioLegenda =
            coluna == 0 ? 0 : kEsquerdaColuna[coluna - 1] + kLarguraTamanho + kEspacoLegenda;
        for (int linha = 0; linha < kLinhasTamanho && kGradeTamanhos[coluna][linha]; ++linha) {
            const TTamanho* tamanho = porRotulo.value(QString::fromLatin1(kGradeTamanhos[coluna][linha]));
            Q_ASSERT(tamanho);
            auto* editor = criarEditor(nomeEditorTamanho(*tamanho), CatalogoTamanhos::legenda(*tamanho),
                                       {esquerda, kTopoTamanhos + linha * kPassoTamanhos, kLarguraTamanho, 0},
                                       inicioLegenda);
            editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            ordemFoco << editor;
        }
    }
}

QPushButton* AbaDetalhes::criarBotao(const QString& nome, const QString& legenda, const QString& dica,
                                     int esquerda, int largura)
{
    auto* botao = new QPushButton(legenda, this);
    botao->setObjectName(nome);
    botao->setToolTip(dica);
    botao->setGeometry(esquerda, kTopoBotoes, largura, 39);
    botao->setFocusPolicy(Qt::NoFocus);
    return botao;
}
