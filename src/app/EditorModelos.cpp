/*
 * Runs the label model editor window: a list with one row per type of every model (the program's
 * own first, then the shop's), the form and element table for the chosen row, and a preview drawn
 * at the chosen printer's resolution, where elements can be dragged. Models flow from the catalog
 * in m_loja into m_itens, then through escolher and mostrar into the editors. Each edit flows back
 * through lerEditores into m_modelo, and conferir then checks it and schedules a redraw.
 * m_preenchendo mutes the change handlers while the code itself fills widgets or moves the list's
 * current row. m_alterado marks unsaved edits, which podeSair asks about before the shown model is
 * left. Saving reads the folder again, checks again, asks about overwriting and renaming, writes
 * the file and reloads the list.
 */
#include "app/EditorModelos.h"

#include "app/AmostraEtiqueta.h"
#include "app/ArrastoElementos.h"
#include "app/Dialogos.h"
#include "app/TabelaElementos.h"
#include "app/VisaoEtiqueta.h"
#include "labels/TiposEtiqueta.h"
#include "layouts/engine/LayoutEtiqueta.h"
#include "layouts/modelos/CatalogoModelos.h"
#include "layouts/modelos/EdicaoModelo.h"
#include "layouts/modelos/EscritorModelo.h"
#include "layouts/modelos/LimitesModelo.h"
#include "printing/Impressoras.h"
#include "printing/ResolucaoImpressora.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Used both as the window title and as the title of every dialog the editor opens.
const QString kTitulo = QStringLiteral("Modelos de etiqueta");

// The record every model is drawn with: each column filled, the barcode a valid EAN-13.
LinhaImpressao registroDeAmostra()
{
    LinhaImpressao l;
    l.REF = QStringLiteral("12345");
    l.MOD = QStringLiteral("CAMISETA");
    l.COR = QStringLiteral("AZUL");
    l.COD_BARRAS = QStringLiteral("7891234567895");
    l.MATERIAL = QStringLiteral("ALGODÃO");
    l.TAM = QStringLiteral("M");
    l.DESCRICAO = QStringLiteral("Camiseta básica");
    l.ESTAMPA = QStringLiteral("LISA");
    l.SKU = QStringLiteral("12345-AZUL-M");
    l.PRECO = QStringLiteral("59,90");
    return l;
}

// The combo box rows are added in this order, and the add button maps the combo's current index
// back through this vector, so the two must stay in step.
const QVector<TipoElemento> kNovos = {TipoElemento::TextoDados,   TipoElemento::TextoFixo,
                                      TipoElemento::CodigoBarras, TipoElemento::Data,
                                      TipoElemento::TextoGirado,  TipoElemento::Imagem};

// What the editor says of a copy made but not saved yet.
QString situacaoCopiaNova(const QString& arquivo)
{
    return QStringLiteral("Cópia nova, ainda não salva: será gravada em %1.")
        .arg(QDir::toNativeSeparators(arquivo));
}

} // namespace

// The Qt::Window flag makes the editor a top-level window even when it has a parent.
EditorModelos::EditorModelos(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("EditorModelos"));
    setWindowTitle(kTitulo);
    montar();
}

