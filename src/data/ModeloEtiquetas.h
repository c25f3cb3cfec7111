#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QSet>
#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>

class FbConnection;
class FbResultSet;

// The label records of the last search (qryETQ): every column of ETQ, ordered by MODELO, fetched a page
// at a time as the view asks for rows. Pictures are never read for the list; imagem() reads the one of
// a single row when it is shown. One row at a time can be inserted or changed; its values live in the
// model until gravar() writes them inside the caller's transaction. Only the columns given a value during
// the edit are written: another computer's change to any other column stays, and a new row leaves the
// others to their defaults.
class ModeloEtiquetas : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum class Estado { Navegando, Inserindo, Alterando };

    explicit ModeloEtiquetas(FbConnection& conexao, QObject* parent = nullptr);
    ~ModeloEtiquetas() override;

    // "SELECT * FROM ETQ WHERE 1=2": an empty list with every column.
    void abrirVazio();
    // campo is the shown text of the field choice: exactly "Referência" or "Cor" adds the condition.
    void pesquisar(const QString& campo, const QString& texto);
    // An empty list without asking the database, an edit in course dropped: for when the connection is
    // gone.
    void esvaziar();
    // "%" + the text without leading and trailing characters 0..32, upper-cased, + "%".
    static QString padraoBusca(const QString& texto);

    int coluna(const QString& nome) const; // -1 when absent; case-insensitive
    QString nomeColuna(int coluna) const;
    QVariant valor(int linha, const QString& nome) const;

    // Editing. inserir() appends an empty row and returns it.
    Estado estado() const { return m_estado; }
    int linhaEmEdicao() const { return m_linhaEdicao; }
    int inserir();
    void alterar(int linha);
    void cancelar();
    // Writes the columns set in the row in edit (INSERT, or UPDATE by ID) and returns to browsing. Uses
    // the connection's current transaction when one is active.
    void gravar();
    void excluir(int linha); // DELETE by ID, then the row leaves the list

    // The product picture: the edited value while in edit, else read from the database; nullopt when the
    // column is null.
    std::optional<QByteArray> imagem(int linha) const;
    void definirImagem(std::optional<QByteArray> bytes); // on the row in edit; nullopt clears it

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

    static constexpr int kLinhasPorLote = 200;

private:
    void abrir(const QString& sql, const QVariantList& parametros);
    QVector<QVector<QVariant>> lerLote(int quantidade);
    bool colunaEhBlob(int coluna) const;

    FbConnection& m_conexao;
    std::unique_ptr<FbResultSet> m_cursor;
    QStringList m_colunas;
    QVector<bool> m_blob;
    QVector<QVector<QVariant>> m_linhas;

    Estado m_estado = Estado::Navegando;
    int m_linhaEdicao = -1;
    QVector<QVariant> m_original;                             // the row as it was before "alterar"
    QSet<int> m_editadas;                                     // columns given a value during the edit
    std::optional<std::optional<QByteArray>> m_imagemEditada; // set when the picture was chosen or removed
};
