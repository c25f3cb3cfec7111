#pragma once

#include <QWidget>

class EditorModelos;
class FbConnection;
class QPushButton;
class PainelBackup;
class PainelCalibracao;
class PainelImpressoraZebra;
struct Configuracao;
struct Credenciais;

// The "Configuração" tab (TabSheet1): the logo area, the Zebra printer setting and the backup and
// restore buttons, the print calibration of each printer.
class AbaConfiguracao : public QWidget
{
    Q_OBJECT

public:
    explicit AbaConfiguracao(QWidget* parent = nullptr);

    // An empty container covering the logo area of the tab: from 480,72 to 624,260 in tab coordinates.
    // Inside it imgLogo stands at 20,0 (105 x 105), btnSelecionaLogo at 0,112 and btnRemoverLogo at
    // 0,152 (144 x 36 each).
    QWidget* areaLogo() const { return m_areaLogo; }
    PainelImpressoraZebra* impressoraZebra() const { return m_impressoraZebra; }
    PainelBackup* backup() const { return m_backup; }
    PainelCalibracao* calibracao() const { return m_calibracao; }
    QPushButton* btnModelosEtiqueta() const { return m_btnModelos; }
    // The label model editor; null until "Modelos de etiqueta" is first clicked.
    EditorModelos* editorModelos() const { return m_editorModelos; }

    // The database the printer setting, the backup and the restore work on.
    void definirBanco(const Configuracao& configuracao, const Credenciais& credenciais,
                      FbConnection* conexao);

    // Opens the label model editor, reading the models anew, or brings it forward when it is open.
    void abrirEditorModelos();
    // Closes the editor, asking first about unsaved changes; false when the user keeps them.
    bool fecharEditorModelos();
    // The shop's model folder changed on disk (another copy of the program, or a hand): an open editor's
    // list follows it.
    void pastaDeModelosMudou();

signals:
    // A shop's label model was saved.
    void modelosAlterados();

private:
    QWidget* m_areaLogo = nullptr;
    PainelImpressoraZebra* m_impressoraZebra = nullptr;
    PainelBackup* m_backup = nullptr;
    PainelCalibracao* m_calibracao = nullptr;
    QPushButton* m_btnModelos = nullptr;
    EditorModelos* m_editorModelos = nullptr;
    FbConnection* m_conexao = nullptr;
};
