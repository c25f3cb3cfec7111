#include "app/Dialogos.h"

#include "app/CaixaMensagem.h"
#include "app/CaixaRolavel.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <cstdio>

namespace {

// Errors also go to the standard error output, one line each, for the session's log (and whoever
// supports the shop) to read what the user was shown.
void registrar(const MensagemDialogo& m)
{
    if (!m.erroNaoTratado && m.tipo != 2)
        return;
    QString texto = m.texto;
    texto.replace(QStringLiteral("\r\n"), QStringLiteral(" | ")).replace(QLatin1Char('\n'), QStringLiteral(" | "));
    std::fprintf(stderr, "rotulim: %s: %s\n", qUtf8Printable(m.titulo), qUtf8Printable(texto));
    std::fflush(stderr);
}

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
    registrar(mensagem);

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
