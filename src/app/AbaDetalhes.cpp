/*
 * Builds the "Detalhes" tab and runs one edit at a time over rows of ModeloEtiquetas through the
 * connection given by definirModelo. The tab has record editors, price, a grid of size editors, a
 * picture panel, a label view and buttons. "Novo" and "Alterar" start a transaction and enable the
 * editors; "Salvar" checks them, writes them into the row and commits. "Cancelar" cancels in the
 * model and rolls back. An open edit is read from whether "Salvar" is enabled. m_movendo makes
 * mostrarLinha ignore row changes the tab causes itself. Every editor change schedules a redraw of
 * the view from entradaAmostra.
 */
#include "app/AbaDetalhes.h"

#include "app/EditorPreco.h"
#include "app/ExecutarProtegido.h"
#include "app/ExibirMensagem.h"
#include "app/FiltroCliqueDuplo.h"
#include "app/LocalizarEditor.h"
#include "app/PainelImagem.h"
#include "app/VerificacaoEtiqueta.h"
#include "app/VisaoEtiqueta.h"
#include "data/FbConnection.h"
#include "data/ModeloEtiquetas.h"
#include "data/Tamanhos.h"
#include "labels/EmissorCodigoBarras.h"
#include "labels/TiposEtiqueta.h"
#include "layouts/modelos/CatalogoModelos.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

