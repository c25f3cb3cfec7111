/*
 * Builds the settings tab: the Zebra printer panel, the backup panel, an empty logo area, the
 * calibration panel and a button for the label model editor, each at a fixed place. The editor is
 * made on the first click only. It then passes its modelosAlterados signal on as the tab's own. It
 * also gets a per-type record counter that queries the connection given by definirBanco. Until
 * definirBanco gives an open connection, that counter reports zero.
 */
#include "app/AbaConfiguracao.h"

#include "app/EditorModelos.h"
#include "app/PainelBackup.h"
#include "app/PainelCalibracao.h"
#include "app/PainelImpressoraZebra.h"
#include "data/FbConnection.h"

#include <QPushButton>

AbaConfiguracao::AbaConfiguracao(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet1"));

    m_impressoraZebra = new PainelImpressoraZebra(this);
    m_impressoraZebra->setGeometry(24, 24, 330, 84);

    m_backup = new PainelBackup(this);
    m_backup->setGeometry(24, 150, 260, 80);

    m_areaLogo = new QWidget(this);
    m_areaLogo->setObjectName(QStringLiteral("pnlLogo"));
    m_areaLogo->setGeometry(480, 72, 145, 188);

    m_calibracao = new PainelCalibracao(this);
    m_calibracao->setGeometry(24, 270, 482, 226);

    m_btnModelos = new QPushButton(QStringLiteral("Modelos de etiqueta..."), this);
    m_btnModelos->setObjectName(QStringLiteral("btnModelosEtiqueta"));
    m_btnModelos->setGeometry(300, 198, 160, 32);
    connect(m_btnModelos, &QPushButton::clicked, this, &AbaConfiguracao::abrirEditorModelos);

    // Focus order is set by hand because creation order would put calibration before the models
    // button; the logo area is left out of the chain.
    setTabOrder(m_impressoraZebra, m_backup);
    setTabOrder(m_backup, m_btnModelos);
    setTabOrder(m_btnModelos, m_calibracao);
}

void AbaConfiguracao::abrirEditorModelos()
{
    if (!m_editorModelos) {
        m_editorModelos = new EditorModelos(this);
        connect(m_editorModelos, &EditorModelos::modelosAlterados, this, &AbaConfiguracao::modelosAlterados);
        // Records keep their type by name: a renamed type is asked about while records have the old one.
        m_editorModelos->definirContagemRegistros([this](const QString& tipo) {
            // With no open connection the counter answers zero records instead of querying.
            if (!m_conexao || !m_conexao->isOpen())
                return 0;
            FbResultSet rs =
                m_conexao->query(QStringLiteral("SELECT COUNT(*) FROM ETQ WHERE TRIM(TIPO_ETQ) = ?"), {tipo});
            const int registros = rs.next() ? rs.value(0).toInt() : 0;
            rs.close();
            return registros;
        });
    }
    // Models are reloaded only when the editor is hidden, so clicking again while it is open keeps
    // its unsaved changes.
    if (!m_editorModelos->isVisible())
        m_editorModelos->carregar();
    m_editorModelos->show();
    m_editorModelos->raise();
    m_editorModelos->activateWindow();
}

void AbaConfiguracao::definirBanco(const Configuracao& configuracao, const Credenciais& credenciais,
                                   FbConnection* conexao)
{
    m_conexao = conexao;
    m_impressoraZebra->definirConexao(conexao);
    m_backup->definirBanco(configuracao, credenciais, conexao);
}

void AbaConfiguracao::pastaDeModelosMudou()
{
    if (m_editorModelos && m_editorModelos->isVisible())
        m_editorModelos->pastaMudou();
}

bool AbaConfiguracao::fecharEditorModelos()
{
    // True when there is no editor or it is hidden; otherwise it is the result of close(), which
    // is false when the editor ignores the close.
    return !m_editorModelos || !m_editorModelos->isVisible() || m_editorModelos->close();
}
