/*
 * Shows a model's elements as editable rows and reads them back. definir and adicionar fill rows
 * through acrescentarLinha, which keeps a copy of each element in m_originais at the row's index.
 * elementos starts each row from that copy and overwrites only the shown fields. Alignment and
 * symbology are combo boxes set as cell widgets; the other cells are items holding EditRole
 * values. m_preenchendo mutes alterado while the code itself writes cells, so the signal reports
 * only user edits, additions, removals and moves.
 */
#include "app/TabelaElementos.h"

#include "layouts/modelos/LimitesModelo.h"
#include "layouts/modelos/NomesModelo.h"

#include <QComboBox>
#include <QHeaderView>
#include <QSet>
#include <QSpinBox>
#include <QStyledItemDelegate>

namespace {

// The words the alignment combo offers. elementos() changes an alignment only when the chosen text
// equals a name in NomesModelo::alinhamentos(); otherwise the original stays.
const QStringList kAlinhamentos = {QStringLiteral("esquerda"), QStringLiteral("direita"),
                                   QStringLiteral("centro"), QStringLiteral("justificado")};

// Pictures have no font: their family, size, bold and alignment cells stay empty and read-only.
bool temFonte(TipoElemento t)
{
    return t != TipoElemento::Imagem;
}

// The field a row's "Origem" edits; none for dates and pictures.
bool temOrigem(TipoElemento t)
{
    return t != TipoElemento::Data && t != TipoElemento::Imagem;
}

// The numbers of a row are typed within the model file's bounds.
class DelegadoLimites : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& opcao,
                          const QModelIndex& indice) const override
    {
        using namespace LimitesModelo;
        // Columns not listed get the default editor; the listed ones get a frameless spin box.
        // Positions may be 0, while sizes and font size start at 1; a width cell, for example,
        // accepts 1 up to kPixels.
        int minimo = 0;
        int maximo = 0;
        switch (indice.column()) {
        case TabelaElementos::ColX:
        case TabelaElementos::ColY:
            maximo = kPixels;
            break;
        case TabelaElementos::ColLargura:
        case TabelaElementos::ColAltura:
            minimo = 1;
            maximo = kPixels;
            break;
        case TabelaElementos::ColPx:
            minimo = 1;
            maximo = kFontePx;
            break;
        default:
            return QStyledItemDelegate::createEditor(pai, opcao, indice);
        }
        auto* caixa = new QSpinBox(pai);
        caixa->setFrame(false);
        caixa->setRange(minimo, maximo);
        return caixa;
    }
};

// The value is stored as EditRole, so numbers stay numbers for toInt in elementos(). Non-editable
// cells lose only the editable flag and can still be selected.
QTableWidgetItem* celula(const QVariant& valor, bool editavel)
{
    auto* i = new QTableWidgetItem;
    i->setData(Qt::EditRole, valor);
    if (!editavel)
        i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    return i;
}

} // namespace

TabelaElementos::TabelaElementos(QWidget* parent) : QTableWidget(parent)
{
    setObjectName(QStringLiteral("tabelaElementos"));
    // ColSimbologia is the last enum value, 11, so the table gets 12 columns, one per header
    // label.
    setColumnCount(ColSimbologia + 1);
    setHorizontalHeaderLabels({QStringLiteral("Nome"), QStringLiteral("Tipo"), QStringLiteral("Esquerda"),
                               QStringLiteral("Topo"), QStringLiteral("Largura"), QStringLiteral("Altura"),
                               QStringLiteral("Fonte"), QStringLiteral("Tamanho"), QStringLiteral("Negrito"),
                               QStringLiteral("Alinhamento"), QStringLiteral("Origem"),
                               QStringLiteral("Simbologia")});
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setVisible(false);
    setItemDelegate(new DelegadoLimites(this));
    // Any item change, the bold check box included, emits alterado unless the code itself is
    // filling cells.
    connect(this, &QTableWidget::itemChanged, this, [this] {
        if (!m_preenchendo)
            emit alterado();
    });
}

QString TabelaElementos::nomeDoTipo(TipoElemento tipo)
{
    switch (tipo) {
    case TipoElemento::TextoDados:
        return QStringLiteral("Texto do registro");
    case TipoElemento::TextoFixo:
        return QStringLiteral("Texto fixo");
    case TipoElemento::CodigoBarras:
        return QStringLiteral("Código de barras");
    case TipoElemento::Imagem:
        return QStringLiteral("Imagem");
    case TipoElemento::Data:
        return QStringLiteral("Data");
    case TipoElemento::TextoGirado:
        return QStringLiteral("Texto girado");
    }
    return {};
}

