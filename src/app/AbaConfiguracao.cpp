#include "app/AbaConfiguracao.h"

AbaConfiguracao::AbaConfiguracao(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet1"));

    m_areaLogo = new QWidget(this);
    m_areaLogo->setObjectName(QStringLiteral("pnlLogo"));
    m_areaLogo->setGeometry(480, 72, 145, 188);
}
