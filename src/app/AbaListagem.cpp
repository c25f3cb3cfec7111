/*
 * The "Listagem" tab: a header with the search field, the pattern editor and the "Pesquisar" and
 * "Gerar Etiquetas" buttons, a teal strip with a picture, and a read-only grid over the shared
 * record list. The grid sees the list through a proxy that swaps the column names for catalogue
 * titles and fonts. After each model reset, arrumarColunas hides the columns missing from the
 * catalogue and puts the rest in catalogue order. Selection changes and the edit state decide
 * whether "Gerar Etiquetas" is enabled, and current-row changes go out as linhaAtualMudou.
 * definirModelo must come first: without it, search throws and navigation does nothing.
 */
#include "app/AbaListagem.h"

#include "app/ExecutarProtegido.h"
#include "app/FiltroCliqueDuplo.h"
#include "data/ModeloEtiquetas.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// One catalogue entry: the record list's column name, the grid title shown for it and its width.
struct Coluna
{
    QString campo;
    QString titulo;
    int largura; // 0: the grid's default
};

// Used both as the header's default section size and for catalogue entries whose width is 0.
constexpr int kLarguraPadrao = 64;
// The first columns have bold titles.
constexpr int kColunasNegrito = 35;

// Only sizes 40 to 46 keep the "Q" prefix in their title: 42 gives "Q42", 38 gives "38".
QString tituloTamanho(int n)
{
    return n >= 40 && n <= 46 ? QStringLiteral("Q%1").arg(n) : QString::number(n);
}

// Sizes 34 to 46 have their own widths and every other size gets 25: 35 gives 23, 20 gives 25.
int larguraTamanho(int n)
{
    static const QHash<int, int> larguras = {{34, 31}, {35, 23}, {36, 26}, {37, 24}, {38, 28},
                                             {39, 27}, {40, 23}, {41, 22}, {42, 24}, {43, 23},
                                             {44, 26}, {45, 21}, {46, 25}};
    return larguras.value(n, 25);
}

const QList<Coluna>& colunas()
{
    // Built once, on first use: four fixed columns, 31 numeric sizes Q20 to Q50, ten letter sizes,
    // eleven double sizes and QUNICO, 57 entries in all. An entry's index is its display order,
    // and the first 35 (the fixed columns plus Q20 to Q50) are the ones kColunasNegrito makes
    // bold.
    static const QList<Coluna> lista = [] {
        QList<Coluna> c = {{QStringLiteral("REF"), QStringLiteral("Referência"), 90},
                           {QStringLiteral("COR"), QStringLiteral("Cor"), 217},
                           {QStringLiteral("SKU"), QStringLiteral("SKU"), 120},
                           {QStringLiteral("COD_BARRAS"), QStringLiteral("EAN"), 120}};
        for (int n = 20; n <= 50; ++n)
            c.append({QStringLiteral("Q%1").arg(n), tituloTamanho(n), larguraTamanho(n)});
        const char* const letras[][2] = {{"QTDP", "P"},   {"QTDM", "M"},   {"QTDG", "G"},   {"QTDGG", "GG"},
                                         {"QTDG1", "G1"}, {"QTDG2", "G2"}, {"QTDG3", "G3"}, {"QTDG4", "G4"},
                                         {"QTDG5", "G5"}, {"QTDG6", "G6"}};
        for (const auto& l : letras)
            c.append({QString::fromLatin1(l[0]), QString::fromLatin1(l[1]), 0});
        const char* const duplos[][2] = {{"Q33_34", "33/34"}, {"Q34_35", "34/35"}, {"Q35_36", "35/36"},
                                         {"Q36_37", "36/37"}, {"Q37_38", "37/38"}, {"Q38_39", "38/39"},
                                         {"Q39_40", "39/40"}, {"Q40_41", "40/41"}, {"Q41_42", "41/42"},
                                         {"Q42_43", "42/43"}, {"Q43_44", "43/44"}};
        for (const auto& d : duplos)
            c.append({QString::fromLatin1(d[0]), QString::fromLatin1(d[1]), 0});
        c.append({QStringLiteral("QUNICO"), QStringLiteral("Único"), 0});
        return c;
    }();
    return lista;
}

