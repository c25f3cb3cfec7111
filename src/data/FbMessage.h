#pragma once

// Internal to the Firebird wrapper: moving values between QVariant and the client's message buffers.

#include "data/FbLibrary.h"

#include <QVariant>
#include <firebird/Interface.h>
#include <vector>

// The input message of one execution: metadata shaped after the values given (texts travel in UTF-8,
// or Windows-1252 for parameters whose column has no character set), and the filled buffer.
class FbInputMessage
{
public:
    FbInputMessage(const FbLibrary& library, Firebird::IAttachment* attachment, Firebird::ITransaction* transaction,
                   Firebird::IMessageMetadata* described, const QVariantList& values);
    ~FbInputMessage();
    FbInputMessage(const FbInputMessage&) = delete;
    FbInputMessage& operator=(const FbInputMessage&) = delete;

    Firebird::IMessageMetadata* metadata() const { return m_metadata; }
    unsigned char* buffer() { return m_buffer.empty() ? nullptr : m_buffer.data(); }

private:
    Firebird::IMessageMetadata* m_metadata = nullptr;
    std::vector<unsigned char> m_buffer;
};

namespace FbMessage {
// One column of a fetched row. Blobs are read only when readBlobs is set (otherwise an invalid QVariant):
// a binary blob gives its bytes, a text blob (sub-type 1) its text. To have the bytes of a column declared
// as text, select it as CAST(... AS BLOB SUB_TYPE BINARY).
QVariant decode(const FbLibrary& library, Firebird::IAttachment* attachment, Firebird::ITransaction* transaction,
                Firebird::IMessageMetadata* metadata, unsigned index, const unsigned char* buffer, bool readBlobs);
// The blob's bytes as stored, or (asStored false) a text blob transliterated into the connection's
// character set.
QByteArray readBlob(const FbLibrary& library, Firebird::IAttachment* attachment,
                    Firebird::ITransaction* transaction, ISC_QUAD id, bool asStored);
} // namespace FbMessage
