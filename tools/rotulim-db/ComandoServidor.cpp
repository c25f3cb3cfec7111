/*
 * Runs the "servidor" commands. OpcoesServidor::ler parses the words, and a usage error prints the
 * message and usage and returns 2. The command word then picks restoration, import or copy, each
 * writing its progress to standard output. Firebird errors and other std::exception failures are
 * printed to standard error and give 1; success gives 0.
 */
#include "ComandoServidor.h"

#include "CopiaServidor.h"
#include "ImportacaoServidor.h"
#include "OpcoesServidor.h"
#include "RestauracaoServidor.h"
#include "data/FbError.h"

#include <QTextStream>
#include <cstdio>

const char* const ComandoServidor::kUso =
    "  rotulim-db servidor restaurar <backup.fbk> [--forcar] [opções do servidor]\n"
    "  rotulim-db servidor copiar <backup.fbk> [opções do servidor]\n"
    "  rotulim-db servidor importar <banco-local.fdb> [opções do servidor]\n"
    "\n"
    "  Rodados como root no computador do servidor Firebird:\n"
    "  servidor restaurar  restaura o backup num banco novo ao lado do banco da loja, confere-o e só então\n"
    "                      o põe no lugar; o banco anterior fica ao lado, renomeado. Recusa enquanto\n"
    "                      houver computadores conectados, a não ser com --forcar (que os desconecta)\n"
    "  servidor copiar     faz o backup do banco da loja no arquivo dado\n"
    "  servidor importar   copia os registros, os códigos de barras e a configuração de um banco local\n"
    "                      para o banco do servidor, numa só transação; recusa se algum registro ou\n"
    "                      número já existir no servidor\n"
    "  opções do servidor: --servidor HOST[/PORTA] (127.0.0.1/3050), --banco CAMINHO\n"
    "                      (/var/lib/firebird/3.0/data/rotulim.fdb), --senha-sysdba ARQUIVO\n"
    "                      (/etc/firebird/3.0/SYSDBA.password), --usuario NOME (ROTULIM, o usuário da "
    "loja)\n";

int ComandoServidor::executar(const QStringList& argumentos)
{
    QTextStream erros(stderr);
    OpcoesServidor opcoes;
    try {
        // Only OpcoesServidor::ErroUso is caught here, so usage is printed only for bad options
        // and not for later failures.
        opcoes = OpcoesServidor::ler(argumentos);
    } catch (const OpcoesServidor::ErroUso& e) {
        erros << "rotulim-db: " << QString::fromStdString(e.what()) << Qt::endl << "Uso:" << Qt::endl << kUso;
        return 2;
    }
    QTextStream saida(stdout);
    try {
        // Any command other than "restaurar" or "importar" runs the copy.
        if (opcoes.comando == QLatin1String("restaurar"))
            RestauracaoServidor::executar(opcoes, saida);
        else if (opcoes.comando == QLatin1String("importar"))
            ImportacaoServidor::executar(opcoes, saida);
        else
            CopiaServidor::executar(opcoes, saida);
        return 0;
    } catch (const FbError& e) {
        erros << "rotulim-db: erro do Firebird: " << e.textoParaUsuario() << Qt::endl;
    } catch (const std::exception& e) {
        erros << "rotulim-db: " << QString::fromStdString(e.what()) << Qt::endl;
    }
    return 1;
}
