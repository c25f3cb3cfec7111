/*
 * A table model over the ETQ search results: a query opens a cursor, the first 200 rows are read
 * at once and more as the view asks through canFetchMore()/fetchMore(). Rows are held as vectors
 * of values, with blob columns left empty and read one row at a time by imagem(). Editing is a
 * small state machine (Navegando, Inserindo, Alterando) around a single row in edit: setData()
 * records which columns got a value, gravar() writes only those by INSERT or UPDATE by ID, and
 * cancelar() restores or removes the row. Searching, inserting, changing and deleting each require
 * the state to be Navegando.
 */
#include "data/ModeloEtiquetas.h"

#include "data/Aparar.h"
#include "data/FbConnection.h"
#include "data/FbError.h"

namespace {

QString identificador(const QString& nome)
{
    // Doubles any embedded quote and wraps the name in quotes, so a column name is used as it
    // stands: A"B becomes "A""B".
    return QLatin1Char('"') + QString(nome).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

} // namespace

ModeloEtiquetas::ModeloEtiquetas(FbConnection& conexao, QObject* parent)
    : QAbstractTableModel(parent), m_conexao(conexao)
{
}

ModeloEtiquetas::~ModeloEtiquetas() = default;

QString ModeloEtiquetas::padraoBusca(const QString& texto)
{
    // Example: "  abc " becomes "%ABC%", matching any value that contains ABC.
    return QLatin1Char('%') + Aparar(texto).toUpper() + QLatin1Char('%');
}

void ModeloEtiquetas::abrirVazio()
{
    // 1=2 is never true, so the query returns no rows but still yields the column names for the
    // header.
    abrir(QStringLiteral("SELECT * FROM ETQ WHERE 1=2"), {});
}

void ModeloEtiquetas::esvaziar()
{
    beginResetModel();
    // The column names stay, so the view keeps its header over the empty list.
    m_cursor.reset();
    m_linhas.clear();
    m_estado = Estado::Navegando;
    m_linhaEdicao = -1;
    m_imagemEditada.reset();
    endResetModel();
}

void ModeloEtiquetas::pesquisar(const QString& campo, const QString& texto)
{
    QString sql = QStringLiteral("SELECT * FROM ETQ");
    QVariantList parametros;
    if (!texto.isEmpty()) {
        // The pattern is declared wide: a text longer than the column simply finds nothing.
        if (campo == QStringLiteral("Referência")) {
            sql += QStringLiteral(" WHERE REF LIKE CAST(? AS VARCHAR(8191))");
            parametros << padraoBusca(texto);
        } else if (campo == QStringLiteral("Cor")) {
            sql += QStringLiteral(" WHERE UPPER(COR) LIKE CAST(? AS VARCHAR(8191))");
            parametros << padraoBusca(texto);
        }
    }
    sql += QStringLiteral(" ORDER BY MODELO");
    abrir(sql, parametros);
}

void ModeloEtiquetas::abrir(const QString& sql, const QVariantList& parametros)
{
    // An edit in course points into m_linhas by row number; reloading would leave it pointing at
    // another row.
    if (m_estado != Estado::Navegando)
        throw FbError(QStringLiteral("Conclua ou cancele a edição da etiqueta antes de pesquisar."));
    beginResetModel();
    m_cursor.reset();
    m_linhas.clear();
    m_colunas.clear();
    m_blob.clear();
    try {
        m_cursor = std::make_unique<FbResultSet>(m_conexao.query(sql, parametros));
        for (int i = 0; i < m_cursor->columnCount(); ++i) {
            m_colunas << m_cursor->columnName(i);
            m_blob << m_cursor->isBlob(i);
        }
        m_linhas = lerLote(kLinhasPorLote);
    } catch (...) {
        m_cursor.reset();
        m_linhas.clear();
        endResetModel();
        throw;
    }
    endResetModel();
}

QVector<QVector<QVariant>> ModeloEtiquetas::lerLote(int quantidade)
{
    QVector<QVector<QVariant>> novas;
    while (quantidade-- > 0 && m_cursor && m_cursor->next()) {
        QVector<QVariant> linha(m_colunas.size());
        for (int i = 0; i < m_colunas.size(); ++i)
            if (!m_blob[i])
                linha[i] = m_cursor->value(i);
        novas.append(std::move(linha));
    }
    // After the last row the result set is closed; dropping it makes canFetchMore() false.
    if (m_cursor && !m_cursor->isOpen())
        m_cursor.reset(); // all read; its transaction is over
    return novas;
}

bool ModeloEtiquetas::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_cursor && m_cursor->isOpen();
}

