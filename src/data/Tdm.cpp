#include "data/Tdm.h"

#include "data/Configuracao.h"

void Tdm::abrirConexao(const Configuracao& configuracao, const QString& senhaBanco)
{
    FB.close();
    FbConnectionSettings settings;
    settings.user = QStringLiteral("SYSDBA");
    settings.password = senhaBanco;
    settings.database = configuracao.pathBase;
    settings.libraryFile = configuracao.bibliotecaCliente();
    settings.embedded = configuracao.conexaoLocal();
    FB.open(settings);
}
