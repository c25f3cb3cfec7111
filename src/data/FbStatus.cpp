/*
 * Wraps one client status object for a sequence of calls, disposed when the wrapper is destroyed,
 * and turns a failed status into an FbError holding the formatted message, the gds codes and the
 * operating system error.
 */
#include "data/FbStatus.h"

FbStatus::FbStatus(const FbLibrary& library) : m_status(library.master()->getStatus()), m_wrapper(m_status) {}

FbStatus::~FbStatus()
{
    m_status->dispose();
}

FbError fbErrorFromStatus(const FbLibrary& library, const Firebird::IStatus* status)
{
    std::vector<long> codes;
    int osError = 0;
    // Each entry is a kind followed by its arguments: a counted string takes two slots (length and
    // pointer), every other kind one.
    for (const intptr_t* v = status->getErrors(); v && *v != isc_arg_end;) {
        const intptr_t kind = *v++;
        if (kind == isc_arg_gds)
            codes.push_back(long(*v++));
        else if (kind == isc_arg_unix)
            osError = int(*v++);
        else if (kind == isc_arg_cstring)
            v += 2;
        else
            ++v;
    }
    char text[4096];
    const unsigned length =
        library.util()->formatStatus(text, sizeof text - 1, const_cast<Firebird::IStatus*>(status));
    // The length is clamped to the buffer before decoding; an empty message gets a generic text.
    QString message = QString::fromUtf8(text, int(std::min<unsigned>(length, sizeof text - 1))).trimmed();
    if (message.isEmpty())
        message = QStringLiteral("Erro desconhecido do Firebird");
    return FbError(message, std::move(codes), osError);
}