namespace {

// criarEditor replaces the height of every geometry it gets with this value.
constexpr int kAlturaEditor = 24;
// Gap between a caption's right edge and its editor.
constexpr int kEspacoLegenda = 4;

// The size editors stand in five columns; each column is read top to bottom, also for the focus.
constexpr int kColunasTamanho = 5;
// Rows per column; the last column holds nine sizes, and a null entry ends that column early.
constexpr int kLinhasTamanho = 11;
// Left edge of each column. A column's captions start right after the previous column's editors:
// column 1 runs from 32 + 56 + 4 = 92 to 128 - 4 = 124.
constexpr int kEsquerdaColuna[kColunasTamanho] = {32, 128, 245, 353, 470};
constexpr int kTopoTamanhos = 200;
// Editor y is 200 + row × 27, so the eleventh row sits at 470.
constexpr int kPassoTamanhos = 27;
constexpr int kLarguraTamanho = 56;
// Each text must equal some TTamanho rotulo; an unknown one fails the Q_ASSERT in
// criarEditoresTamanho.
const char* const kGradeTamanhos[kColunasTamanho][kLinhasTamanho] = {
    {"20", "21", "22", "23", "24", "25", "P", "M", "G", "GG", "G1"},
    {"26", "27", "28", "29", "30", "31", "G2", "G3", "G4", "G5", "G6"},
    {"32", "33", "33/34", "34", "34/35", "35", "35/36", "36", "36/37", "37", "37/38"},
    {"38", "38/39", "39", "39/40", "40", "40/41", "41", "41/42", "42", "42/43", "43"},
    {"43/44", "44", "45", "46", "47", "48", "49", "50", "U", nullptr, nullptr},
};

constexpr int kTopoBotoes = 553;
// The picture area at the right of the editors.
constexpr QRect kAreaImagem(591, 14, 156, 223);
// The label view, under the picture area and right of the size editors, above the buttons.
constexpr QRect kAreaVisao(560, 244, 404, 302);

// Outside an edit the record editors are disabled, and the toolkit's grey for disabled text all but
// vanishes on their cyan (about 1.05:1). They show the record in a dark grey instead: 6.4:1 on the cyan,
// more on the light grey of the image option, a shade lighter than the black of an edit.
const QColor kTextoForaDaEdicao(51, 51, 51);

// Bold Verdana at 13 px on cyan; the disabled rule takes the colour's name, "#333333", from
// kTextoForaDaEdicao.
void vestirEditor(QWidget* editor)
{
    QFont fonte(QStringLiteral("Verdana"));
    fonte.setBold(true);
    fonte.setPixelSize(13);
    editor->setFont(fonte);
    editor->setStyleSheet(
        QStringLiteral("* { background-color: rgb(0, 206, 206); } *:disabled { color: %1; }")
            .arg(kTextoForaDaEdicao.name()));
}

// The same text for an editor that keeps the toolkit's look (no style sheet).
void legivelForaDaEdicao(QWidget* editor)
{
    // All three roles get the colour in the Disabled group, so whichever role the widget's style
    // paints text with turns dark grey.
    QPalette cores = editor->palette();
    for (const QPalette::ColorRole papel : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        cores.setColor(QPalette::Disabled, papel, kTextoForaDaEdicao);
    editor->setPalette(cores);
}

// The window's own spelling of a size editor. The catalogue names the single size's editor
// "edtQUNICO"; the window calls it edtQUnico and the lookup by name ignores letter case.
QString nomeEditorTamanho(const TTamanho& tamanho)
{
    // Any letter case of edtQUNICO becomes edtQUnico; every other catalogue name passes through
    // unchanged.
    const QString nome = CatalogoTamanhos::nomeEditor(tamanho);
    return nome.compare(QLatin1String("edtQUNICO"), Qt::CaseInsensitive) == 0 ? QStringLiteral("edtQUnico")
                                                                              : nome;
}

QString textoDe(const QVariant& valor)
{
    // Invalid and null values both give an empty string, so a NULL column shows as an empty
    // editor.
    return valor.isValid() && !valor.isNull() ? valor.toString() : QString();
}

// Marks the time the tab adds or removes a row of the list itself.
struct Movendo
{
    // Sets the flag on entry and clears it on exit, also when the model call inside the scope
    // throws.
    explicit Movendo(bool& marca) : m_marca(marca) { m_marca = true; }
    ~Movendo() { m_marca = false; }
    bool& m_marca;
};

void erro(const QString& texto)
{
    ExibirMensagem(QStringLiteral("Erro!"), texto, {QStringLiteral("OK")}, 2);
}

} // namespace

// Widgets are gathered into ordemFoco as they are made and chained at the end into one focus
// order.
AbaDetalhes::AbaDetalhes(QWidget* parent) : QWidget(parent)
{
    QList<QWidget*> ordemFoco;

    m_cbbTipoEtiqueta = new QComboBox(this);
    m_cbbTipoEtiqueta->setObjectName(QStringLiteral("cbbTipoEtiqueta"));
    m_cbbTipoEtiqueta->setGeometry(129, 8, 421, 21);
    preencherTipos();
    // No type is shown until a record or "Novo" picks one.
    m_cbbTipoEtiqueta->setCurrentIndex(-1);
    vestirEditor(m_cbbTipoEtiqueta);
    criarLegenda(QStringLiteral("Tipo da Etiqueta:"), m_cbbTipoEtiqueta, 0);
    ordemFoco << m_cbbTipoEtiqueta;

    auto* edtRef = criarEditor(QStringLiteral("edtRef"), QStringLiteral("Referência:"), {129, 40, 167, 0}, 0);
    // The last argument is where the caption starts: SKU's caption spans 300 to 348 - 4 = 344.
    auto* edtSKU = criarEditor(QStringLiteral("edtSKU"), QStringLiteral("SKU:"), {348, 40, 202, 0}, 300);
    auto* edtModelo =
        criarEditor(QStringLiteral("edtModelo"), QStringLiteral("Modelo:"), {129, 70, 421, 0}, 0);
    auto* edtCor = criarEditor(QStringLiteral("edtCor"), QStringLiteral("Cor:"), {129, 100, 215, 0}, 0);
    auto* edtEAN = criarEditor(QStringLiteral("edtEAN"), QStringLiteral("EAN:"), {383, 100, 167, 0}, 348);
    auto* edtMaterial =
        criarEditor(QStringLiteral("edtMaterial"), QStringLiteral("Material:"), {129, 130, 215, 0}, 0);
    m_preco = new EditorPreco(this);
    m_preco->setObjectName(QStringLiteral("RxDBCurrEdit1"));
    m_preco->setGeometry(400, 136, 150, kAlturaEditor);
    vestirEditor(m_preco);
    criarLegenda(QStringLiteral("Preço:"), m_preco, 348);
    auto* edtEstampa =
        criarEditor(QStringLiteral("edtEstampa"), QStringLiteral("Estampa:"), {129, 158, 214, 0}, 0);
    ordemFoco << edtRef << edtSKU << edtModelo << edtCor << edtEAN << edtMaterial << edtEstampa;
    // Each entry ties an editor to its ETQ column and to the caption that length errors name; EAN
    // is stored in COD_BARRAS.
    m_textos = {{edtRef, QStringLiteral("REF"), QStringLiteral("Referência")},
                {edtSKU, QStringLiteral("SKU"), QStringLiteral("SKU")},
                {edtModelo, QStringLiteral("MODELO"), QStringLiteral("Modelo")},
                {edtCor, QStringLiteral("COR"), QStringLiteral("Cor")},
                {edtEAN, QStringLiteral("COD_BARRAS"), QStringLiteral("EAN")},
                {edtMaterial, QStringLiteral("MATERIAL"), QStringLiteral("Material")},
                {edtEstampa, QStringLiteral("ESTAMPA"), QStringLiteral("Estampa")}};

    criarEditoresTamanho(ordemFoco);

    m_painelImagem = new PainelImagem(this);
    m_painelImagem->setGeometry(kAreaImagem);
    legivelForaDaEdicao(m_painelImagem->cbbImagem());
    ordemFoco << m_painelImagem->cbbImagem() << m_preco;
    // Chaining consecutive pairs makes Tab go: type, text editors, size columns top to bottom,
    // image option, then price.
    for (int i = 1; i < ordemFoco.size(); ++i)
        QWidget::setTabOrder(ordemFoco[i - 1], ordemFoco[i]);

    QList<QWidget*> tamanhos;
    for (const Vinculo& v : std::as_const(m_tamanhos))
        tamanhos << v.editor;
    m_editoresRegistro << m_cbbTipoEtiqueta << edtRef << edtModelo << edtCor << edtMaterial << edtEstampa
                       << m_painelImagem->cbbImagem() << edtSKU << edtEAN << tamanhos;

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
    FiltroCliqueDuplo::instalar(m_btnGera);
    ligarBotao(m_btnNovo, &AbaDetalhes::btnNovoClick);
    ligarBotao(m_btnAlterar, &AbaDetalhes::btnAlterarClick);
    ligarBotao(m_btnExcluir, &AbaDetalhes::btnExcluirClick);
    ligarBotao(m_btnCancelar, &AbaDetalhes::btnCancelarClick);
    ligarBotao(m_btnSalvar, &AbaDetalhes::btnSalvarClick);

    connect(m_cbbTipoEtiqueta, &QComboBox::currentIndexChanged, this, &AbaDetalhes::cbbTipoEtiquetaChange);
    // A chosen or removed picture goes straight into the current row; nullopt clears it.
    connect(m_painelImagem, &PainelImagem::imagemEscolhida, this,
            [this](const QByteArray& bytes) { modelo().definirImagem(bytes); });
    connect(m_painelImagem, &PainelImagem::imagemRemovida, this,
            [this] { modelo().definirImagem(std::nullopt); });

    criarVisao();

    // The tab starts with no edit open: editors off and "Salvar" disabled, which is what
    // operacaoEmAberto reads.
    ajustaComponentes(QStringLiteral("Desativa"));
    m_btnCancelar->setEnabled(false);
    m_btnSalvar->setEnabled(false);
    habilitarBotoesRegistro(false);
}

void AbaDetalhes::definirModelo(ModeloEtiquetas* modelo, FbConnection* conexao)
{
    // Must run before any button action; modelo() and conexao() throw while these are unset.
    m_modelo = modelo;
    m_conexao = conexao;
    // The view shows the number a size already has, and never issues one.
    m_visao->definirFonte([this] { return entradaAmostra(); },
                          [this](const RegistroEtiqueta& registro, const QString& tamanho) -> QString {
                              if (!m_conexao || !m_conexao->isOpen())
                                  return {};
                              try {
                                  return EmissorCodigoBarras(*m_conexao).conhecido(registro, tamanho);
                              } catch (const std::exception&) {
                                  return {};
                              }
                          });
    // The cached column limits and the current row are dropped, so they are read again for the new
    // model and connection.
    m_limitesTexto.clear();
    m_linha = -1;
    // After a reset old row numbers mean nothing; outside an edit the tab falls back to no row.
    connect(modelo, &ModeloEtiquetas::modelReset, this, [this] {
        if (!operacaoEmAberto())
            mostrarLinha(-1);
    });
    connect(modelo, &ModeloEtiquetas::dataChanged, this,
            [this](const QModelIndex& de, const QModelIndex& ate) {
                // Editors are refilled only when the shown row is in the changed range and no edit
                // is open, so typed text is not overwritten.
                if (!operacaoEmAberto() && m_linha >= de.row() && m_linha <= ate.row())
                    preencherEditores();
            });
}

void AbaDetalhes::mostrarLinha(int linha)
{
    // The record open for editing stays on screen until it is saved or cancelled; while the tab adds or
    // removes a row itself it sets the current row when done.
    if (operacaoEmAberto() || m_movendo)
        return;
    // No model or an out-of-range row gives -1 and empty editors: with 3 rows, row 3 becomes -1.
    m_linha = m_modelo && linha >= 0 && linha < m_modelo->rowCount() ? linha : -1;
    preencherEditores();
}

void AbaDetalhes::abrirRegistro()
{
    CarregaFoto();
    // The LOGO column picks the picture option; with no model an invalid value is passed.
    m_painelImagem->selecionarOpcao(m_modelo ? m_modelo->valor(m_linha, QStringLiteral("LOGO")) : QVariant());
}

void AbaDetalhes::CarregaFoto()
{
    if (!m_modelo || m_linha < 0) {
        m_painelImagem->CarregaFoto(std::nullopt);
        return;
    }
    m_painelImagem->CarregaFoto(m_modelo->imagem(m_linha));
}

bool AbaDetalhes::operacaoEmAberto() const
{
    // "Salvar" is enabled only between abrirEdicao and encerrarEdicao, so its state serves as the
    // edit flag; enabling it elsewhere would change this answer.
    return m_btnSalvar->isEnabled();
}

void AbaDetalhes::habilitarBotoesRegistro(bool haRegistro)
{
    m_btnAlterar->setEnabled(haRegistro);
    m_btnExcluir->setEnabled(haRegistro);
    m_btnGera->setEnabled(haRegistro);
}

bool AbaDetalhes::ajustaComponentes(const QString& modo)
{
    // Case-insensitive: "Ativa" or "ativa" enables, any other text disables. The result is always
    // true.
    const bool ativa = modo.toLower() == QLatin1String("ativa");
    for (const Vinculo& v : std::as_const(m_textos))
        v.editor->setEnabled(ativa);
    m_cbbTipoEtiqueta->setEnabled(ativa);
    m_painelImagem->cbbImagem()->setEnabled(ativa);
    m_painelImagem->btnSelecionaImagem()->setEnabled(ativa);
    m_painelImagem->btnRemoverImagem()->setEnabled(ativa);
    m_preco->setEnabled(ativa);
    // The size editors are found by name, as the save finds them.
    QWidget* janela = window();
    for (const TTamanho& tamanho : Tamanhos)
        if (QWidget* editor = localizarEditor(janela, CatalogoTamanhos::nomeEditor(tamanho)))
            editor->setEnabled(ativa);
    return true;
}

QVariantMap AbaDetalhes::registroAtual() const
{
    QVariantMap registro;
    if (!m_modelo || m_linha < 0)
        return registro;
    // Column name to value for the current row; empty map when there is no row.
    for (int c = 0; c < m_modelo->columnCount(); ++c)
        registro.insert(m_modelo->nomeColuna(c), m_modelo->valor(m_linha, m_modelo->nomeColuna(c)));
    return registro;
}

void AbaDetalhes::definirLogo(std::function<QImage()> logo)
{
    m_logo = std::move(logo);
    // A new logo source schedules a redraw so the view picks it up.
    m_visao->agendar();
}

AmostraEtiqueta::Entrada AbaDetalhes::entradaAmostra() const
{
    AmostraEtiqueta::Entrada entrada;
    entrada.tipoMostrado = tipoEtiqueta();
    QVariantMap colunas;
    // The editors' current texts are used, not the stored values, so the view follows unsaved
    // typing; PRECO is left out while the price does not parse.
    for (const Vinculo& v : m_textos)
        colunas.insert(v.coluna, v.editor->text());
    if (const std::optional<QVariant> preco = m_preco->valor())
        colunas.insert(QStringLiteral("PRECO"), *preco);
    entrada.registro = RegistroEtiqueta::deColunas(colunas);
    // Copied by index, bounded by both sizes; m_tamanhos is in Tamanhos order, so index i is the
    // same size in both.
    for (qsizetype i = 0; i < m_tamanhos.size() && size_t(i) < entrada.quantidades.size(); ++i)
        if (const QLineEdit* editor = m_tamanhos[i].editor)
            entrada.quantidades[size_t(i)] = editor->text();
    entrada.imagens = {imagemProduto(), comImagem(), m_logo ? m_logo() : QImage()};
    return entrada;
}

QString AbaDetalhes::tipoEtiqueta() const
{
    // With nothing selected the missing type's name, or an empty string, stands in.
    if (m_cbbTipoEtiqueta->currentIndex() < 0)
        return m_tipoAusente;
    return m_cbbTipoEtiqueta->currentText();
}

QImage AbaDetalhes::imagemProduto() const
{
    return m_painelImagem->imagemProduto();
}

bool AbaDetalhes::comImagem() const
{
    return m_painelImagem->comImagem();
}

// "Novo" and "Alterar" alike: the transaction of the edit, the kind of operation, the editors on and the
// buttons of an open edit.
void AbaDetalhes::abrirEdicao(bool insercao)
{
    // The transaction comes first: if conexao() throws, no editor or button has changed yet.
    conexao().startTransaction();
    m_insercao = insercao;
    ajustaComponentes(QStringLiteral("Ativa"));
    m_btnNovo->setEnabled(false);
    habilitarBotoesRegistro(false);
    m_btnSalvar->setEnabled(true);
    m_btnCancelar->setEnabled(true);
    emit edicaoMudou(true);
}

void AbaDetalhes::btnNovoClick()
{
    // A failed search leaves the list without columns; a new row needs them.
    if (modelo().columnCount() == 0)
        modelo().abrirVazio();
    abrirEdicao(true);

    // Kept so "Cancelar" can return to this row.
    m_linhaAntesNovo = m_linha;
    {
        // Inside Movendo, mostrarLinha calls caused by the insertion are ignored; the current row
        // becomes the row inserir returns.
        const Movendo movendo(m_movendo);
        m_linha = modelo().inserir();
    }
    preencherEditores();
    emit linhaAtualDefinida(m_linha);
    // A new record starts with the first type in the list.
    m_cbbTipoEtiqueta->setCurrentIndex(0);
    m_cbbTipoEtiqueta->setFocus();
    m_painelImagem->mostrarMarcador();
}

void AbaDetalhes::btnAlterarClick()
{
    abrirEdicao(false);
    findChild<QLineEdit*>(QStringLiteral("edtRef"))->setFocus();
    modelo().alterar(m_linha);
}

void AbaDetalhes::btnExcluirClick()
{
    // Any answer other than the first button, "Sim", leaves without deleting.
    if (ExibirMensagem(QStringLiteral("Confirmação"), QStringLiteral("Deseja excluir a Etiqueta?"),
                       {QStringLiteral("Sim"), QStringLiteral("Não")}, 3) != 0)
        return;
    FbConnection& fb = conexao();
    const int linha = m_linha;
    // A delete runs in its own transaction, committed at once, apart from the edit buttons.
    fb.startTransaction();
    try {
        const Movendo movendo(m_movendo);
        modelo().excluir(linha);
        fb.commit();
    } catch (...) {
        // Left open, the transaction would take every later change with it, uncommitted.
        if (fb.inTransaction())
            fb.rollback();
        throw;
    }
    // The row after the deleted one becomes current, or the one before it at the end of the list.
    m_linha = std::min(linha, modelo().rowCount() - 1);
    preencherEditores();
    emit linhaAtualDefinida(m_linha);
    CarregaFoto();
    if (modelo().rowCount() == 0) {
        habilitarBotoesRegistro(false);
        m_painelImagem->mostrarMarcador();
    } else {
        habilitarBotoesRegistro(true);
    }
}

void AbaDetalhes::btnCancelarClick()
{
    {
        const Movendo movendo(m_movendo);
        // The model's cancel runs inside Movendo so the row it drops does not move the current
        // row.
        modelo().cancelar();
    }
    // Rollback only while a transaction is still open.
    if (conexao().inTransaction())
        conexao().rollback();
    if (m_insercao)
        m_linha = m_linhaAntesNovo < modelo().rowCount() ? m_linhaAntesNovo : -1;
    encerrarEdicao();
    CarregaFoto();
}

void AbaDetalhes::btnSalvarClick()
{
    // A failed check returns with the edit still open and nothing written.
    const std::optional<QHash<QString, int>> quantidades = VerificacaoEtiqueta::quantidades(window());
    if (!quantidades || !gravarEditores(*quantidades))
        return;
    // The ID comes from GEN_ETQ only for a new record, inside the edit's transaction.
    if (m_insercao)
        definirValor(QStringLiteral("ID"), conexao().nextGeneratorValue(QStringLiteral("GEN_ETQ")));
    definirValor(QStringLiteral("LOGO"),
                 m_painelImagem->comImagem() ? QStringLiteral("S") : QStringLiteral("N"));
    // If gravar or commit throws, encerrarEdicao is not reached and the edit stays open.
    modelo().gravar();
    conexao().commit();
    encerrarEdicao();
}

bool AbaDetalhes::gravarEditores(const QHash<QString, int>& quantidades)
{
    // Texts longer than their column and a price that is not an amount stop the save like the checks of
    // the quantities do, before anything is written; so does an EAN the user chooses to correct.
    if (m_limitesTexto.isEmpty())
        m_limitesTexto = VerificacaoEtiqueta::limitesTexto(conexao());
    for (const Vinculo& v : std::as_const(m_textos))
        if (!VerificacaoEtiqueta::cabeNaColuna(v.legenda, v.editor->text(), m_limitesTexto.value(v.coluna)))
            return false;
    const std::optional<QVariant> preco = m_preco->valor();
    if (!preco) {
        erro(QStringLiteral("Valor inválido no campo Preço: ") + m_preco->text());
        return false;
    }
    auto* edtEAN = findChild<QLineEdit*>(QStringLiteral("edtEAN"));
    if (!VerificacaoEtiqueta::eanAceito(edtEAN->text())) {
        edtEAN->setFocus();
        return false;
    }

    for (const Vinculo& v : std::as_const(m_textos)) {
        const QString texto = v.editor->text();
        // An empty editor leaves a null column null.
        if (texto.isEmpty() && textoDe(modelo().valor(m_linha, v.coluna)).isEmpty())
            definirValor(v.coluna, modelo().valor(m_linha, v.coluna));
        else
            definirValor(v.coluna, texto);
    }
    // Keys are column names; definirValor skips any name the model lacks.
    for (auto it = quantidades.cbegin(); it != quantidades.cend(); ++it)
        definirValor(it.key(), it.value());
    // A stored type that is not in the list is kept rather than emptied.
    if (m_cbbTipoEtiqueta->currentIndex() >= 0)
        definirValor(QStringLiteral("TIPO_ETQ"), m_cbbTipoEtiqueta->currentText());
    definirValor(QStringLiteral("PRECO"), *preco);
    return true;
}

void AbaDetalhes::definirValor(const QString& coluna, const QVariant& valor)
{
    // An unknown column gives -1, and the value is dropped without error.
    const int c = modelo().coluna(coluna);
    if (c >= 0)
        modelo().setData(modelo().index(m_linha, c), valor);
}

void AbaDetalhes::encerrarEdicao()
{
    ajustaComponentes(QStringLiteral("Desativa"));
    m_btnNovo->setEnabled(true);
    m_btnSalvar->setEnabled(false);
    m_btnCancelar->setEnabled(false);
    // The record buttons follow whether the list still has rows.
    habilitarBotoesRegistro(modelo().rowCount() > 0);
    preencherEditores();
    emit linhaAtualDefinida(m_linha);
    emit edicaoMudou(false);
}

void AbaDetalhes::preencherEditores()
{
    // With no model or row every value is invalid, so all editors are cleared.
    auto valor = [this](const QString& coluna) {
        return m_modelo && m_linha >= 0 ? m_modelo->valor(m_linha, coluna) : QVariant();
    };
    for (const Vinculo& v : std::as_const(m_textos))
        v.editor->setText(textoDe(valor(v.coluna)));
    for (const Vinculo& v : std::as_const(m_tamanhos))
        v.editor->setText(textoDe(valor(v.coluna)));
    m_preco->definirValor(valor(QStringLiteral("PRECO")));

    mostrarTipo(textoDe(valor(QStringLiteral("TIPO_ETQ"))));
}

void AbaDetalhes::preencherTipos()
{
    for (const TiposEtiqueta::Tipo& tipo : TiposEtiqueta::todos())
        m_cbbTipoEtiqueta->addItem(tipo.nome);
}

void AbaDetalhes::atualizarTipos()
{
    // Signals are blocked while the list is cleared and refilled, so no intermediate index reaches
    // the handlers; one signal follows if the index ended up different.
    const QString atual = tipoEtiqueta();
    const int antes = m_cbbTipoEtiqueta->currentIndex();
    {
        const QSignalBlocker bloqueio(m_cbbTipoEtiqueta);
        m_cbbTipoEtiqueta->clear();
        preencherTipos();
        // With nothing selected and no missing type the box stays empty; otherwise the same type
        // is sought again, and a missing one may now be found.
        if (antes < 0 && m_tipoAusente.isEmpty())
            m_cbbTipoEtiqueta->setCurrentIndex(-1);
        else
            mostrarTipo(atual);
    }
    if (m_cbbTipoEtiqueta->currentIndex() != antes)
        emit m_cbbTipoEtiqueta->currentIndexChanged(m_cbbTipoEtiqueta->currentIndex());
}

void AbaDetalhes::mostrarTipo(const QString& tipo)
{
    // Exact match first, then a trimmed match: a stored "Tipo  " finds "Tipo".
    int indice = m_cbbTipoEtiqueta->findText(tipo);
    if (indice < 0 && !tipo.trimmed().isEmpty())
        for (int i = 0; i < m_cbbTipoEtiqueta->count() && indice < 0; ++i)
            if (m_cbbTipoEtiqueta->itemText(i).trimmed() == tipo.trimmed())
                indice = i;
    // A type no model gives now (its file was removed) is shown as missing; the record keeps it.
    m_tipoAusente = indice < 0 ? tipo.trimmed() : QString();
    // The placeholder shows the missing type's name while the index is -1.
    m_cbbTipoEtiqueta->setPlaceholderText(m_tipoAusente);
    m_cbbTipoEtiqueta->setToolTip(m_tipoAusente.isEmpty() ? QString()
                                                          : CatalogoModelos::mensagemAusente(m_tipoAusente));
    m_cbbTipoEtiqueta->setCurrentIndex(indice);
}

void AbaDetalhes::cbbTipoEtiquetaChange()
{
    // A Zebra type hides the picture area.
    m_painelImagem->ocultarArea(TiposEtiqueta::ehZebra(m_cbbTipoEtiqueta->currentText()));
}

bool AbaDetalhes::eventFilter(QObject* objeto, QEvent* evento)
{
    // The filter is installed only on size editors, so only their focus-out reaches edtQExit.
    if (evento->type() == QEvent::FocusOut)
        if (auto* editor = qobject_cast<QLineEdit*>(objeto))
            edtQExit(editor);
    return QWidget::eventFilter(objeto, evento);
}

void AbaDetalhes::edtQExit(QLineEdit* editor)
{
    // Only an editor left exactly empty gets "0"; blanks or a wrong text wait for the save's checks.
    if (editor->text().isEmpty())
        editor->setText(QStringLiteral("0"));
}

ModeloEtiquetas& AbaDetalhes::modelo() const
{
    // Throws runtime_error while no model is set; the button actions reach this through
    // executarProtegido.
    if (!m_modelo)
        throw std::runtime_error("Sem conexão com o banco de dados.");
    return *m_modelo;
}

FbConnection& AbaDetalhes::conexao() const
{
    if (!m_conexao || !m_conexao->isOpen())
        throw std::runtime_error("Sem conexão com o banco de dados.");
    return *m_conexao;
}

void AbaDetalhes::ligarBotao(QPushButton* botao, void (AbaDetalhes::*acao)())
{
    // Every button action runs inside executarProtegido, so an exception thrown by an action goes
    // to that handler.
    connect(botao, &QPushButton::clicked, this,
            [this, acao] { executarProtegido([this, acao] { (this->*acao)(); }); });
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
    // The caption is named "lbl" plus the editor's name and spans from its start to 4 px before
    // the editor: edtRef's runs from 0 to 125.
    legenda->setObjectName(QStringLiteral("lbl") + editor->objectName());
    legenda->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    legenda->setGeometry(inicio, editor->y(), editor->x() - kEspacoLegenda - inicio, editor->height());
    legenda->setBuddy(editor);
    return legenda;
}

void AbaDetalhes::criarEditoresTamanho(QList<QWidget*>& ordemFoco)
{
    // Tamanhos must be filled before the grid's labels are matched against it.
    InicializarTamanhos();
    QHash<QString, const TTamanho*> porRotulo;
    for (const TTamanho& tamanho : Tamanhos)
        porRotulo.insert(tamanho.rotulo, &tamanho);

    QHash<const TTamanho*, QLineEdit*> editores;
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
            // The tab watches each size editor for focus-out.
            editor->installEventFilter(this);
            editores.insert(tamanho, editor);
            ordemFoco << editor;
        }
    }
    // Built in Tamanhos order, not grid order, so indices match the quantities; a size not in the
    // grid gets a null editor.
    for (const TTamanho& tamanho : Tamanhos)
        m_tamanhos.append({editores.value(&tamanho), CatalogoTamanhos::coluna(tamanho), tamanho.rotulo});
}

