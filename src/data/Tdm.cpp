/*
 * Reopens the one connection from the configuration and credentials, and attaches a readable
 * explanation to a failed open before rethrowing it.
 */
#include "data/Tdm.h"

#include "data/Configuracao.h"
#include "data/Credenciais.h"
#include "data/ExplicacaoErroBanco.h"
#include "data/FbError.h"

void Tdm::abrirConexao(const Configuracao& configuracao, const Credenciais& credenciais)
{
    FB.close();
    FbConnectionSettings settings;
    settings.user = credenciais.usuario();
    settings.password = credenciais.senhaBanco;
    settings.database = configuracao.pathBase;
    settings.libraryFile = configuracao.bibliotecaCliente();
    settings.embedded = configuracao.conexaoLocal();
    settings.connectTimeoutSeconds = kEsperaServidorSegundos;
    try {
        FB.open(settings);
    } catch (FbError& e) {
        e.definirExplicacao(ExplicacaoErroBanco::aoAbrir(e, settings));
        // Rethrows the same object caught by reference, so the explanation set above travels with
        // it.
        throw;
    }
}
