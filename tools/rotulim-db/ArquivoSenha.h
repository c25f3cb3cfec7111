#pragma once

#include <QString>

// A password kept in a file, so that it never shows in a command line or a process list. The file is
// one of: Debian's SYSDBA.password (a line ISC_PASSWORD="..."), the file "rotulim-db servidor preparar"
// writes (lines USUARIO_BANCO=... and SENHA_BANCO=...), or a file whose first line is the password.
struct ArquivoSenha
{
    QString senha;
    QString usuario; // USUARIO_BANCO when the file has it, else empty

    // Throws std::runtime_error (naming the file, never the password) when it cannot be read or has none.
    static ArquivoSenha ler(const QString& caminho);
};
