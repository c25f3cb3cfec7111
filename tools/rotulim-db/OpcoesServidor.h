#pragma once

#include "data/FbConnectionSettings.h"

#include <QStringList>
#include <stdexcept>

// What the commands run on the server computer ("rotulim-db servidor ...") are told: the command, its
// file, and where the shop's database and the SYSDBA password are. Read from the words after "servidor".
struct OpcoesServidor
{
    // A wrong command line; the message is for the user, followed by the usage text.
    class ErroUso : public std::runtime_error
    {
    public:
        explicit ErroUso(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}
    };

    static const QString kBancoPadrao;
    static const QString kSenhaPadrao;

    QString comando;
    QString arquivo;
    QString servidor = QStringLiteral("127.0.0.1/3050");
    QString banco = kBancoPadrao;
    QString arquivoSenha = kSenhaPadrao;
    QString usuario = QStringLiteral("ROTULIM");
    bool forcar = false;

    // argumentos: the words after "servidor", the command first.
    static OpcoesServidor ler(const QStringList& argumentos);

    // SYSDBA on the shop's database through the server (the password read from arquivoSenha).
    FbConnectionSettings conexaoSysdba() const;
    // The same on another database of that server, a path on the server.
    FbConnectionSettings conexaoSysdba(const QString& banco) const;

    // The password in a file: Debian's SYSDBA.password (a shell file with ISC_PASSWORD=...), or a file
    // whose first line is the password. The password itself never appears in a message.
    static QString lerSenha(const QString& caminho);
};
