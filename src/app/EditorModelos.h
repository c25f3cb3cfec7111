#pragma once

#include "layouts/modelos/ConjuntoModelos.h"
#include "layouts/modelos/ModeloLayout.h"

#include <QStringList>
#include <QVector>
#include <QWidget>
#include <functional>

class ArrastoElementos;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class TabelaElementos;
class VisaoEtiqueta;

// "Modelos de etiqueta": the label models in a list — the program's own read-only, the shop's from its
// folder — and the one chosen in editors: its page, band and elements, its type's name and EAN-13 rule,
// with the label drawn beside them as it prints on the chosen printer, where elements can be dragged.
// "Duplicar" makes an editable copy under a new type name; "Salvar" writes the shop's model whole into its
// folder, once every check of the model file passes. Nothing reaches the disk but through "Salvar".
class EditorModelos : public QWidget
{
    Q_OBJECT

public:
    explicit EditorModelos(QWidget* parent = nullptr);

    // How many records are of a label type; set by whoever holds the database. Without it a saved model's
    // type is renamed without asking.
    void definirContagemRegistros(std::function<int(const QString& tipo)> contar)
    {
        m_contarRegistros = std::move(contar);
    }

    // Reads the models again and shows the first (or the one of that file and type).
    void carregar(const QString& arquivoEscolhido = {}, int tipoEscolhido = 0);
    // The shop's folder changed on disk: the list is read again now, or, while the model shown has
    // unsaved changes, once they are saved or discarded.
    void pastaMudou();

    QListWidget* lstModelos() const { return m_lista; }
    QLineEdit* edtNomeCopia() const { return m_edtNomeCopia; }
    QPushButton* btnDuplicar() const { return m_btnDuplicar; }
    QDoubleSpinBox* spnLarguraMm() const { return m_spnLargura; }
    QDoubleSpinBox* spnAlturaMm() const { return m_spnAltura; }
    QLineEdit* edtNomeTipo() const { return m_edtNomeTipo; }
    QCheckBox* chkEan13() const { return m_chkEan13; }
    TabelaElementos* tabela() const { return m_tabela; }
    QPushButton* btnSalvar() const { return m_btnSalvar; }
    QLabel* lblErros() const { return m_lblErros; }
    // The shop's files left out of the list, with the reader's messages; hidden when there are none.
    QLabel* lblArquivosComErro() const { return m_lblArquivosComErro; }
    QComboBox* cbbImpressora() const { return m_cbbImpressora; }
    VisaoEtiqueta* visao() const { return m_visao; }

    // The model as the editors hold it now, and its messages (empty: it can be saved).
    const ModeloLayout& modelo() const { return m_modelo; }
    const QStringList& erros() const { return m_erros; }
    bool alterado() const { return m_alterado; }
    // The file a save writes.
    const QString& arquivo() const { return m_arquivo; }

    // Asks whether to discard unsaved changes; true when there are none or the user discards them.
    bool podeSair();

    void btnDuplicarClick();
    void btnSalvarClick();

signals:
    // A model of the shop was saved: whoever lists the types reads them again.
    void modelosAlterados();

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    struct Item
    {
        ModeloLayout modelo;
        QString arquivo;
        bool embutido = false;
        int tipo = 0;      // the entry of modelo.tipos the list row stands for
        bool novo = false; // a copy not saved yet
    };

    void montar();
    void escolher(int linha);
    void mostrar(const Item& item);
    void lerEditores();
    void conferir();
    void atualizarImpressora();
    // Every model offered but the one being edited (by its file).
    ConjuntoModelos outros() const;
    QString arquivoLivre(const QString& classe) const;
    bool nomeDeTipoUsado(const QString& nome) const;
    // A saved model's type renamed while records are of the old name: asks first. False: keep editing.
    bool podeRenomear() const;
    // The model's file changed or removed on disk since it was read (another copy of the program saved it,
    // or a hand): asks before writing over it. False: keep editing.
    bool podeSobrescrever() const;
    void aviso(const QString& texto, int tipo = 1) const;
    // The layout as drawn: the type's rule on its barcode applied. The chosen printer's resolution, and the
    // one it is drawn at (lower for a page too large to draw at the printer's dots).
    DefinicaoLayout definicaoDesenhada() const;
    int dpiImpressora() const;
    int dpiDesenho() const;

    ConjuntoModelos m_loja;
    QVector<Item> m_itens;
    int m_atual = -1;
    ModeloLayout m_modelo;
    QString m_arquivo;
    bool m_embutido = true;
    int m_tipo = 0;
    bool m_alterado = false;
    bool m_preenchendo = false;
    bool m_listaVelha = false; // the folder changed while there were unsaved changes
    QStringList m_erros;
    int m_dpi = 0;
    std::function<int(const QString&)> m_contarRegistros;

    QListWidget* m_lista = nullptr;
    QLabel* m_lblArquivosComErro = nullptr;
    QLineEdit* m_edtNomeCopia = nullptr;
    QPushButton* m_btnDuplicar = nullptr;
    QLabel* m_lblSituacao = nullptr;
    QDoubleSpinBox* m_spnLargura = nullptr;
    QDoubleSpinBox* m_spnAltura = nullptr;
    QSpinBox* m_spnBanda[4] = {};
    QLineEdit* m_edtNomeTipo = nullptr;
    QCheckBox* m_chkEan13 = nullptr;
    TabelaElementos* m_tabela = nullptr;
    QComboBox* m_cbbNovoElemento = nullptr;
    QPushButton* m_btnAdicionar = nullptr;
    QPushButton* m_btnRemover = nullptr;
    QLabel* m_lblErros = nullptr;
    QPushButton* m_btnSalvar = nullptr;
    QPushButton* m_btnFechar = nullptr;
    QComboBox* m_cbbImpressora = nullptr;
    VisaoEtiqueta* m_visao = nullptr;
    ArrastoElementos* m_arrasto = nullptr;
};