void ModeloEtiquetas::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    QVector<QVector<QVariant>> novas = lerLote(kLinhasPorLote);
    // An empty batch returns early, since an insert range with last before first is invalid.
    if (novas.isEmpty())
        return;
    const int antes = int(m_linhas.size());
    // Example: 200 rows held and 150 read gives rows 200 to 349.
    beginInsertRows({}, antes, antes + int(novas.size()) - 1);
    m_linhas += std::move(novas);
    endInsertRows();
}

int ModeloEtiquetas::coluna(const QString& nome) const
{
    for (int i = 0; i < m_colunas.size(); ++i)
        if (m_colunas[i].compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString ModeloEtiquetas::nomeColuna(int c) const
{
    return m_colunas.value(c);
}

QVariant ModeloEtiquetas::valor(int linha, const QString& nome) const
{
    const int c = coluna(nome);
    if (linha < 0 || linha >= m_linhas.size() || c < 0)
        return {};
    return m_linhas[linha][c];
}

int ModeloEtiquetas::inserir()
{
    if (m_estado != Estado::Navegando)
        throw FbError(QStringLiteral("Já existe uma etiqueta em edição."));
    const int linha = int(m_linhas.size());
    beginInsertRows({}, linha, linha);
    // The new row is appended at the end with every value null and its number returned to the
    // caller.
    m_linhas.append(QVector<QVariant>(m_colunas.size()));
    endInsertRows();
    m_estado = Estado::Inserindo;
    m_linhaEdicao = linha;
    m_editadas.clear();
    m_imagemEditada.reset();
    return linha;
}

void ModeloEtiquetas::alterar(int linha)
{
    if (m_estado != Estado::Navegando)
        throw FbError(QStringLiteral("Já existe uma etiqueta em edição."));
    if (linha < 0 || linha >= m_linhas.size())
        throw FbError(QStringLiteral("Nenhuma etiqueta selecionada."));
    // The copy serves cancelar() to restore the row and gravar() to find the record by its old ID.
    m_original = m_linhas[linha];
    m_estado = Estado::Alterando;
    m_linhaEdicao = linha;
    m_editadas.clear();
    m_imagemEditada.reset();
}

void ModeloEtiquetas::cancelar()
{
    if (m_estado == Estado::Inserindo) {
        beginRemoveRows({}, m_linhaEdicao, m_linhaEdicao);
        m_linhas.removeAt(m_linhaEdicao);
        endRemoveRows();
    } else if (m_estado == Estado::Alterando) {
        m_linhas[m_linhaEdicao] = m_original;
        Q_EMIT dataChanged(index(m_linhaEdicao, 0), index(m_linhaEdicao, columnCount() - 1));
    }
    m_estado = Estado::Navegando;
    m_linhaEdicao = -1;
    m_imagemEditada.reset();
}

void ModeloEtiquetas::gravar()
{
    if (m_estado == Estado::Navegando)
        throw FbError(QStringLiteral("Não há etiqueta em edição para gravar."));
    // m_linhaEdicao is valid here because the state is not Navegando.
    const QVector<QVariant>& linha = m_linhas[m_linhaEdicao];
    QStringList nomes;
    QStringList marcas;
    QVariantList valores;
    for (int i = 0; i < m_colunas.size(); ++i) {
        // Only columns given a value through setData() are written; setData() refuses blob
        // columns, so the picture is added separately below.
        if (!m_editadas.contains(i))
            continue;
        nomes << identificador(m_colunas[i]);
        marcas << QStringLiteral("?");
        valores << linha[i];
    }
    const int colImagem = coluna(QStringLiteral("IMAGEM"));
    // An outer value means the picture was chosen or removed; an inner nullopt becomes a null
    // QVariant, which writes NULL.
    if (m_imagemEditada && colImagem >= 0) {
        nomes << identificador(m_colunas[colImagem]);
        // As binary: into a column declared as text the picture would be taken for text on the way.
        marcas << QStringLiteral("CAST(? AS BLOB SUB_TYPE BINARY)");
        valores << (*m_imagemEditada ? QVariant(**m_imagemEditada) : QVariant());
    }

    if (m_estado == Estado::Inserindo) {
        // With no column given a value, the record takes every default.
        m_conexao.execute(nomes.isEmpty()
                              ? QStringLiteral("INSERT INTO ETQ DEFAULT VALUES")
                              : QStringLiteral("INSERT INTO ETQ (%1) VALUES (%2)")
                                    .arg(nomes.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))),
                          valores);
    } else if (!nomes.isEmpty()) {
        // A change with nothing edited writes nothing and still returns to browsing.
        QStringList atribuicoes;
        for (qsizetype i = 0; i < nomes.size(); ++i)
            atribuicoes << nomes[i] + QStringLiteral(" = ") + marcas[i];
        // The ID comes from the row as it was, so a record whose ID was edited is still found; it
        // goes last to match the final placeholder.
        valores << m_original[coluna(QStringLiteral("ID"))];
        const int alteradas = m_conexao.execute(
            QStringLiteral("UPDATE ETQ SET %1 WHERE ID = ?").arg(atribuicoes.join(QLatin1Char(','))),
            valores);
        // Zero rows means the record is gone; the throw leaves the edit in course so it can be
        // cancelled.
        if (alteradas == 0)
            throw FbError(
                QStringLiteral("A etiqueta não existe mais no banco de dados (excluída em outro posto?)."));
    }
    // The row keeps the values as edited; nothing is read back from the database.
    m_estado = Estado::Navegando;
    m_linhaEdicao = -1;
    m_imagemEditada.reset();
}