// Returns a column name's catalogue position, or -1 when it is not in the catalogue. The name is
// uppercased first, so "ref" finds REF.
int posicaoDoCampo(const QString& campo)
{
    static const QHash<QString, int> posicoes = [] {
        QHash<QString, int> p;
        for (int i = 0; i < colunas().size(); ++i)
            p.insert(colunas()[i].campo, i);
        return p;
    }();
    return posicoes.value(campo.toUpper(), -1);
}

QFont fonteTitulos(bool negrito)
{
    QFont fonte(QStringLiteral("Segoe UI"));
    fonte.setPointSize(9);
    fonte.setBold(negrito);
    return fonte;
}

// The grid's titles and their fonts over the record list's column names.
class TitulosListagem : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // The source header text is taken as the column name. Catalogue columns get their title, and
    // every horizontal section gets a font that is bold only below kColunasNegrito. Non-catalogue
    // columns keep the source text in a normal font, and vertical headers pass through unchanged.
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override
    {
        if (orientacao == Qt::Horizontal && sourceModel()) {
            const int posicao =
                posicaoDoCampo(sourceModel()->headerData(secao, orientacao, Qt::DisplayRole).toString());
            if (posicao >= 0 && papel == Qt::DisplayRole)
                return colunas()[posicao].titulo;
            if (papel == Qt::FontRole)
                return fonteTitulos(posicao >= 0 && posicao < kColunasNegrito);
        }
        return QIdentityProxyModel::headerData(secao, orientacao, papel);
    }
};

// The label is sized to its text at a fixed point and is tied to the editor as its buddy.
QLabel* criarLegenda(QWidget* pai, const QString& texto, QWidget* buddy, QPoint posicao)
{
    auto* legenda = new QLabel(texto, pai);
    legenda->move(posicao);
    legenda->adjustSize();
    legenda->setBuddy(buddy);
    return legenda;
}

} // namespace

