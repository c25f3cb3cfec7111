/*
 * Starts transactions on the session's attachment, closes its cursors, and keeps a
 * most-recently-used-first cache of prepared statements that are lent to one user at a time.
 * prepare() either lends a free cached statement with the same SQL or prepares a new one and
 * caches it when its kind allows. giveBack() or dropStatement() ends each loan. A cursor's
 * release() takes itself out of the session's cursor set and returns its statement through
 * giveBack(), so the cursor set and the cache are the state these methods share. After DDL,
 * statements still lent are marked stale and freed when they come back.
 */
#include "data/FbSession.h"

#include "data/FbStatus.h"

Firebird::ITransaction* FbSession::startTransaction(unsigned lockTimeoutSeconds)
{
    return fbCall(*library, [&](Firebird::ThrowStatusWrapper* st) {
        Firebird::IXpbBuilder* tpb =
            library->util()->getXpbBuilder(st, Firebird::IXpbBuilder::TPB, nullptr, 0);
        // The builder is disposed on both paths: a client exception thrown while building or
        // starting would otherwise skip the dispose.
        try {
            tpb->insertTag(st, isc_tpb_write);
            tpb->insertTag(st, isc_tpb_read_committed);
            tpb->insertTag(st, isc_tpb_rec_version);
            // Example: 10 gives wait with lock_timeout 10; 0 gives nowait.
            if (lockTimeoutSeconds > 0) {
                tpb->insertTag(st, isc_tpb_wait);
                tpb->insertInt(st, isc_tpb_lock_timeout, int(lockTimeoutSeconds));
            } else {
                tpb->insertTag(st, isc_tpb_nowait);
            }
            Firebird::ITransaction* tx =
                attachment->startTransaction(st, tpb->getBufferLength(st), tpb->getBuffer(st));
            tpb->dispose();
            return tx;
        } catch (...) {
            tpb->dispose();
            throw;
        }
    });
}

void FbSession::releaseCursors(Firebird::ITransaction* only)
{
    for (auto it = cursors.begin(); it != cursors.end();) {
        // The iterator moves on before release(), because release() erases this cursor from the
        // set and would invalidate an iterator still pointing at it.
        FbCursor* cursor = *it++;
        if (!only || cursor->transaction == only)
            cursor->release();
    }
}

void FbCursor::release()
{
    // A null session means the cursor was already released; the destructor calls release() again,
    // and this makes that second call do nothing.
    if (!session)
        return;
    FbSession* s = session;
    session = nullptr;
    s->cursors.erase(this);
    FbStatus status(*s->library);
    Firebird::ThrowStatusWrapper* st = status.get();
    // Closing quietly: a cursor ends on every path, and a failure here has nobody to report to.
    try {
        if (resultSet)
            resultSet->close(st);
    } catch (const Firebird::FbException&) {
        // When close fails, the result set is still released so the handle is not kept.
        resultSet->release();
    }
    resultSet = nullptr;
    if (metadata)
        metadata->release();
    metadata = nullptr;
    if (statement)
        s->giveBack(statement);
    statement = nullptr;
    // A transaction the cursor owns is committed; if the commit fails it is rolled back, and if
    // that fails too the handle is only released.
    if (ownsTransaction && transaction) {
        try {
            transaction->commit(st);
        } catch (const Firebird::FbException&) {
            try {
                transaction->rollback(st);
            } catch (const Firebird::FbException&) {
                transaction->release();
            }
        }
    }
    transaction = nullptr;
    onRow = false;
}

namespace {

bool mayBeCached(unsigned type)
{
    switch (type) {
    case isc_info_sql_stmt_select:
    case isc_info_sql_stmt_insert:
    case isc_info_sql_stmt_update:
    case isc_info_sql_stmt_delete:
    case isc_info_sql_stmt_exec_procedure:
    case isc_info_sql_stmt_select_for_upd:
        return true;
    default:
        return false;
    }
}

void freeQuietly(const FbLibrary& library, Firebird::IStatement* statement)
{
    FbStatus status(library);
    try {
        statement->free(status.get());
    } catch (const Firebird::FbException&) {
        statement->release();
    }
}

} // namespace

Firebird::IStatement* FbSession::prepare(Firebird::ThrowStatusWrapper* st, Firebird::ITransaction* tx,
                                         const QString& sql)
{
    for (auto it = statements.begin(); it != statements.end(); ++it) {
        // A lent statement is skipped so that two users never share one; a stale one is waiting to
        // be freed and must not be handed out again.
        if (it->sql != sql || it->lent || it->stale)
            continue;
        it->lent = true;
        // splice moves the entry to the front without invalidating it, which keeps the list
        // ordered by most recent use.
        statements.splice(statements.begin(), statements, it);
        return it->statement;
    }
    Firebird::IStatement* statement = attachment->prepare(st, tx, 0, sql.toUtf8().constData(), SQL_DIALECT_V6,
                                                          Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    ++prepared;
    unsigned type = 0;
    try {
        // The new statement is in no cache yet, so on failure it is released here or nothing would
        // ever free it.
        type = statement->getType(st);
    } catch (...) {
        statement->release();
        throw;
    }
    // DDL frees every idle cached statement and marks the lent ones stale; the DDL statement
    // itself is then returned uncached, since mayBeCached() refuses it.
    if (type == isc_info_sql_stmt_ddl)
        discardStatements();
    if (!mayBeCached(type))
        return statement;
    // Room is made by freeing the least recently used statement that is not lent.
    if (statements.size() >= kCachedStatements) {
        // The walk starts at the back, the least recently used end. Example: with all 32 entries
        // lent, nothing is freed, the size stays 32, the check below skips caching, and the new
        // statement is returned uncached, so giveBack() later frees it.
        for (auto it = statements.end(); it != statements.begin();) {
            --it;
            if (!it->lent) {
                freeQuietly(*library, it->statement);
                statements.erase(it);
                break;
            }
        }
    }
    if (statements.size() < kCachedStatements)
        statements.push_front(FbCachedStatement{sql, statement, true, false});
    return statement;
}

void FbSession::giveBack(Firebird::IStatement* statement)
{
    for (auto it = statements.begin(); it != statements.end(); ++it) {
        if (it->statement != statement)
            continue;
        it->lent = false;
        if (it->stale) {
            freeQuietly(*library, statement);
            statements.erase(it);
        }
        return;
    }
    // A statement not found in the cache was never cached and is freed at once.
    freeQuietly(*library, statement);
}

void FbSession::dropStatement(Firebird::IStatement* statement)
{
    for (auto it = statements.begin(); it != statements.end(); ++it) {
        if (it->statement == statement) {
            statements.erase(it);
            break;
        }
    }
    freeQuietly(*library, statement);
}

void FbSession::discardStatements()
{
    for (auto it = statements.begin(); it != statements.end();) {
        if (it->lent) {
            it->stale = true;
            ++it;
            continue;
        }
        freeQuietly(*library, it->statement);
        // erase returns the following entry, so the loop goes on without an invalid iterator.
        it = statements.erase(it);
    }
}