void ModeloEtiquetas::excluir(int linha)
{
    if (m_estado != Estado::Navegando)
        throw FbError(QStringLiteral("Conclua ou cancele a edição antes de excluir."));
    if (linha < 0 || linha >= m_linhas.size())
        throw FbError(QStringLiteral("Nenhuma etiqueta selecionada."));
    // The record is deleted first: if the statement fails, the row stays in the list.
    m_conexao.execute(QStringLiteral("DELETE FROM ETQ WHERE ID = ?"), {valor(linha, QStringLiteral("ID"))});
    beginRemoveRows({}, linha, linha);
    m_linhas.removeAt(linha);
    endRemoveRows();
}

std::optional<QByteArray> ModeloEtiquetas::imagem(int linha) const
{
    // The edited picture wins, including a removal, which is returned as nullopt.
    if (linha == m_linhaEdicao && m_imagemEditada)
        return *m_imagemEditada;
    // A row being inserted has no record in the database yet.
    if (linha < 0 || linha >= m_linhas.size() || (linha == m_linhaEdicao && m_estado == Estado::Inserindo))
        return std::nullopt;
    // As binary: a column declared as text would be transliterated and decoded on the way.
    FbResultSet rs =
        m_conexao.query(QStringLiteral("SELECT CAST(IMAGEM AS BLOB SUB_TYPE BINARY) FROM ETQ WHERE ID = ?"),
                        {valor(linha, QStringLiteral("ID"))});
    // No row (the record is gone) or a null column both give nullopt.
    if (!rs.next() || rs.isNull(0))
        return std::nullopt;
    return rs.value(0).toByteArray();
}

void ModeloEtiquetas::definirImagem(std::optional<QByteArray> bytes)
{
    if (m_estado == Estado::Navegando)
        throw FbError(QStringLiteral("Não há etiqueta em edição."));
    m_imagemEditada = std::move(bytes);
}

int ModeloEtiquetas::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_linhas.size());
}

int ModeloEtiquetas::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_colunas.size());
}

QVariant ModeloEtiquetas::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_linhas[index.row()][index.column()];
}

bool ModeloEtiquetas::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the row in edit accepts values, and never in a blob column.
    if (!index.isValid() || role != Qt::EditRole || index.row() != m_linhaEdicao || m_blob[index.column()])
        return false;
    m_linhas[index.row()][index.column()] = value;
    m_editadas.insert(index.column());
    Q_EMIT dataChanged(index, index, {role});
    return true;
}

Qt::ItemFlags ModeloEtiquetas::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only the row in edit is editable, matching what setData() accepts.
    if (index.isValid() && index.row() == m_linhaEdicao)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ModeloEtiquetas::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_colunas.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
