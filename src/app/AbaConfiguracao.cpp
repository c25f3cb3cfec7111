#include "app/AbaConfiguracao.h"

#include "app/PainelBackup.h"
#include "app/PainelCalibracao.h"
#include "app/PainelImpressoraZebra.h"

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

    setTabOrder(m_impressoraZebra, m_backup);
    setTabOrder(m_backup, m_calibracao);
}

void AbaConfiguracao::definirBanco(const Configuracao& configuracao, const Credenciais& credenciais,
                                   FbConnection* conexao)
{
    m_impressoraZebra->definirConexao(conexao);
    m_backup->definirBanco(configuracao, credenciais, conexao);
}
