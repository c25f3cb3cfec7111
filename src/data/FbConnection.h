#pragma once

#include "data/FbConnectionSettings.h"
#include "data/FbResultSet.h"

#include <QVariant>
#include <memory>

struct FbSession;
class TravaBancoLocal;

// One attachment to a Firebird database. A statement run while no explicit transaction is active gets
// a transaction of its own, committed when the statement completes (for a select: when its result set
// is closed). Values always travel as parameters: positional "?" with a QVariantList, or named
// ":name" with a QVariantMap. Each statement text is prepared once per attachment and kept (a small
// cache, freed with the attachment); DDL makes the kept ones be prepared again.
class FbConnection
{
public:
    FbConnection();
    ~FbConnection();
    FbConnection(const FbConnection&) = delete;
    FbConnection& operator=(const FbConnection&) = delete;

    void open(const FbConnectionSettings& settings);
    void close();
    // Deletes the attached database; the connection is closed afterwards. The server refuses while
    // others are attached to it.
    void dropDatabase();
    bool isOpen() const;
    const FbConnectionSettings& settings() const { return m_settings; }

    // Statements prepared on the server and statements executed (a select counts once, when opened)
    // since the connection was opened.
    struct StatementCounts
    {
        unsigned long long prepared = 0;
        unsigned long long executed = 0;
    };
    StatementCounts statementCounts() const;

    bool inTransaction() const;
    // read_committed + rec_version. A row locked by another transaction is an error at once, unless a
    // lock timeout is given: then the transaction waits up to that many seconds for the lock.
    void startTransaction(unsigned lockTimeoutSeconds = 0);
    void commit();
    void rollback();

    // Rows affected.
    int execute(const QString& sql, const QVariantList& params = {});
    int execute(const QString& sql, const QVariantMap& params);
    // Like execute, but always in a transaction of its own, committed when the statement completes, also
    // while an explicit transaction is active: its rollback does not take this statement back. The
    // explicit transaction must not hold the rows it changes (no wait: a lock conflict is raised).
    int executeInOwnTransaction(const QString& sql, const QVariantMap& params);
    FbResultSet query(const QString& sql, const QVariantList& params = {});
    FbResultSet query(const QString& sql, const QVariantMap& params);
    // "SELECT GEN_ID(<generator>, <step>) FROM RDB$DATABASE".
    qint64 nextGeneratorValue(const QString& generator, int step = 1);

    // Makes a new database (dialect 3, the given default character set) and detaches from it. Without
    // forced writes the engine leaves flushing to the system: faster, and only fit for scratch databases.
    static void createDatabase(const FbConnectionSettings& settings,
                               const QString& charset = QStringLiteral("UTF8"), bool forcedWrites = true);

private:
    FbSession& session() const;
    int executeIn(const QString& sql, const QVariantList& params, bool ownTransaction);

    FbConnectionSettings m_settings;
    std::unique_ptr<FbSession> m_session;
    // The embedded engine's file, marked for this process's lock folder while attached.
    std::unique_ptr<TravaBancoLocal> m_trava;
};