void TabelaElementos::definir(const QVector<Elemento>& elementos, bool somenteLeitura)
{
    // Rows and m_originais are cleared together to keep one original per row. The flag stays set
    // for the whole refill, so no alterado is emitted.
    m_preenchendo = true;
    m_somenteLeitura = somenteLeitura;
    setRowCount(0);
    m_originais.clear();
    for (const Elemento& e : elementos)
        acrescentarLinha(e);
    resizeColumnsToContents();
    m_preenchendo = false;
}

void TabelaElementos::acrescentarLinha(const Elemento& e)
{
    // The previous flag is saved and restored. A call from definir leaves it set until definir
    // ends, while a call from adicionar restores false.
    const bool preenchendo = m_preenchendo;
    m_preenchendo = true;
    const int l = rowCount();
    insertRow(l);
    m_originais.append(e);
    const bool editavel = !m_somenteLeitura;
    setItem(l, ColNome, celula(e.nome, editavel));
    setItem(l, ColTipo, celula(nomeDoTipo(e.tipo), false));
    setItem(l, ColX, celula(e.caixa.x(), editavel));
    setItem(l, ColY, celula(e.caixa.y(), editavel));
    setItem(l, ColLargura, celula(e.caixa.width(), editavel));
    setItem(l, ColAltura, celula(e.caixa.height(), editavel));
    const bool fonte = temFonte(e.tipo);
    // Non-font kinds get empty read-only cells in the font columns, and elementos() reads those
    // columns only after checking temFonte.
    setItem(l, ColFamilia, celula(fonte ? e.fonte.familia : QString(), editavel && fonte));
    setItem(l, ColPx, fonte ? celula(e.fonte.px, editavel) : celula(QString(), false));
    // Bold is a check state on an otherwise non-editable item; only editable rows get the
    // user-checkable flag.
    auto* negrito = celula(QString(), false);
    if (fonte) {
        negrito->setFlags(editavel ? (negrito->flags() | Qt::ItemIsUserCheckable)
                                   : (negrito->flags() & ~Qt::ItemIsUserCheckable));
        negrito->setCheckState(e.fonte.negrito ? Qt::Checked : Qt::Unchecked);
    }
    setItem(l, ColNegrito, negrito);
    if (fonte) {
        // The combo is created without a parent; setCellWidget hands it to the table.
        auto* alinhamento = new QComboBox;
        alinhamento->addItems(kAlinhamentos);
        alinhamento->setCurrentText(NomesModelo::palavra(NomesModelo::alinhamentos(), e.alinhamento));
        alinhamento->setEnabled(editavel);
        connect(alinhamento, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_preenchendo)
                emit alterado();
        });
        setCellWidget(l, ColAlinhamento, alinhamento);
    } else {
        setItem(l, ColAlinhamento, celula(QString(), false));
    }
    // Turned texts keep their template in modeloTexto, and other kinds keep their source in
    // conteudo; both share the Origem column.
    const QString origem = e.tipo == TipoElemento::TextoGirado ? e.modeloTexto : e.conteudo;
    setItem(l, ColOrigem, temOrigem(e.tipo) ? celula(origem, editavel) : celula(QString(), false));
    if (e.tipo == TipoElemento::CodigoBarras) {
        auto* simbologia = new QComboBox;
        // Symbology names are listed in NomesModelo's order; setCurrentText then selects the
        // element's own by its word.
        for (const auto& [nome, s] : NomesModelo::simbologias())
            simbologia->addItem(nome);
        simbologia->setCurrentText(NomesModelo::palavra(NomesModelo::simbologias(), e.simbologia));
        simbologia->setEnabled(editavel);
        connect(simbologia, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_preenchendo)
                emit alterado();
        });
        setCellWidget(l, ColSimbologia, simbologia);
    } else {
        setItem(l, ColSimbologia, celula(QString(), false));
    }
    m_preenchendo = preenchendo;
}

QComboBox* TabelaElementos::combo(int linha, int coluna) const
{
    return qobject_cast<QComboBox*>(cellWidget(linha, coluna));
}