void AbaDetalhes::criarVisao()
{
    m_visao = new VisaoEtiqueta(this);
    m_visao->setGeometry(kAreaVisao);
    // Any change of what the label shows draws it again.
    const auto agendar = [this] { m_visao->agendar(); };
    for (const Vinculo& v : std::as_const(m_textos))
        connect(v.editor, &QLineEdit::textChanged, m_visao, agendar);
    for (const Vinculo& v : std::as_const(m_tamanhos))
        if (v.editor)
            connect(v.editor, &QLineEdit::textChanged, m_visao, agendar);
    connect(m_preco, &QLineEdit::textChanged, m_visao, agendar);
    connect(m_cbbTipoEtiqueta, &QComboBox::currentIndexChanged, m_visao, agendar);
    connect(m_painelImagem->cbbImagem(), &QComboBox::currentIndexChanged, m_visao, agendar);
    connect(m_painelImagem, &PainelImagem::imagemMostrada, m_visao, agendar);
}

QPushButton* AbaDetalhes::criarBotao(const QString& nome, const QString& legenda, const QString& dica,
                                     int esquerda, int largura)
{
    auto* botao = new QPushButton(legenda, this);
    botao->setObjectName(nome);
    botao->setToolTip(dica);
    botao->setGeometry(esquerda, kTopoBotoes, largura, 39);
    // Buttons never take focus, so Tab stays among the editors.
    botao->setFocusPolicy(Qt::NoFocus);
    return botao;
}
