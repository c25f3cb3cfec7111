#include "app/Dialogos.h"

#include "app/CaixaMensagem.h"
#include "app/CaixaRolavel.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

namespace {
Dialogos::Respondente& respondenteAtual()
{
    static Dialogos::Respondente respondente;
    return respondente;
}
} // namespace

void Dialogos::setRespondente(Respondente respondente)
{
    respondenteAtual() = std::move(respondente);
}

int Dialogos::exibir(const MensagemDialogo& mensagem)
{
    if (respondenteAtual())
        return respondenteAtual()(mensagem);

    // A window needs the widget application and its thread.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread())
        return -1;

    if (mensagem.erroNaoTratado) {
        QMessageBox::critical(nullptr, mensagem.titulo, mensagem.texto);
        return 0;
    }
    if (mensagem.rolavel) {
        CaixaRolavel caixa(mensagem);
        return caixa.executar();
    }
    if (mensagem.botoes.isEmpty())
        return -1;
    CaixaMensagem caixa(mensagem);
    return caixa.executar();
}
