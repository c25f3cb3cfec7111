#include "data/FbSession.h"

#include "data/FbStatus.h"

Firebird::ITransaction* FbSession::startTransaction(unsigned lockTimeoutSeconds)
{
    return fbCall(*library, [&](Firebird::ThrowStatusWrapper* st) {
        Firebird::IXpbBuilder* tpb =
            library->util()->getXpbBuilder(st, Firebird::IXpbBuilder::TPB, nullptr, 0);
        try {
            tpb->insertTag(st, isc_tpb_write);
            tpb->insertTag(st, isc_tpb_read_committed);
            tpb->insertTag(st, isc_tpb_rec_version);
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
        FbCursor* cursor = *it++;
        if (!only || cursor->transaction == only)
            cursor->release();
    }
}

void FbCursor::release()
{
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
        resultSet->release();
    }
    resultSet = nullptr;
    if (metadata)
        metadata->release();
    metadata = nullptr;
    try {
        if (statement)
            statement->free(st);
    } catch (const Firebird::FbException&) {
        statement->release();
    }
    statement = nullptr;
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