QVector<Elemento> TabelaElementos::elementos() const
{
    QVector<Elemento> lista;
    // value(l) yields a default Elemento for a row past the end of m_originais.
    for (int l = 0; l < rowCount(); ++l) {
        Elemento e = m_originais.value(l);
        const auto valor = [this, l](int coluna) { return item(l, coluna)->data(Qt::EditRole); };
        e.nome = valor(ColNome).toString();
        e.caixa = QRect(valor(ColX).toInt(), valor(ColY).toInt(), valor(ColLargura).toInt(),
                        valor(ColAltura).toInt());
        if (temFonte(e.tipo)) {
            e.fonte.familia = valor(ColFamilia).toString();
            e.fonte.px = valor(ColPx).toInt();
            e.fonte.negrito = item(l, ColNegrito)->checkState() == Qt::Checked;
            if (const QComboBox* c = combo(l, ColAlinhamento))
                for (const auto& [nome, a] : NomesModelo::alinhamentos())
                    if (nome == c->currentText())
                        e.alinhamento = a;
        }
        if (e.tipo == TipoElemento::TextoGirado)
            e.modeloTexto = valor(ColOrigem).toString();
        else if (temOrigem(e.tipo))
            e.conteudo = valor(ColOrigem).toString();
        // Only barcode rows have this combo, so other kinds keep their original symbology.
        if (const QComboBox* c = combo(l, ColSimbologia))
            for (const auto& [nome, s] : NomesModelo::simbologias())
                if (nome == c->currentText())
                    e.simbologia = s;
        lista.append(e);
    }
    return lista;
}

void TabelaElementos::adicionar(TipoElemento tipo)
{
    // At the model file's element limit the call does nothing, silently.
    if (rowCount() >= LimitesModelo::kElementos)
        return;
    // Names are compared in upper case, so "Elemento1" also blocks "elemento1". With elemento1 and
    // elemento3 taken, n stops at 2.
    QSet<QString> nomes;
    for (const Elemento& e : elementos())
        nomes.insert(e.nome.toUpper());
    Elemento e;
    e.tipo = tipo;
    int n = 1;
    while (nomes.contains(QStringLiteral("ELEMENTO%1").arg(n)))
        ++n;
    e.nome = QStringLiteral("elemento%1").arg(n);
    // The default box is 60 by 15 at the corner. The cases below change it per kind; a turned
    // text, for example, becomes 15 by 60.
    e.caixa = QRect(0, 0, 60, 15);
    switch (tipo) {
    case TipoElemento::TextoDados:
        e.conteudo = QStringLiteral("REF");
        break;
    case TipoElemento::TextoFixo:
        e.conteudo = QStringLiteral("Texto");
        break;
    case TipoElemento::TextoGirado:
        e.caixa = QRect(0, 0, 15, 60);
        e.modeloTexto = QStringLiteral("{REF}");
        break;
    case TipoElemento::CodigoBarras:
        e.conteudo = QStringLiteral("COD_BARRAS");
        e.simbologia = Simbologia::Ean13;
        e.alinhamento = Alinhamento::Centro;
        e.fonte.px = 11;
        e.caixa = QRect(0, 0, 139, 54);
        break;
    case TipoElemento::Imagem:
        e.caixa = QRect(0, 0, 40, 40);
        break;
    case TipoElemento::Data:
        break;
    }
    // acrescentarLinha mutes its own itemChanged, so the single alterado below reports the
    // addition.
    acrescentarLinha(e);
    selectRow(rowCount() - 1);
    emit alterado();
}

bool TabelaElementos::removerSelecionado()
{
    // currentRow is -1 when there is no current row. The row and its original are removed together
    // to keep the indexes aligned.
    const int l = currentRow();
    if (l < 0 || l >= rowCount())
        return false;
    removeRow(l);
    m_originais.remove(l);
    emit alterado();
    return true;
}

void TabelaElementos::moverCaixa(int linha, const QPoint& canto)
{
    // Moves are ignored in a read-only table and for rows out of range.
    if (m_somenteLeitura || linha < 0 || linha >= rowCount())
        return;
    QTableWidgetItem* x = item(linha, ColX);
    QTableWidgetItem* y = item(linha, ColY);
    // An unchanged corner emits nothing, so dropping a box on its own spot sends no alterado.
    if (x->data(Qt::EditRole).toInt() == canto.x() && y->data(Qt::EditRole).toInt() == canto.y())
        return;
    // Both cells are written while muted, giving one alterado per move instead of one per cell.
    m_preenchendo = true;
    x->setData(Qt::EditRole, canto.x());
    y->setData(Qt::EditRole, canto.y());
    m_preenchendo = false;
    emit alterado();
}
