#include "RecusaSysdba.h"

#include "data/FbError.h"

#include <ibase.h>

bool RecusaSysdba::explicar(FbError& erro, const QString& arquivo, const QString& servidor)
{
    if (!erro.hasCode(isc_login))
        return false;
    // Debian's package writes the password to its file and to the server's security database together
    // when a new one is typed; the same one again (or none) changes neither.
    erro.definirExplicacao(
        QStringLiteral(
            "o servidor Firebird em %1 recusou a senha do SYSDBA lida do arquivo %2: o SYSDBA tem outra "
            "senha no servidor. Para dar ao SYSDBA uma senha nova, gravada no servidor e em "
            "/etc/firebird/3.0/SYSDBA.password, rode como root \"dpkg-reconfigure firebird3.0-server\" e "
            "digite uma senha diferente da que está no arquivo (em branco, nada muda). Ou, se você sabe a "
            "senha do SYSDBA, grave-a na primeira linha de um arquivo legível só pelo root e indique-o com "
            "--senha-sysdba ARQUIVO.")
            .arg(servidor, arquivo));
    return true;
}