// Lays out three columns with stretch 2:5:3 (list, editors, preview), wires every signal, and ends
// by filling the printer list so the first draw has a resolution.
void EditorModelos::montar()
{
    m_lista = new QListWidget;
    m_lista->setObjectName(QStringLiteral("lstModelos"));
    m_edtNomeCopia = new QLineEdit;
    m_edtNomeCopia->setObjectName(QStringLiteral("edtNomeCopia"));
    m_edtNomeCopia->setPlaceholderText(QStringLiteral("Nome do novo tipo"));
    m_btnDuplicar = new QPushButton(QStringLiteral("Duplicar"));
    m_btnDuplicar->setObjectName(QStringLiteral("btnDuplicar"));
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(new QLabel(QStringLiteral("Modelos")));
    esquerda->addWidget(m_lista, 1);
    m_lblArquivosComErro = new QLabel;
    m_lblArquivosComErro->setObjectName(QStringLiteral("lblArquivosComErro"));
    m_lblArquivosComErro->setWordWrap(true);
    m_lblArquivosComErro->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_lblArquivosComErro->setStyleSheet(QStringLiteral("color: #b00000"));
    m_lblArquivosComErro->hide();
    esquerda->addWidget(m_lblArquivosComErro);
    esquerda->addWidget(new QLabel(QStringLiteral("Cópia do modelo escolhido:")));
    esquerda->addWidget(m_edtNomeCopia);
    esquerda->addWidget(m_btnDuplicar);

    m_lblSituacao = new QLabel;
    m_lblSituacao->setObjectName(QStringLiteral("lblSituacao"));
    m_lblSituacao->setWordWrap(true);
    m_edtNomeTipo = new QLineEdit;
    m_edtNomeTipo->setObjectName(QStringLiteral("edtNomeTipo"));
    m_chkEan13 = new QCheckBox(QStringLiteral("Emite um código EAN-13 para cada tamanho"));
    m_chkEan13->setObjectName(QStringLiteral("chkEan13"));
    m_spnLargura = new QDoubleSpinBox;
    m_spnLargura->setObjectName(QStringLiteral("spnLarguraMm"));
    m_spnAltura = new QDoubleSpinBox;
    m_spnAltura->setObjectName(QStringLiteral("spnAlturaMm"));
    // The range starts at zero, so a zero size can be typed; the preview's drawer refuses to draw
    // such a page.
    for (QDoubleSpinBox* s : {m_spnLargura, m_spnAltura}) {
        s->setRange(0, LimitesModelo::kPaginaMm);
        s->setDecimals(2);
        s->setSuffix(QStringLiteral(" mm"));
    }
    auto* pagina = new QHBoxLayout;
    pagina->addWidget(m_spnLargura);
    pagina->addWidget(new QLabel(QStringLiteral("×")));
    pagina->addWidget(m_spnAltura);
    auto* banda = new QHBoxLayout;
    const QStringList nomesBanda = {QStringLiteral("spnBandaX"), QStringLiteral("spnBandaY"),
                                    QStringLiteral("spnBandaLargura"), QStringLiteral("spnBandaAltura")};
    const QStringList dicasBanda = {QStringLiteral("Esquerda"), QStringLiteral("Topo"),
                                    QStringLiteral("Largura"), QStringLiteral("Altura")};
    // Index order is x, y, width, height; mostrar and lerEditores rely on the same order when they
    // copy the band in and out.
    for (int i = 0; i < 4; ++i) {
        m_spnBanda[i] = new QSpinBox;
        m_spnBanda[i]->setObjectName(nomesBanda[i]);
        m_spnBanda[i]->setToolTip(dicasBanda[i]);
        m_spnBanda[i]->setRange(0, LimitesModelo::kPixels);
        banda->addWidget(m_spnBanda[i]);
    }
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Nome do tipo:"), m_edtNomeTipo);
    campos->addRow(QString(), m_chkEan13);
    campos->addRow(QStringLiteral("Página:"), pagina);
    campos->addRow(QStringLiteral("Faixa da etiqueta (px):"), banda);

    m_tabela = new TabelaElementos;
    m_cbbNovoElemento = new QComboBox;
    m_cbbNovoElemento->setObjectName(QStringLiteral("cbbNovoElemento"));
    for (TipoElemento t : kNovos)
        m_cbbNovoElemento->addItem(TabelaElementos::nomeDoTipo(t));
    m_btnAdicionar = new QPushButton(QStringLiteral("Adicionar elemento"));
    m_btnAdicionar->setObjectName(QStringLiteral("btnAdicionarElemento"));
    m_btnRemover = new QPushButton(QStringLiteral("Remover elemento"));
    m_btnRemover->setObjectName(QStringLiteral("btnRemoverElemento"));
    auto* botoesTabela = new QHBoxLayout;
    botoesTabela->addWidget(m_cbbNovoElemento);
    botoesTabela->addWidget(m_btnAdicionar);
    botoesTabela->addWidget(m_btnRemover);
    botoesTabela->addStretch(1);

    m_lblErros = new QLabel;
    m_lblErros->setObjectName(QStringLiteral("lblErros"));
    m_lblErros->setWordWrap(true);
    m_lblErros->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_lblErros->setStyleSheet(QStringLiteral("color: #b00000"));
    m_btnSalvar = new QPushButton(QStringLiteral("Salvar"));
    m_btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    m_btnFechar = new QPushButton(QStringLiteral("Fechar"));
    m_btnFechar->setObjectName(QStringLiteral("btnFechar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(m_btnSalvar);
    botoes->addWidget(m_btnFechar);

    auto* meio = new QVBoxLayout;
    meio->addWidget(m_lblSituacao);
    meio->addLayout(campos);
    meio->addWidget(m_tabela, 1);
    meio->addLayout(botoesTabela);
    meio->addWidget(m_lblErros);
    meio->addLayout(botoes);

    m_cbbImpressora = new QComboBox;
    m_cbbImpressora->setObjectName(QStringLiteral("cbbImpressora"));
    m_cbbImpressora->setPlaceholderText(QStringLiteral("Nenhuma impressora: resolução do PDF"));
    m_visao = new VisaoEtiqueta;
    m_visao->setObjectName(QStringLiteral("visaoModelo"));
    m_visao->setMinimumSize(280, 260);
    auto* direita = new QVBoxLayout;
    direita->addWidget(new QLabel(QStringLiteral("Como imprime na impressora:")));
    direita->addWidget(m_cbbImpressora);
    direita->addWidget(m_visao, 1);

    auto* principal = new QHBoxLayout(this);
    principal->addLayout(esquerda, 2);
    principal->addLayout(meio, 5);
    principal->addLayout(direita, 3);
    resize(1320, 660);

    // Every change of row goes through escolher, which can veto it and put the previous row back.
    connect(m_lista, &QListWidget::currentRowChanged, this, &EditorModelos::escolher);
    connect(m_btnDuplicar, &QPushButton::clicked, this, &EditorModelos::btnDuplicarClick);
    connect(m_btnSalvar, &QPushButton::clicked, this, &EditorModelos::btnSalvarClick);
    // Goes through close() rather than hiding, so closeEvent still asks about unsaved changes.
    connect(m_btnFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(m_btnAdicionar, &QPushButton::clicked, this,
            [this] { m_tabela->adicionar(kNovos.value(m_cbbNovoElemento->currentIndex())); });
    connect(m_btnRemover, &QPushButton::clicked, this, [this] { m_tabela->removerSelecionado(); });
    // One handler for every editor. It does nothing while m_preenchendo is set, so mostrar filling
    // the widgets does not mark the model as changed. Otherwise it copies all editors into
    // m_modelo, marks it unsaved and checks it again.
    const auto mudou = [this] {
        if (m_preenchendo)
            return;
        lerEditores();
        m_alterado = true;
        conferir();
    };
    connect(m_tabela, &TabelaElementos::alterado, this, mudou);
    connect(m_edtNomeTipo, &QLineEdit::textChanged, this, mudou);
    connect(m_chkEan13, &QCheckBox::toggled, this, mudou);
    for (QDoubleSpinBox* s : {m_spnLargura, m_spnAltura})
        connect(s, &QDoubleSpinBox::valueChanged, this, mudou);
    for (QSpinBox* s : m_spnBanda)
        connect(s, &QSpinBox::valueChanged, this, mudou);
    // A new printer changes m_dpi, which both the drawing and the drag mapping read.
    connect(m_cbbImpressora, &QComboBox::currentIndexChanged, this, &EditorModelos::atualizarImpressora);

    // The drawer returns an empty drawing for a page that is not US Letter and has a zero width or
    // height. Otherwise it draws the layout with the type's barcode rule applied, the sample
    // record, the printer's resolution and today's date.
    m_visao->definirDesenhista([this]() -> AmostraEtiqueta::Desenho {
        const DefinicaoLayout& d = m_modelo.definicao;
        if (!d.cartaUS && (d.paginaMm.width() <= 0 || d.paginaMm.height() <= 0))
            return {};
        LayoutEtiqueta layout(definicaoDesenhada());
        return AmostraEtiqueta::desenharParaImpressora(layout, registroDeAmostra(), dpiImpressora(),
                                                       QDate::currentDate());
    });
    // The drag helper reads the layout through a getter that yields no layout for the program's
    // own models, and reads the drawing resolution from dpiDesenho.
    m_arrasto = new ArrastoElementos(
        m_visao,
        [this]() -> std::optional<DefinicaoLayout> {
            if (m_embutido)
                return std::nullopt;
            return definicaoDesenhada();
        },
        [this] { return dpiDesenho(); }, this);
    // Picking an element in the preview selects its table row; a move is handed to the table as a
    // new box.
    connect(m_arrasto, &ArrastoElementos::escolhido, m_tabela, &QTableWidget::selectRow);
    connect(m_arrasto, &ArrastoElementos::movido, m_tabela, &TabelaElementos::moverCaixa);

    // atualizarImpressora is called directly, so m_dpi is set even when setCurrentIndex changes
    // nothing, as when no printer is installed and the index stays -1.
    const QStringList impressoras = Impressoras::instaladas();
    m_cbbImpressora->addItems(impressoras);
    m_cbbImpressora->setCurrentIndex(Impressoras::indiceAtual(impressoras));
    atualizarImpressora();
}

// Works on a copy, so the barcode rule never reaches m_modelo or the file. Only the Mostrar and
// Ocultar actions change anything: each element whose name matches elementoCodigo, ignoring case,
// is shown or hidden. An m_tipo out of range gives a default-constructed TipoModelo through
// value().
DefinicaoLayout EditorModelos::definicaoDesenhada() const
{
    DefinicaoLayout d = m_modelo.definicao;
    const TipoModelo t = m_modelo.tipos.value(m_tipo);
    if (t.acaoCodigo == TiposEtiqueta::AcaoCodigo::Mostrar ||
        t.acaoCodigo == TiposEtiqueta::AcaoCodigo::Ocultar)
        for (Elemento& e : d.elementos)
            if (e.nome.compare(t.elementoCodigo, Qt::CaseInsensitive) == 0)
                e.visivel = t.acaoCodigo == TiposEtiqueta::AcaoCodigo::Mostrar;
    return d;
}

int EditorModelos::dpiImpressora() const
{
    // m_dpi is 0 when no printer name is selected; the PDF default for this definition is then
    // used.
    return m_dpi > 0 ? m_dpi : DestinoImpressao::dpiPadraoPdf(m_modelo.definicao);
}

int EditorModelos::dpiDesenho() const
{
    return AmostraEtiqueta::dpiQueCabe(m_modelo.definicao, dpiImpressora());
}

// An empty current text, with only the placeholder shown, gives 0, which dpiImpressora treats as
// "use the PDF resolution".
void EditorModelos::atualizarImpressora()
{
    const QString nome = m_cbbImpressora->currentText();
    m_dpi = nome.isEmpty() ? 0 : ResolucaoImpressora::dpi(nome);
    m_visao->agendar();
}

void EditorModelos::carregar(const QString& arquivoEscolhido, int tipoEscolhido)
{
    // Cleared because the list is read from the folder right now.
    m_listaVelha = false;
    // The shop's models as the program lists them; a file that cannot be read is named with its messages.
    // The same base as the type lists': a shop file the window leaves out is left out here too.
    m_loja = CatalogoModelos::baseDaLoja();
    // The base holds only the program's models, so the first embutidos entries are the program's.
    // The error count taken before the folder is read lets mid keep only the folder's messages.
    // For example, with 1 message from the base and 2 from the folder, mid(1) keeps the 2.
    const int embutidos = int(m_loja.modelos().size());
    const qsizetype errosEmbutidos = m_loja.erros().size();
    m_loja.carregarPasta(CatalogoModelos::pastaDaLoja());
    const QStringList deixados = m_loja.erros().mid(errosEmbutidos);
    m_lblArquivosComErro->setText(QStringLiteral("Deixados de fora da lista:\n") + deixados.join(u'\n'));
    m_lblArquivosComErro->setVisible(!deixados.isEmpty());

    // One Item per type, each holding a full copy of its model: a model file with three types
    // gives three rows sharing one file.
    m_itens.clear();
    for (int i = 0; i < m_loja.modelos().size(); ++i) {
        const ConjuntoModelos::Entrada& e = m_loja.modelos()[i];
        for (int t = 0; t < e.modelo.tipos.size(); ++t)
            m_itens.append({e.modelo, e.arquivo, i < embutidos, t, false});
    }
    // The program's in the order of the type list, then the shop's by name.
    std::stable_sort(m_itens.begin(), m_itens.end(), [](const Item& a, const Item& b) {
        if (a.embutido != b.embutido)
            return a.embutido;
        if (a.embutido)
            return a.modelo.tipos[a.tipo].ordem < b.modelo.tipos[b.tipo].ordem;
        return a.modelo.tipos[a.tipo].nome.localeAwareCompare(b.modelo.tipos[b.tipo].nome) < 0;
    });

    // Set before clear() and the additions, so any currentRowChanged they emit is ignored by
    // escolher.
    m_preenchendo = true;
    m_lista->clear();
    int escolhido = -1;
    for (int i = 0; i < m_itens.size(); ++i) {
        const Item& item = m_itens[i];
        const QString nome = item.modelo.tipos[item.tipo].nome.trimmed();
        auto* linha = new QListWidgetItem(item.embutido ? nome + QStringLiteral(" (do programa)") : nome);
        if (item.embutido) {
            linha->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
            linha->setToolTip(
                QStringLiteral("Modelo do programa: somente leitura. Use \"Duplicar\" para editar "
                               "uma cópia."));
        } else {
            linha->setToolTip(QDir::toNativeSeparators(item.arquivo));
        }
        m_lista->addItem(linha);
        // That file's type, or its first when the type is gone.
        if (!arquivoEscolhido.isEmpty() && item.arquivo == arquivoEscolhido &&
            (escolhido < 0 || item.tipo == tipoEscolhido))
            escolhido = i;
    }
    // Falls back to the first row; an empty list keeps -1 and nothing is shown.
    if (escolhido < 0 && !m_itens.isEmpty())
        escolhido = 0;
    // Wide enough for every name, up to a third of a common screen.
    const int largura = m_lista->sizeHintForColumn(0) + 2 * m_lista->frameWidth() +
                        m_lista->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    // The width is capped at 420 px.
    m_lista->setMinimumWidth(std::min(largura, 420));
    // With m_atual at -1, escolher treats the chosen row as new. With m_alterado false, it shows
    // that row without asking.
    m_atual = -1;
    m_alterado = false;
    m_preenchendo = false;
    m_lista->setCurrentRow(escolhido);
}

void EditorModelos::pastaMudou()
{
    // While edits are unsaved the reload is only marked, and escolher performs it on the next
    // change of row once the edits are discarded. Otherwise the list is reloaded on the shown file
    // and type. The file name is passed as a copy because showing a row overwrites m_arquivo.
    if (m_alterado)
        m_listaVelha = true;
    else
        carregar(QString(m_arquivo), m_tipo);
}

void EditorModelos::escolher(int linha)
{
    // Ignores changes made by the code itself and repeated signals for the row already shown.
    if (m_preenchendo || linha == m_atual)
        return;
    // On refusal the old row is put back under m_preenchendo, so that move does not re-enter here.
    if (!podeSair()) {
        m_preenchendo = true;
        m_lista->setCurrentRow(m_atual);
        m_preenchendo = false;
        return;
    }
    // The Item is copied because carregar clears m_itens; carregar then selects the row again and
    // comes back here through setCurrentRow.
    if (m_listaVelha && linha >= 0 && linha < m_itens.size()) {
        // Changes discarded: the list as the folder is now, with the model chosen.
        const Item escolhido = m_itens[linha];
        carregar(escolhido.arquivo, escolhido.tipo);
        return;
    }
    // A copy left unsaved goes from the list.
    if (m_atual >= 0 && m_itens[m_atual].novo) {
        m_preenchendo = true;
        delete m_lista->takeItem(m_atual);
        m_itens.remove(m_atual);
        if (linha > m_atual)
            --linha;
        m_lista->setCurrentRow(linha);
        m_preenchendo = false;
    }
    m_atual = linha;
    // A row of -1 (empty list) leaves the editors as they were.
    if (linha >= 0 && linha < m_itens.size())
        mostrar(m_itens[linha]);
}

// Loads an Item into the editor state and the widgets. m_alterado starts as item.novo, so a fresh
// copy counts as unsaved and podeSair asks before it is left.
void EditorModelos::mostrar(const Item& item)
{
    m_modelo = item.modelo;
    m_arquivo = item.arquivo;
    m_embutido = item.embutido;
    m_tipo = item.tipo;
    m_alterado = item.novo;

    m_preenchendo = true;
    const DefinicaoLayout& d = m_modelo.definicao;
    const TipoModelo& t = m_modelo.tipos[m_tipo];
    m_edtNomeTipo->setText(t.nome);
    m_chkEan13->setChecked(t.codigoBarras);
    // A US Letter page has no stored size in mm, so its fixed size is shown and both size boxes
    // are disabled below. lerEditores never writes a size back for such a page.
    m_spnLargura->setValue(d.cartaUS ? 215.9 : d.paginaMm.width());
    m_spnAltura->setValue(d.cartaUS ? 279.4 : d.paginaMm.height());
    const int banda[4] = {d.banda.x(), d.banda.y(), d.banda.width(), d.banda.height()};
    for (int i = 0; i < 4; ++i)
        m_spnBanda[i]->setValue(banda[i]);
    // The table is given the elements together with the read-only flag for the program's models.
    m_tabela->definir(d.elementos, m_embutido);
    m_preenchendo = false;

    const bool editavel = !m_embutido;
    for (QWidget* w : std::initializer_list<QWidget*>{m_edtNomeTipo, m_chkEan13, m_spnBanda[0], m_spnBanda[1],
                                                      m_spnBanda[2], m_spnBanda[3], m_cbbNovoElemento,
                                                      m_btnAdicionar, m_btnRemover})
        w->setEnabled(editavel);
    m_spnLargura->setEnabled(editavel && !d.cartaUS);
    m_spnAltura->setEnabled(editavel && !d.cartaUS);
    // The program's models hide Salvar, and btnSalvarClick also refuses them.
    m_btnSalvar->setVisible(editavel);
    if (m_embutido)
        m_lblSituacao->setText(
            QStringLiteral("Modelo do programa (%1): somente leitura. Para mudá-lo, faça uma "
                           "cópia com \"Duplicar\".")
                .arg(d.classe));
    else if (item.novo)
        m_lblSituacao->setText(situacaoCopiaNova(m_arquivo));
    else
        m_lblSituacao->setText(QStringLiteral("Modelo da loja: %1").arg(QDir::toNativeSeparators(m_arquivo)));
    // Runs outside m_preenchendo, so the new model's messages and preview are refreshed.
    conferir();
}

// Writes only to m_modelo. The Item in m_itens keeps the model as it was read, which is what
// Duplicar copies and what podeSobrescrever and podeRenomear compare against.
void EditorModelos::lerEditores()
{
    if (m_embutido)
        return;
    DefinicaoLayout& d = m_modelo.definicao;
    if (!d.cartaUS)
        d.paginaMm = QSizeF(m_spnLargura->value(), m_spnAltura->value());
    d.banda =
        QRect(m_spnBanda[0]->value(), m_spnBanda[1]->value(), m_spnBanda[2]->value(), m_spnBanda[3]->value());
    d.elementos = m_tabela->elementos();
    TipoModelo& t = m_modelo.tipos[m_tipo];
    t.nome = m_edtNomeTipo->text();
    t.codigoBarras = m_chkEan13->isChecked();
}

// Every loaded model but the one of the current file, given to EdicaoModelo::conferir as the
// models the edited one is checked against, so it is not compared with itself.
ConjuntoModelos EditorModelos::outros() const
{
    ConjuntoModelos c;
    for (const ConjuntoModelos::Entrada& e : m_loja.modelos())
        if (e.arquivo != m_arquivo)
            c.adicionar({e.modelo, {}, {}}, e.arquivo);
    return c;
}

void EditorModelos::conferir()
{
    // The program's models are never checked, so they always show no messages.
    m_erros = m_embutido ? QStringList() : EdicaoModelo::conferir(m_modelo, m_arquivo, outros());
    m_lblErros->setText(m_erros.join(u'\n'));
    // At kElementos elements the add button is disabled and its tooltip gives the limit.
    const bool cheio = m_modelo.definicao.elementos.size() >= LimitesModelo::kElementos;
    m_btnAdicionar->setEnabled(!m_embutido && !cheio);
    m_btnAdicionar->setToolTip(
        cheio ? QStringLiteral("Um modelo tem no máximo %1 elementos.").arg(LimitesModelo::kElementos)
              : QString());
    m_visao->agendar();
}

// Expects an already trimmed name. It compares with the program's types through procurar and,
// case-sensitively, with every trimmed shop type name as of the last read of the folder.
bool EditorModelos::nomeDeTipoUsado(const QString& nome) const
{
    if (TiposEtiqueta::procurar(nome))
        return true;
    for (const ConjuntoModelos::Entrada& e : m_loja.modelos())
        for (const TipoModelo& t : e.modelo.tipos)
            if (t.nome.trimmed() == nome)
                return true;
    return false;
}

// A class is free when no file named after it plus ".json" is in the shop's folder and no loaded
// model uses it, ignoring case. Tries classe, then classe_2, classe_3 and so on: with X and X_2
// taken, X_3 is returned.
QString EditorModelos::arquivoLivre(const QString& classe) const
{
    const QDir pasta(CatalogoModelos::pastaDaLoja());
    const auto usado = [this, &pasta](const QString& c) {
        if (QFileInfo::exists(pasta.filePath(c + QStringLiteral(".json"))))
            return true;
        for (const ConjuntoModelos::Entrada& e : m_loja.modelos())
            if (e.modelo.definicao.classe.compare(c, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    QString livre = classe;
    for (int n = 2; usado(livre); ++n)
        livre = classe + QStringLiteral("_%1").arg(n);
    return livre;
}

void EditorModelos::aviso(const QString& texto, int tipo) const
{
    // A single OK button; tipo is passed through to the dialog unchanged.
    Dialogos::exibir({kTitulo, texto, {QStringLiteral("OK")}, tipo});
}

void EditorModelos::btnDuplicarClick()
{
    // The name checks come before podeSair, so a missing or repeated name never discards the shown
    // edits.
    const QString nome = m_edtNomeCopia->text().trimmed();
    if (nome.isEmpty()) {
        aviso(QStringLiteral("Digite o nome do novo tipo de etiqueta para a cópia."));
        m_edtNomeCopia->setFocus();
        return;
    }
    if (nomeDeTipoUsado(nome)) {
        aviso(QStringLiteral("Já existe um tipo de etiqueta chamado \"%1\". Escolha outro nome.").arg(nome));
        m_edtNomeCopia->setFocus();
        return;
    }
    if (m_atual < 0 || !podeSair())
        return;
    // The model as it was read: changes just discarded are not copied.
    const Item& origem = m_itens[m_atual];
    Item copia;
    // The copy is made from the Item as read, of the type its row stands for; its class is made
    // free and its file placed in the shop's folder.
    copia.modelo = EdicaoModelo::copia(origem.modelo, origem.tipo, nome);
    copia.modelo.definicao.classe = arquivoLivre(copia.modelo.definicao.classe);
    copia.arquivo = QDir(CatalogoModelos::pastaDaLoja())
                        .filePath(copia.modelo.definicao.classe + QStringLiteral(".json"));
    copia.novo = true;
    m_alterado = false; // already asked
    // The row is added while muted, so escolher does not act; mostrar is called directly at the
    // end, which also marks the copy unsaved.
    m_preenchendo = true;
    // The old copy is removed before the new one is appended, so m_atual, set from the new size,
    // points at the new row.
    if (origem.novo) { // a copy of an unsaved copy replaces it
        delete m_lista->takeItem(m_atual);
        m_itens.remove(m_atual);
    }
    m_itens.append(copia);
    m_lista->addItem(nome + QStringLiteral(" (cópia não salva)"));
    m_atual = int(m_itens.size()) - 1;
    m_lista->setCurrentRow(m_atual);
    m_preenchendo = false;
    m_edtNomeCopia->clear();
    mostrar(copia);
}

void EditorModelos::btnSalvarClick()
{
    // Refuses the program's models and the state in which no row is shown.
    if (m_embutido || m_atual < 0)
        return;
    lerEditores();
    // Only ever a file of the shop's folder, named after a class made of letters, digits and "_".
    const QString pasta = CatalogoModelos::pastaDaLoja();
    // Compares the file's parent folder with the shop's folder, both made absolute; a file
    // anywhere else is never written.
    if (QFileInfo(m_arquivo).absolutePath() != QFileInfo(pasta).absoluteFilePath()) {
        aviso(QStringLiteral("O modelo não foi salvo: %1 não fica na pasta dos modelos da loja (%2).")
                  .arg(QDir::toNativeSeparators(m_arquivo), QDir::toNativeSeparators(pasta)),
              2);
        return;
    }
    // The folder as it is now, not as the list was read: another copy of the program, or a hand, may have
    // saved or removed a model since. The checks below see it.
    m_loja = CatalogoModelos::baseDaLoja();
    m_loja.carregarPasta(pasta);
    // Applies only to unsaved copies; a saved model's existing file is handled by
    // podeSobrescrever.
    if (m_itens[m_atual].novo && QFileInfo::exists(m_arquivo)) {
        // A file of this name came after the copy was made: the copy takes the next free name.
        m_modelo.definicao.classe = arquivoLivre(m_modelo.definicao.classe);
        m_arquivo = QDir(pasta).filePath(m_modelo.definicao.classe + QStringLiteral(".json"));
        m_lblSituacao->setText(situacaoCopiaNova(m_arquivo));
    }
    // Checks again against the refreshed folder, since a model saved elsewhere since the last read
    // may now clash.
    conferir();
    if (!m_erros.isEmpty()) {
        aviso(QStringLiteral("O modelo não foi salvo. Corrija:\n%1").arg(m_erros.join(u'\n')), 2);
        return;
    }
    // Both questions come after the checks, so the user is asked only about a model that could be
    // saved.
    if (!podeSobrescrever() || !podeRenomear())
        return;
    QString erro;
    if (!QDir().mkpath(pasta)) {
        aviso(QStringLiteral("Não foi possível criar a pasta dos modelos da loja (%1).")
                  .arg(QDir::toNativeSeparators(pasta)),
              2);
        return;
    }
    if (!EscritorModelo::gravar(m_modelo, m_arquivo, &erro)) {
        aviso(erro, 2);
        return;
    }
    // Cleared before reloading so showing the saved row does not ask to discard. The file name is
    // copied because showing a row overwrites m_arquivo.
    m_alterado = false;
    const QString arquivo = m_arquivo;
    carregar(arquivo, m_tipo);
    emit modelosAlterados();
}

// A new copy always passes, because a clashing file was already given a free name. A saved model
// passes without asking when the folder as just read holds this file with a model equal to the one
// first read. A file that now fails to read is not in the list, so it is reported as changed.
bool EditorModelos::podeSobrescrever() const
{
    const Item& lido = m_itens[m_atual];
    if (lido.novo)
        return true;
    for (const ConjuntoModelos::Entrada& e : m_loja.modelos())
        if (e.arquivo == m_arquivo && e.modelo == lido.modelo)
            return true;
    const bool existe = QFileInfo::exists(m_arquivo);
    const QString texto =
        existe ? QStringLiteral("O arquivo deste modelo foi alterado fora do editor depois que foi aberto aqui "
                                "(por outra cópia do Rotulim ou à mão):\n%1\r\n\r\nSalvar agora troca essas "
                                "alterações pelas deste editor. Deseja salvar assim mesmo?")
               : QStringLiteral("O arquivo deste modelo foi removido fora do editor depois que foi aberto aqui "
                                "(por outra cópia do Rotulim ou à mão):\n%1\r\n\r\nDeseja gravá-lo de novo "
                                "com o que está neste editor?");
    // Only the first button allows saving; -1 (no dialog) counts as cancel.
    return Dialogos::exibir({kTitulo,
                             texto.arg(QDir::toNativeSeparators(m_arquivo)),
                             {existe ? QStringLiteral("Salvar por cima") : QStringLiteral("Salvar"),
                              QStringLiteral("Cancelar")},
                             3}) == 0;
}

// No question for a new copy, with no counting function set, or when the trimmed type name is
// unchanged. Otherwise it asks only if at least one record uses the old name.
bool EditorModelos::podeRenomear() const
{
    const Item& salvo = m_itens[m_atual];
    if (salvo.novo || !m_contarRegistros)
        return true;
    const QString antigo = salvo.modelo.tipos.value(salvo.tipo).nome.trimmed();
    const QString novo = m_modelo.tipos.value(m_tipo).nome.trimmed();
    if (antigo == novo)
        return true;
    const int registros = m_contarRegistros(antigo);
    if (registros <= 0)
        return true;
    // Picks the singular wording for one record, for example "1 registro usa"; the count is placed
    // in the plural wording for 3 records.
    const QString quantos = registros == 1 ? QStringLiteral("1 registro usa")
                                           : QStringLiteral("%1 registros usam").arg(registros);
    return Dialogos::exibir(
               {kTitulo,
                QStringLiteral(
                    "%1 o tipo \"%2\". Com o novo nome \"%3\", esses registros ficarão sem modelo "
                    "de etiqueta e nada será impresso para eles até que recebam outro tipo.\r\n\r\n"
                    "Para manter os dois tipos, use \"Duplicar\". Deseja renomear assim mesmo?")
                    .arg(quantos, antigo, novo),
                {QStringLiteral("Renomear"), QStringLiteral("Cancelar")},
                3}) == 0;
}

// Only button 0 discards; any other answer, -1 included, keeps editing. Clearing m_alterado stops
// the next call from asking again. The discarded edits stay in m_modelo until another row is
// shown.
bool EditorModelos::podeSair()
{
    if (!m_alterado)
        return true;
    const QString nome = m_modelo.tipos.value(m_tipo).nome.trimmed();
    const int resposta = Dialogos::exibir(
        {kTitulo,
         QStringLiteral("As alterações do modelo \"%1\" não foram salvas. Deseja descartá-las?").arg(nome),
         {QStringLiteral("Descartar"), QStringLiteral("Continuar editando")},
         3});
    if (resposta != 0)
        return false;
    m_alterado = false;
    return true;
}

// A refused close is ignored and the window stays open with its edits.
void EditorModelos::closeEvent(QCloseEvent* evento)
{
    if (!podeSair()) {
        evento->ignore();
        return;
    }
    // What was discarded is not shown again: the next opening reads the models anew.
    evento->accept();
}
