#pragma once

#include <QWidget>

class ModeloEtiquetas;
class QComboBox;
class QIdentityProxyModel;
class QLineEdit;
class QPushButton;
class QTableView;

// The "Listagem" tab (tbsListagem1): the search on one field and the read-only grid of its result.
// The grid shows the shared record list; its current row is the record "Detalhes" shows.
class AbaListagem : public QWidget
{
    Q_OBJECT

public:
    explicit AbaListagem(QWidget* parent = nullptr);

    QComboBox* cbbCampoBusca() const { return m_cbbCampoBusca; }
    QLineEdit* edtPesquisa() const { return m_edtPesquisa; }
    QPushButton* btnPesquisa() const { return m_btnPesquisa; }
    QTableView* dbgListagem() const { return m_dbgListagem; }

    void definirModelo(ModeloEtiquetas* modelo);
    // Makes linha the grid's current row (-1: none).
    void irParaLinha(int linha);
    // While a record is open for editing the grid keeps its row.
    void definirEdicaoEmAberto(bool emEdicao);

    void btnPesquisaClick();
    void dbgListagemDblClick();

signals:
    void linhaAtualMudou(int linha);
    // The search finished; haRegistros tells whether it found anything.
    void pesquisaConcluida(bool haRegistros);
    // A double click: the current row is to be opened on "Detalhes".
    void registroAberto(int linha);

private:
    void arrumarColunas();

    ModeloEtiquetas* m_modelo = nullptr;
    QIdentityProxyModel* m_titulos = nullptr;
    QComboBox* m_cbbCampoBusca = nullptr;
    QLineEdit* m_edtPesquisa = nullptr;
    QPushButton* m_btnPesquisa = nullptr;
    QTableView* m_dbgListagem = nullptr;
};
