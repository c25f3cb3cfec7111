#include "app/CaixaMensagem.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace {
QMessageBox::Icon iconeDoTipo(int tipo)
{
    switch (tipo) {
    case 1:
        return QMessageBox::Warning;
    case 2:
        return QMessageBox::Critical;
    case 3:
        return QMessageBox::Question;
    default:
        return QMessageBox::Information;
    }
}
} // namespace

CaixaMensagem::CaixaMensagem(const MensagemDialogo& mensagem)
{
    setWindowTitle(QStringLiteral("Rotulim"));
    // The heading is the box's main text and the body its informative text, so screen readers announce
    // them as such.
    setText(mensagem.titulo);
    QString texto = mensagem.texto;
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setInformativeText(texto);
    setIcon(iconeDoTipo(mensagem.tipo));
    // All buttons in one role keep the caller's order on every platform style.
    for (const QString& legenda : mensagem.botoes)
        m_botoes.append(addButton(legenda, QMessageBox::ActionRole));
    if (!m_botoes.isEmpty())
        setDefaultButton(qobject_cast<QPushButton*>(m_botoes.first()));
}

int CaixaMensagem::executar()
{
    exec();
    return m_botoes.indexOf(clickedButton());
}

void CaixaMensagem::keyPressEvent(QKeyEvent* evento)
{
    if (evento->matches(QKeySequence::Cancel)) {
        evento->accept();
        return;
    }
    QMessageBox::keyPressEvent(evento);
}

void CaixaMensagem::closeEvent(QCloseEvent* evento)
{
    // Closing after a button was pressed is the box finishing; any other close is refused.
    if (!clickedButton()) {
        evento->ignore();
        return;
    }
    QMessageBox::closeEvent(evento);
}
