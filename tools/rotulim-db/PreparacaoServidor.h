#pragma once

#include <QString>
#include <QTextStream>

// The shop's Firebird server set up from the server computer, as root: "rotulim-db servidor preparar"
// and "rotulim-db servidor atualizar". Everything is done through the server as SYSDBA (password from a
// file); the shop's computers then connect as a user of their own, with exactly the rights the program
// needs on the shop's database and none elsewhere.
namespace PreparacaoServidor {

struct Opcoes
{
    QString servidor = QStringLiteral("127.0.0.1/3050"); // how this computer reaches the server
    QString banco = QStringLiteral("/var/lib/firebird/3.0/data/rotulim.fdb");
    QString usuario = QStringLiteral("ROTULIM");
    QString arquivoSenhaSysdba = QStringLiteral("/etc/firebird/3.0/SYSDBA.password");
    QString firebirdConf = QStringLiteral("/etc/firebird/3.0/firebird.conf");
    QString saida;    // the file for root; empty: rotulim-servidor.txt in the home folder
    QString endereco; // how the other computers reach the server; empty: servidor
};

// The user's name as Firebird keeps it (upper case); throws std::runtime_error for a name that is not
// a plain identifier, or SYSDBA.
QString nomeDoUsuario(const QString& nome);

// The firebird.conf made to demand encryption and SRP; the database created (schema and configuration
// row) or, when it exists, never overwritten but upgraded; the user created or given a new random
// password; its rights set. Reports each step on saida; the user's password goes only to the file.
void preparar(const Opcoes& opcoes, QTextStream& saida);
// The schema upgrade and the user's rights again, on an existing database and user.
void atualizar(const Opcoes& opcoes, QTextStream& saida);

} // namespace PreparacaoServidor
