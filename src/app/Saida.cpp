/*
 * Keeps one replaceable exit function in a function-local static. Both exits hand the code to it
 * when it is set; otherwise they end the process, with encerrarJa skipping the exit handlers.
 */
#include "app/Saida.h"

#include "data/ArquivoSeguro.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {
Saida::Encerrador& encerradorAtual()
{
    static Saida::Encerrador encerrador;
    return encerrador;
}
} // namespace

void Saida::setEncerrador(Encerrador encerrador)
{
    encerradorAtual() = std::move(encerrador);
}

void Saida::encerrar(int codigo)
{
    if (encerradorAtual()) {
        encerradorAtual()(codigo);
        return;
    }
    std::exit(codigo);
}

void Saida::encerrarJa(int codigo)
{
    if (encerradorAtual()) {
        encerradorAtual()(codigo);
        return;
    }
    // Buffered output is flushed here because _exit skips the stdio flush that std::exit would do.
    std::fflush(nullptr);
    ArquivoSeguro::removerPendentes(); // the exit handlers that would do it do not run
    ::_exit(codigo);
}
