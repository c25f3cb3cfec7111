#pragma once

#include <QString>

// The installation's secrets, kept apart from rotulim.ini in credentials.ini (section [CREDENCIAIS],
// keys USUARIO_BANCO, SENHA_BANCO and CHAVE_APLICACAO). The file must be readable by its owner only; a
// missing file or key reads as empty. The values are never put into a message or a log.
struct Credenciais
{
    QString senhaBanco;
    QString chaveAplicacao;
    // The Firebird user the program connects as; empty (a file of before the key existed) means SYSDBA.
    QString usuarioBanco;

    QString usuario() const;

    static QString arquivo(const QString& pasta);
    // Throws ErroConfiguracao when group or others may read the file.
    static Credenciais ler(const QString& pasta);
};
