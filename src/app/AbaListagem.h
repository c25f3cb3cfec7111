#pragma once

#include <QVector>
#include <QWidget>

class ModeloEtiquetas;
class QComboBox;
class QIdentityProxyModel;
class QLineEdit;
class QPushButton;
class QTableView;

// The "Listagem" tab (tbsListagem1): the search on one field and the read-only grid of its result.
// The grid shows the shared record list; its current row is the record "Detalhes" shows. Several rows
// can be selected (Ctrl and Shift clicks, Ctrl+A for the whole list) for "Gerar Etiquetas".
class AbaListagem : public QWidget
{
    Q_OBJECT

public:
    explicit AbaListagem(QWidget* parent = nullptr);

    QComboBox* cbbCampoBusca() const { return m_cbbCampoBusca; }
    QLineEdit* edtPesquisa() const { return m_edtPesquisa; }
    QPushButton* btnPesquisa() const { return m_btnPesquisa; }
    QPushButton* btnGeraLote() const { return m_btnGeraLote; }
    QTableView* dbgListagem() const { return m_dbgListagem; }

    void definirModelo(ModeloEtiquetas* modelo);
    // Makes linha the grid's current row (-1: none).
    void irParaLinha(int linha);
    // While a record is open for editing the grid keeps its row.
    void definirEdicaoEmAberto(bool emEdicao);

    void btnPesquisaClick();
    void dbgListagemDblClick();
    // The rows with a selected cell, in list order.
    QVector<int> linhasSelecionadas() const;

signals:
    void linhaAtualMudou(int linha);
    // The search finished; haRegistros tells whether it found anything.
    void pesquisaConcluida(bool haRegistros);
    // A double click: the current row is to be opened on "Detalhes".
    void registroAberto(int linha);
    // "Gerar Etiquetas": the selected rows, in list order.
    void geracaoPedida(const QVector<int>& linhas);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void arrumarColunas();
    void atualizarBotaoGera();

    ModeloEtiquetas* m_modelo = nullptr;
    QIdentityProxyModel* m_titulos = nullptr;
    QComboBox* m_cbbCampoBusca = nullptr;
    QLineEdit* m_edtPesquisa = nullptr;
    QPushButton* m_btnPesquisa = nullptr;
    QTableView* m_dbgListagem = nullptr;
    QPushButton* m_btnGeraLote = nullptr;
    bool m_emEdicao = false;
};
