#pragma once

#include "data/FbConnection.h"

struct Configuracao;
struct Credenciais;

// The data module: owner of the one connection of the process.
class Tdm
{
public:
    // A server that does not accept or answer the attach within this many seconds is reported as
    // unreachable.
    static constexpr int kEsperaServidorSegundos = 10;

    FbConnection FB;

    // Closes FB, then opens it on PATH_BASE as the user of credentials.ini (SYSDBA unless it names
    // another) with its password, through the client library that PATH and CONEXAO name. Errors carry
    // the client's message.
    void abrirConexao(const Configuracao& configuracao, const Credenciais& credenciais);
};
