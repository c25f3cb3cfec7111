#pragma once

// Internal to the Firebird wrapper: a status object for one call sequence, and the translation of
// the client's exceptions into FbError.

#include "data/FbError.h"
#include "data/FbLibrary.h"

#include <firebird/Interface.h>

class FbStatus
{
public:
    explicit FbStatus(const FbLibrary& library);
    ~FbStatus();
    FbStatus(const FbStatus&) = delete;
    FbStatus& operator=(const FbStatus&) = delete;

    Firebird::ThrowStatusWrapper* get() { return &m_wrapper; }

private:
    Firebird::IStatus* m_status;
    Firebird::ThrowStatusWrapper m_wrapper;
};

// The client's formatted message and the gds codes of a status vector.
FbError fbErrorFromStatus(const FbLibrary& library, const Firebird::IStatus* status);

// Runs f(status) and turns the client's exception into FbError.
template <typename F> auto fbCall(const FbLibrary& library, F&& f)
{
    FbStatus status(library);
    try {
        return f(status.get());
    } catch (const Firebird::FbException& e) {
        throw fbErrorFromStatus(library, e.getStatus());
    }
}
