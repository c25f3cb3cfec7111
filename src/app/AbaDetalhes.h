#pragma once

#include <QList>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The "Detalhes" tab: the editors of the current label record, its image option and the six buttons
// that drive editing and generation. Widgets carry the names the rest of the program looks them up by
// (edtRef, edtQ20 ... edtQUnico, btnSalvar ...).
class AbaDetalhes : public QWidget
{
    Q_OBJECT

public:
    explicit AbaDetalhes(QWidget* parent = nullptr);

    QPushButton* btnNovo() const { return m_btnNovo; }
    QPushButton* btnAlterar() const { return m_btnAlterar; }
    QPushButton* btnExcluir() const { return m_btnExcluir; }
    QPushButton* btnCancelar() const { return m_btnCancelar; }
    QPushButton* btnSalvar() const { return m_btnSalvar; }
    QPushButton* btnGera() const { return m_btnGera; }

    // A record is open for editing exactly while "Salvar" is enabled.
    bool operacaoEmAberto() const;
    // "Alterar", "Excluir" and "Gerar Etiqueta" act on the current record of the list.
    void habilitarBotoesRegistro(bool haRegistro);

    // The editors that editing switches on and off together (the size editors in catalogue order last).
    const QList<QWidget*>& editoresRegistro() const { return m_editoresRegistro; }

private:
    QLineEdit* criarEditor(const QString& nome, const QString& legenda, QRect geometria, int inicioLegenda);
    QLabel* criarLegenda(const QString& texto, QWidget* editor, int inicio);
    void criarEditoresTamanho(QList<QWidget*>& ordemFoco);
    QPushButton* criarBotao(const QString& nome, const QString& legenda, const QString& dica, int esquerda,
                            int largura);

    QComboBox* m_cbbTipoEtiqueta = nullptr;
    QComboBox* m_cbbImagem = nullptr;
    QPushButton* m_btnNovo = nullptr;
    QPushButton* m_btnAlterar = nullptr;
    QPushButton* m_btnExcluir = nullptr;
    QPushButton* m_btnCancelar = nullptr;
    QPushButton* m_btnSalvar = nullptr;
    QPushButton* m_btnGera = nullptr;
    QList<QWidget*> m_editoresRegistro;
};
