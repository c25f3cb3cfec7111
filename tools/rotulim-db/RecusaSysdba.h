#pragma once

#include <QString>

class FbError;

// The server refused SYSDBA's login with the password of a file: said in Portuguese, with the file the
// password came from and how to give SYSDBA a password again, before the server's own text.
namespace RecusaSysdba {
// When erro is that refusal, sets its explanation (arquivo: where the password was read; servidor: the
// server as given to the command) and returns true; else leaves it as it is.
bool explicar(FbError& erro, const QString& arquivo, const QString& servidor);
} // namespace RecusaSysdba