AbaListagem::AbaListagem(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tbsListagem1"));

    auto* cabecalho = new QWidget(this);
    cabecalho->setObjectName(QStringLiteral("pnlCabecalhoListagem"));
    cabecalho->setFixedHeight(95);
    cabecalho->setAttribute(Qt::WA_StyledBackground);
    cabecalho->setStyleSheet(QStringLiteral("#pnlCabecalhoListagem { background: qlineargradient(x1:0, y1:0, "
                                            "x2:1, y2:0, stop:0 white, stop:1 rgb(0, 128, 128)); }"));

    m_cbbCampoBusca = new QComboBox(cabecalho);
    m_cbbCampoBusca->setObjectName(QStringLiteral("cbbCampoBusca"));
    m_cbbCampoBusca->addItems({QStringLiteral("Referência"), QStringLiteral("Cor")});
    m_cbbCampoBusca->setGeometry(202, 16, 144, 22);
    criarLegenda(cabecalho, QStringLiteral("Campo para Busca:"), m_cbbCampoBusca, {48, 16});

    m_edtPesquisa = new QLineEdit(cabecalho);
    m_edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    m_edtPesquisa->setGeometry(202, 53, 251, 24);
    criarLegenda(cabecalho, QStringLiteral("Texto para Pesquisa:"), m_edtPesquisa, {48, 55});

    m_btnPesquisa = new QPushButton(QStringLiteral("Pesquisar"), cabecalho);
    m_btnPesquisa->setObjectName(QStringLiteral("btnPesquisa"));
    m_btnPesquisa->setToolTip(QStringLiteral("Realiza a pesquisa das etiquetas geradas"));
    m_btnPesquisa->setGeometry(458, 47, 127, 35);
    m_btnPesquisa->setFocusPolicy(Qt::NoFocus);

    m_btnGeraLote = new QPushButton(QStringLiteral("Gerar Etiquetas"), cabecalho);
    m_btnGeraLote->setObjectName(QStringLiteral("btnGeraLote"));
    m_btnGeraLote->setToolTip(
        QStringLiteral("Gera as etiquetas de todos os registros selecionados na lista"));
    m_btnGeraLote->setGeometry(600, 47, 127, 35);
    m_btnGeraLote->setFocusPolicy(Qt::NoFocus);
    // Stays off until a selection exists with no record in edit; atualizarBotaoGera switches it.
    m_btnGeraLote->setEnabled(false);
    FiltroCliqueDuplo::instalar(m_btnGeraLote);

    auto* decoracao = new QLabel(this);
    decoracao->setObjectName(QStringLiteral("pnlDecoracao"));
    decoracao->setFixedWidth(136);
    decoracao->setAlignment(Qt::AlignCenter);
    decoracao->setStyleSheet(QStringLiteral("background-color: rgb(0, 128, 128);"));
    decoracao->setPixmap(
        QPixmap(QStringLiteral(":/abertura.png")).scaledToWidth(128, Qt::SmoothTransformation));

    m_dbgListagem = new QTableView(this);
    m_dbgListagem->setObjectName(QStringLiteral("dbgListagem"));
    m_dbgListagem->setAccessibleName(QStringLiteral("Etiquetas"));
    m_dbgListagem->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_dbgListagem->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Lets eventFilter see Ctrl+A before the grid does.
    m_dbgListagem->installEventFilter(this);
    m_dbgListagem->setTabKeyNavigation(true);
    m_dbgListagem->setShowGrid(true);
    m_dbgListagem->horizontalHeader()->setFont(fonteTitulos(false));
    m_dbgListagem->horizontalHeader()->setMinimumSectionSize(8);
    m_dbgListagem->horizontalHeader()->setDefaultSectionSize(kLarguraPadrao);
    m_dbgListagem->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_dbgListagem->verticalHeader()->setVisible(true);

    auto* corpo = new QHBoxLayout;
    corpo->setContentsMargins(0, 0, 0, 0);
    corpo->setSpacing(0);
    corpo->addWidget(decoracao);
    corpo->addWidget(m_dbgListagem, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(cabecalho);
    layout->addLayout(corpo, 1);

    QWidget::setTabOrder(m_cbbCampoBusca, m_edtPesquisa);
    QWidget::setTabOrder(m_edtPesquisa, m_dbgListagem);

    connect(m_btnPesquisa, &QPushButton::clicked, this,
            [this] { executarProtegido([this] { btnPesquisaClick(); }); });
    connect(m_dbgListagem, &QTableView::doubleClicked, this,
            [this] { executarProtegido([this] { dbgListagemDblClick(); }); });
    // Emits only when at least one row is selected.
    connect(m_btnGeraLote, &QPushButton::clicked, this, [this] {
        const QVector<int> linhas = linhasSelecionadas();
        if (!linhas.isEmpty())
            emit geracaoPedida(linhas);
    });
}

// Each call makes a new proxy. The selection-model connections are made after setModel, because
// setModel replaces the view's selection model. A model reset first rearranges the columns and
// then rechecks the batch button. The call to arrumarColunas at the end lays out the columns the
// model already has.
void AbaListagem::definirModelo(ModeloEtiquetas* modelo)
{
    m_modelo = modelo;
    m_titulos = new TitulosListagem(this);
    m_titulos->setSourceModel(modelo);
    m_dbgListagem->setModel(m_titulos);
    connect(m_titulos, &QAbstractItemModel::modelReset, this, &AbaListagem::arrumarColunas);
    connect(m_dbgListagem->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) { emit linhaAtualMudou(atual.isValid() ? atual.row() : -1); });
    connect(m_dbgListagem->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &AbaListagem::atualizarBotaoGera);
    connect(m_titulos, &QAbstractItemModel::modelReset, this, &AbaListagem::atualizarBotaoGera);
    arrumarColunas();
}

// Selection ranges can overlap and come in any order. Marking rows in a vector of flags removes
// duplicates and gives list order: ranges over rows 5 to 7 and 2 to 3, plus a cell in row 6, give
// 2, 3, 5, 6, 7. Rows outside the current row count are dropped.
QVector<int> AbaListagem::linhasSelecionadas() const
{
    if (!m_titulos)
        return {};
    QVector<bool> marcadas(m_titulos->rowCount(), false);
    for (const QItemSelectionRange& faixa : m_dbgListagem->selectionModel()->selection())
        for (int linha = faixa.top(); linha <= faixa.bottom(); ++linha)
            if (linha >= 0 && linha < marcadas.size())
                marcadas[linha] = true;
    QVector<int> linhas;
    for (int linha = 0; linha < marcadas.size(); ++linha)
        if (marcadas[linha])
            linhas.append(linha);
    return linhas;
}

// Off whenever a record is open for editing, or when nothing is selected or no model is set.
void AbaListagem::atualizarBotaoGera()
{
    m_btnGeraLote->setEnabled(!m_emEdicao && m_dbgListagem->selectionModel() &&
                              m_dbgListagem->selectionModel()->hasSelection());
}

