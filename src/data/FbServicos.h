#pragma once

#include "data/FbConnectionSettings.h"

#include <QStringList>

namespace Firebird {
class IService;
}
class FbLibrary;

// An attachment to the services manager of this machine: the embedded engine's, or the local server's.
// Backup and restore run with the verbose option and return only when the service has finished; a
// failure is an FbError with the server's message. Detached on destruction.
class FbServicos
{
public:
    // settings: client library, embedded or not, user and password (the database is not used).
    // servidor: "host" or "host/port" of the server whose services manager is wanted, when not this
    // machine's default one.
    explicit FbServicos(const FbConnectionSettings& settings, const QString& servidor = QString());
    ~FbServicos();
    FbServicos(const FbServicos&) = delete;
    FbServicos& operator=(const FbServicos&) = delete;

    QStringList backup(const QString& banco, const QString& arquivo);
    QStringList restaurar(const QString& arquivo, const QString& banco, bool substituir);
    // Full shutdown of a database: the server closes it and takes no attachment until it is brought
    // online. Without forcar the server refuses while anyone is attached; with it, it disconnects them.
    void desligar(const QString& banco, bool forcar);
    void religar(const QString& banco);

private:
    QStringList lerSaida();
    // The same, filling linhas as they come: what was read is kept when the connection fails midway.
    void lerSaida(QStringList& linhas);

    FbLibrary* m_biblioteca = nullptr;
    Firebird::IService* m_servico = nullptr;
    bool m_embutido = false;
};
