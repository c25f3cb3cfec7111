#pragma once

#include <QString>

namespace Firebird {
class IMaster;
class IUtil;
class IProvider;
} // namespace Firebird

// The Firebird client library, loaded with dlopen from the exact file name given, and its master
// interface. Loaded once per file and kept until the process ends: the engine does not survive
// being unloaded.
class FbLibrary
{
public:
    // Throws FbError with a clear message when the file cannot be loaded or is not a Firebird client.
    static FbLibrary& load(const QString& file);

    QString file() const { return m_file; }
    Firebird::IMaster* master() const { return m_master; }
    Firebird::IUtil* util() const;
    Firebird::IProvider* provider() const; // the dispatcher; callers release it
    // The folder the library takes its configuration from (firebird.conf, databases.conf): the one the
    // FIREBIRD environment variable names, or the one it was built with.
    QString pastaRaiz() const;

    // The engine takes SIGINT and SIGTERM for itself when it starts and then ignores them for the
    // process: put back the handlers the program had before the library was loaded. Called after every
    // attachment.
    static void devolverSinais();

private:
    FbLibrary(QString file, Firebird::IMaster* master) : m_file(std::move(file)), m_master(master) {}

    QString m_file;
    Firebird::IMaster* m_master;
};