// Ctrl+A selects the whole list, also the rows not fetched yet.
bool AbaListagem::eventFilter(QObject* objeto, QEvent* evento)
{
    // Fetches every remaining row before the grid handles select-all, so the selection covers the
    // whole list. The event is not consumed, so the grid still performs the selection.
    if (objeto == m_dbgListagem && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->matches(QKeySequence::SelectAll) && m_modelo) {
        while (m_modelo->canFetchMore())
            m_modelo->fetchMore();
    }
    return QWidget::eventFilter(objeto, evento);
}

// Moving the current row makes the selection model emit currentRowChanged, which goes out as
// linhaAtualMudou.
void AbaListagem::irParaLinha(int linha)
{
    if (!m_titulos)
        return;
    QItemSelectionModel* selecao = m_dbgListagem->selectionModel();
    // Out of range, including -1, only the current index is cleared; the selection is left as it
    // is.
    if (linha < 0 || linha >= m_titulos->rowCount()) {
        selecao->clearCurrentIndex();
        return;
    }
    // Returning early leaves the selection untouched and sends no second row-change signal.
    if (selecao->currentIndex().row() == linha)
        return;
    // The REF cell becomes current. A negative column number, for a list without REF, falls back
    // to column 0. ClearAndSelect leaves that cell as the only selection.
    const int coluna = m_modelo->coluna(QStringLiteral("REF"));
    const QModelIndex indice = m_titulos->index(linha, std::max(coluna, 0));
    selecao->setCurrentIndex(indice, QItemSelectionModel::ClearAndSelect);
    m_dbgListagem->scrollTo(indice);
}

void AbaListagem::definirEdicaoEmAberto(bool emEdicao)
{
    m_emEdicao = emEdicao;
    // With the grid disabled, the current row cannot change while a record is open for editing.
    m_dbgListagem->setEnabled(!emEdicao);
    atualizarBotaoGera();
}

void AbaListagem::btnPesquisaClick()
{
    // The exception leaves the search pattern in its editor, since clearing it comes later.
    if (!m_modelo)
        throw std::runtime_error("Sem conexão com o banco de dados.");
    // The list's text goes to the database only as the pattern parameter.
    m_modelo->pesquisar(m_cbbCampoBusca->currentText(), m_edtPesquisa->text());
    // After a search, the first row is current, or no row when nothing was found.
    irParaLinha(m_modelo->rowCount() > 0 ? 0 : -1);
    m_edtPesquisa->clear();
    m_dbgListagem->setFocus();
    emit pesquisaConcluida(m_modelo->rowCount() > 0);
}

// The proxy is an identity model, so the row sent is also the record list's row.
void AbaListagem::dbgListagemDblClick()
{
    const QModelIndex atual = m_dbgListagem->currentIndex();
    if (atual.isValid())
        emit registroAberto(atual.row());
}

// The first pass hides every logical column outside the catalogue and records which logical column
// sits at each catalogue position. The second pass moves the columns found into consecutive visual
// places from 0 and sets their widths. For columns COR(0), XYZ(1), REF(2): XYZ is hidden, REF
// moves to place 0 with width 90, and COR moves to place 1 with width 217.
void AbaListagem::arrumarColunas()
{
    QHeaderView* cabecalho = m_dbgListagem->horizontalHeader();
    const int total = m_titulos ? m_titulos->columnCount() : 0;
    QList<int> porPosicao(colunas().size(), -1);
    for (int logica = 0; logica < total; ++logica) {
        const int posicao = posicaoDoCampo(m_modelo->nomeColuna(logica));
        cabecalho->setSectionHidden(logica, posicao < 0);
        if (posicao >= 0)
            porPosicao[posicao] = logica;
    }
    int destino = 0;
    for (int posicao = 0; posicao < porPosicao.size(); ++posicao) {
        const int logica = porPosicao[posicao];
        if (logica < 0)
            continue;
        // The visual index is looked up again for each column, because earlier moves shift where
        // sections sit.
        cabecalho->moveSection(cabecalho->visualIndex(logica), destino++);
        const int largura = colunas()[posicao].largura;
        cabecalho->resizeSection(logica, largura > 0 ? largura : kLarguraPadrao);
    }
}
