#pragma once

// Internal to the Firebird wrapper: the state an attachment shares with its open cursors.

#include "data/FbLibrary.h"

#include <firebird/Interface.h>
#include <set>
#include <vector>

struct FbCursor;

struct FbSession
{
    FbLibrary* library = nullptr;
    Firebird::IAttachment* attachment = nullptr;
    Firebird::ITransaction* transaction = nullptr; // the explicit one, when started
    std::set<FbCursor*> cursors;

    // read_committed + rec_version, read-write. Without a lock timeout it does not wait (nowait): a row
    // locked by another transaction is an immediate error. With one, it waits up to that many seconds.
    Firebird::ITransaction* startTransaction(unsigned lockTimeoutSeconds = 0);
    // Closes the cursors that live in the given transaction (all of them when null).
    void releaseCursors(Firebird::ITransaction* only = nullptr);
};

// An open select: the statement, its cursor, the current row, and the transaction it reads in
// (its own when the select ran outside an explicit transaction, committed when the cursor ends).
struct FbCursor
{
    FbSession* session = nullptr;
    Firebird::IStatement* statement = nullptr;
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
