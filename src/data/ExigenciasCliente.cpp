#include "data/ExigenciasCliente.h"

QByteArray ExigenciasCliente::configuracao(bool embutido)
{
    if (embutido)
        return QByteArrayLiteral("Providers=Engine12");
    return QByteArrayLiteral("Providers=Remote,Loopback\n"
                             "WireCrypt=Required\n"
                             "AuthClient=Srp256,Srp");
}
