/*
 * Builds a dialog for long messages: a bold, slightly enlarged heading, the text in a read-only
 * wrapping area that takes the spare height, and one accept button. The box starts at a preferred
 * size, capped by the screen's available area less room for the frame.
 */
#include "app/CaixaRolavel.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Room left on the screen for the window frame and title bar, which are not known before the first show.
constexpr QSize kMoldura(48, 96);
constexpr QSize kPreferido(560, 400);
} // namespace

CaixaRolavel::CaixaRolavel(const MensagemDialogo& mensagem)
{
    setWindowTitle(QStringLiteral("Rotulim"));
    auto* cabecalho = new QLabel(mensagem.titulo, this);
    QFont negrito = cabecalho->font();
    negrito.setBold(true);
    negrito.setPointSizeF(negrito.pointSizeF() * 1.2);
    cabecalho->setFont(negrito);

    m_texto = new QPlainTextEdit(this);
    m_texto->setObjectName(QStringLiteral("txtMensagem"));
    m_texto->setReadOnly(true);
    m_texto->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Breaks inside a word when no word boundary fits, so long unbroken text never needs
    // horizontal scrolling.
    m_texto->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QString texto = mensagem.texto;
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_texto->setPlainText(texto);
    m_texto->setAccessibleName(mensagem.titulo);

    auto* botoes = new QDialogButtonBox(this);
    // Only the first of the caller's button labels is used; with none, the button reads OK.
    m_botao = botoes->addButton(mensagem.botoes.value(0, QStringLiteral("OK")), QDialogButtonBox::AcceptRole);
    m_botao->setDefault(true);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cabecalho);
    layout->addWidget(m_texto, 1);
    layout->addWidget(botoes);

    // A 1366×768 available area, for example, caps the box at 1318×672, and the preferred 560×400
    // is kept.
    const QSize tela = screen()->availableGeometry().size() - kMoldura;
    setMaximumSize(tela);
    resize(kPreferido.boundedTo(tela));
    m_botao->setFocus();
}

int CaixaRolavel::executar()
{
    return exec() == QDialog::Accepted ? 0 : -1;
}
