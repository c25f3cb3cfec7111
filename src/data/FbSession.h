#pragma once

// Internal to the Firebird wrapper: the state an attachment shares with its open cursors.

#include "data/FbLibrary.h"

#include <QString>
#include <firebird/Interface.h>
#include <list>
#include <set>
#include <vector>

struct FbCursor;

// A statement prepared once and kept while the attachment lives. It is lent to one user at a time; one
// that is lent is never freed until it comes back.
struct FbCachedStatement
{
    QString sql;
    Firebird::IStatement* statement = nullptr;
    bool lent = false;
    bool stale = false; // freed when it comes back
};

struct FbSession
{
    FbLibrary* library = nullptr;
    Firebird::IAttachment* attachment = nullptr;
    Firebird::ITransaction* transaction = nullptr; // the explicit one, when started
    std::set<FbCursor*> cursors;
    std::list<FbCachedStatement> statements; // the most recently used first
    static constexpr size_t kCachedStatements = 32;
    unsigned long long prepared = 0; // statements prepared on the server
    unsigned long long executed = 0; // statements executed or opened

    // read_committed + rec_version, read-write. Without a lock timeout it does not wait (nowait): a row
    // locked by another transaction is an immediate error. With one, it waits up to that many seconds.
    Firebird::ITransaction* startTransaction(unsigned lockTimeoutSeconds = 0);
    // Closes the cursors that live in the given transaction (all of them when null).
    void releaseCursors(Firebird::ITransaction* only = nullptr);

    // A prepared statement for sql, lent until giveBack() or dropStatement(): the cached one when it is
    // free, else a new one, kept in the cache when its kind may be kept (a change of the schema may
    // not). DDL makes every cached statement stale first.
    Firebird::IStatement* prepare(Firebird::ThrowStatusWrapper* st, Firebird::ITransaction* tx,
                                  const QString& sql);
    // Back to the cache, or freed when it is not cached or became stale.
    void giveBack(Firebird::IStatement* statement);
    // Freed, whether cached or not: after a failure it is not lent again.
    void dropStatement(Firebird::IStatement* statement);
    // Frees every cached statement; the ones still lent are freed when they come back.
    void discardStatements();
};

// An open select: the statement, its cursor, the current row, and the transaction it reads in
// (its own when the select ran outside an explicit transaction, committed when the cursor ends).
struct FbCursor
{
    FbSession* session = nullptr;
    Firebird::IStatement* statement = nullptr; // lent by the session
    Firebird::IResultSet* resultSet = nullptr;
    Firebird::IMessageMetadata* metadata = nullptr;
    Firebird::ITransaction* transaction = nullptr;
    bool ownsTransaction = false;
    bool onRow = false;
    std::vector<unsigned char> row;
    std::vector<QString> names;

    ~FbCursor() { release(); }
    void release();
};
