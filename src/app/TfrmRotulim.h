#pragma once

#include "data/Configuracao.h"
#include "data/Credenciais.h"

#include <QMainWindow>
#include <QVariantMap>
#include <memory>

class AbaConfiguracao;
class AbaDetalhes;
class AbaListagem;
class GeracaoEtiquetas;
class ModeloEtiquetas;
class PainelLogo;
class QKeyEvent;
class QLabel;
class QTabWidget;
class Tdm;

// The main window. It wires the tabs together, runs the start-up sequence when it is created (hidden),
// refuses to close while a record is open for editing and turns Enter into "next field".
class TfrmRotulim : public QMainWindow
{
    Q_OBJECT

public:
    explicit TfrmRotulim(QWidget* parent = nullptr);
    ~TfrmRotulim() override;

    AbaDetalhes* detalhes() const { return m_detalhes; }
    AbaListagem* listagem() const { return m_listagem; }
    PainelLogo* logo() const { return m_logo; }
    // The record list (qryETQ) the list grid and the Detalhes editors share; null before the data module.
    ModeloEtiquetas* qryETQ() const { return m_qryETQ.get(); }
    AbaConfiguracao* configuracaoAba() const { return m_configuracaoAba; }
    // "Gerar Etiqueta" and its print rows; null before the data module.
    GeracaoEtiquetas* geracao() const { return m_geracao.get(); }
    // The data module; null when start-up stopped before the connection.
    Tdm* dm() const { return m_dm.get(); }

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void montarJanela();
    void FormCreate();
    void executarInicio();
    void abrirConsultas();
    void ligarRegistros();
    void ligarGeracao();
    void FormShow();
    bool FormCloseQuery();
    bool FormKeyDown(QKeyEvent* evento);

    QTabWidget* m_pgcDados = nullptr;
    AbaDetalhes* m_detalhes = nullptr;
    AbaListagem* m_listagem = nullptr;
    PainelLogo* m_logo = nullptr;
    AbaConfiguracao* m_configuracaoAba = nullptr;
    QLabel* m_pnlVersao = nullptr;

    Configuracao m_configuracao;
    Credenciais m_credenciais;
    QString m_codigoInstalacao;
    std::unique_ptr<Tdm> m_dm;
    QVariantMap m_qryCONF; // the configuration row, column name -> value
    std::unique_ptr<ModeloEtiquetas> m_qryETQ; // after m_dm: closed before the connection
    std::unique_ptr<GeracaoEtiquetas> m_geracao; // the print rows and the layout objects
    bool m_mostrada = false;
};
