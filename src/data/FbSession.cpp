#include "data/FbSession.h"

#include "data/FbStatus.h"

Firebird::ITransaction* FbSession::startTransaction()
{
    static const unsigned char kTpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                         isc_tpb_rec_version, isc_tpb_nowait};
    return fbCall(*library, [&](Firebird::ThrowStatusWrapper* st) {
        return attachment->startTransaction(st, sizeof kTpb, kTpb);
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
