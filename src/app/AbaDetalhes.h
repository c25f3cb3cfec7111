#pragma once

#include "app/AmostraEtiqueta.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QVariantMap>
#include <QWidget>
#include <functional>

class EditorPreco;
class FbConnection;
class ModeloEtiquetas;
class PainelImagem;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class VisaoEtiqueta;

// The "Detalhes" tab: the editors of the current label record, its picture area and the six buttons
// that drive editing and generation. Widgets carry the names the rest of the program looks them up by
// (edtRef, edtQ20 ... edtQUnico, btnSalvar ...). The editors show the current row of the shared record
// list and write it back only with "Salvar"; from "Novo" or "Alterar" to "Salvar" or "Cancelar" one
// transaction is open on the connection.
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
    QComboBox* cbbTipoEtiqueta() const { return m_cbbTipoEtiqueta; }
    // The type list again from the catalogue, after a model was saved: the type shown stays shown (or
    // becomes missing when no model gives it any more).
    void atualizarTipos();
    PainelImagem* painelImagem() const { return m_painelImagem; }
    VisaoEtiqueta* visaoEtiqueta() const { return m_visao; }
    // Where the label view finds the shop's logo.
    void definirLogo(std::function<QImage()> logo);

    // The record list shared with "Listagem" and the connection its edits run on.
    void definirModelo(ModeloEtiquetas* modelo, FbConnection* conexao);
    // The row the editors show (-1: none). While a record is open for editing the row stays.
    int linhaAtual() const { return m_linha; }
    void mostrarLinha(int linha);
    // A double click in the list: the row's picture and its image option.
    void abrirRegistro();
    // Shows the picture of the current row, or the placeholder.
    void CarregaFoto();

    // A record is open for editing exactly while "Salvar" is enabled.
    bool operacaoEmAberto() const;
    // "Alterar", "Excluir" and "Gerar Etiqueta" act on the current record of the list.
    void habilitarBotoesRegistro(bool haRegistro);
    // "Ativa" (any letter case) enables every record editor, anything else disables them.
    bool ajustaComponentes(const QString& modo);

    // The editors that editing switches on and off together (the size editors in catalogue order last).
    const QList<QWidget*>& editoresRegistro() const { return m_editoresRegistro; }

    // What label generation reads: the record's stored values by column, the label type shown, the
    // product picture (null while the placeholder shows) and whether the image option is "Com imagem".
    QVariantMap registroAtual() const;
    QString tipoEtiqueta() const;
    QImage imagemProduto() const;
    bool comImagem() const;
    // The label of the editors as they are now, for the view.
    AmostraEtiqueta::Entrada entradaAmostra() const;

    void btnNovoClick();
    void btnAlterarClick();
    void btnExcluirClick();
    void btnCancelarClick();
    void btnSalvarClick();

signals:
    // The tab moved the current row itself (new row, cancel, delete).
    void linhaAtualDefinida(int linha);
    void edicaoMudou(bool emEdicao);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void abrirEdicao(bool insercao);
    struct Vinculo
    {
        QLineEdit* editor;
        QString coluna;
        QString legenda;
    };

    QLineEdit* criarEditor(const QString& nome, const QString& legenda, QRect geometria, int inicioLegenda);
    QLabel* criarLegenda(const QString& texto, QWidget* editor, int inicio);
    void criarEditoresTamanho(QList<QWidget*>& ordemFoco);
    void criarVisao();
    QPushButton* criarBotao(const QString& nome, const QString& legenda, const QString& dica, int esquerda,
                            int largura);
    void ligarBotao(QPushButton* botao, void (AbaDetalhes::*acao)());

    ModeloEtiquetas& modelo() const;
    FbConnection& conexao() const;
    void preencherEditores();
    void preencherTipos();
    // Shows the record's type: its entry, or the type as missing.
    void mostrarTipo(const QString& tipo);
    bool gravarEditores(const QHash<QString, int>& quantidades);
    void definirValor(const QString& coluna, const QVariant& valor);
    void cbbTipoEtiquetaChange();
    void edtQExit(QLineEdit* editor);
    void encerrarEdicao();

    ModeloEtiquetas* m_modelo = nullptr;
    FbConnection* m_conexao = nullptr;
    int m_linha = -1;
    int m_linhaAntesNovo = -1;
    bool m_insercao = false;
    bool m_movendo = false;
    QHash<QString, int> m_limitesTexto;

    QComboBox* m_cbbTipoEtiqueta = nullptr;
    QString m_tipoAusente; // the record's stored type when no model gives it
    EditorPreco* m_preco = nullptr;
    PainelImagem* m_painelImagem = nullptr;
    VisaoEtiqueta* m_visao = nullptr;
    std::function<QImage()> m_logo;
    QPushButton* m_btnNovo = nullptr;
    QPushButton* m_btnAlterar = nullptr;
    QPushButton* m_btnExcluir = nullptr;
    QPushButton* m_btnCancelar = nullptr;
    QPushButton* m_btnSalvar = nullptr;
    QPushButton* m_btnGera = nullptr;
    QList<QWidget*> m_editoresRegistro;
    QList<Vinculo> m_textos;   // the text editors and their columns
    QList<Vinculo> m_tamanhos; // the size editors, in catalogue order
};
