/*
 * Moves values between QVariant and the raw message buffers of the Firebird client. FbInputMessage
 * turns the server's description of a statement's parameters into metadata reshaped after the
 * actual values, then fills a buffer laid out by that metadata; blob parameters are written first,
 * through the same attachment and transaction, and only their ids go into the buffer.
 * FbMessage::decode reads one column of a fetched row back out, using the column metadata for
 * offset, type, scale and character set, and reads blobs through readBlob when asked to.
 */
#include "data/FbMessage.h"

#include "data/FbError.h"
#include "data/FbNumeric.h"
#include "data/FbStatus.h"
#include "data/Win1252.h"

#include <QDateTime>
#include <cstring>

namespace {

// Firebird's numeric character set ids, as reported by getCharSet.
constexpr unsigned kCharsetNone = 0;
constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetUtf8 = 4;

// Columns with no character set are read as Windows-1252; any other id, not only UTF-8, is read as
// UTF-8.
QString decodeText(const char* data, int length, unsigned charset)
{
    if (charset == kCharsetNone)
        return Win1252::decode(QByteArray(data, length));
    return QString::fromUtf8(data, length);
}

QByteArray encodeText(const QString& text, unsigned charset)
{
    return charset == kCharsetNone ? Win1252::encode(text) : text.toUtf8();
}

// Creates a new blob in the given transaction and writes the bytes in segments of at most 32768:
// 70000 bytes go as 32768, 32768 and 4464. Empty input writes no segment and still yields an id.
// On failure the blob interface is released before the exception goes on.
ISC_QUAD writeBlob(const FbLibrary& library, Firebird::IAttachment* attachment, Firebird::ITransaction* transaction,
                   const QByteArray& bytes)
{
    return fbCall(library, [&](Firebird::ThrowStatusWrapper* st) {
        ISC_QUAD id{};
        Firebird::IBlob* blob = attachment->createBlob(st, transaction, &id, 0, nullptr);
        try {
            constexpr int kSegment = 32768;
            for (int offset = 0; offset < bytes.size(); offset += kSegment) {
                const int n = std::min<int>(kSegment, int(bytes.size()) - offset);
                blob->putSegment(st, unsigned(n), bytes.constData() + offset);
            }
            blob->close(st);
        } catch (...) {
            blob->release();
            throw;
        }
        return id;
    });
}

// The wire description of one parameter: SQL type, scale, byte length, character set id and
// sub-type.
struct Shape
{
    unsigned type;
    int scale = 0;
    unsigned length = 0;
    unsigned charset = 0;
    int subType = 0;
};

// The type a value travels as. Nulls keep the described type.
Shape shapeFor(const QVariant& value, const Shape& described)
{
    // A null value sends no data, so the server's own description is kept as it is.
    if (value.isNull())
        return described;
    // Blob parameters keep their type whatever the value; the constructor writes a blob and stores
    // only its id.
    if (described.type == SQL_BLOB)
        return described;
    switch (value.typeId()) {
    case QMetaType::QString: {
        // NONE and OCTETS are kept so the bytes match the column as is; every other character set
        // is sent as UTF-8.
        const unsigned charset = (described.charset == kCharsetNone || described.charset == kCharsetOctets)
                                     ? described.charset
                                     : kCharsetUtf8;
        // The length is the encoded byte count, at least 1: "ção" in UTF-8 is 5 bytes, so
        // VARYING(5); an empty string still gets VARYING(1).
        return {SQL_VARYING, 0, unsigned(std::max<qsizetype>(1, encodeText(value.toString(), charset).size())), charset};
    }
    case QMetaType::QByteArray:
        return {SQL_VARYING, 0, unsigned(std::max<qsizetype>(1, value.toByteArray().size())), kCharsetOctets};
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::Bool:
        // All integer types and bool travel as a 64-bit integer at scale 0; the server converts
        // them to the column's type.
        return {SQL_INT64, 0, 8};
    case QMetaType::Double:
    case QMetaType::Float:
        return {SQL_DOUBLE, 0, 8};
    case QMetaType::QDate:
        return {SQL_TYPE_DATE, 0, 4};
    case QMetaType::QTime:
        return {SQL_TYPE_TIME, 0, 4};
    case QMetaType::QDateTime:
        return {SQL_TIMESTAMP, 0, 8};
    default:
        // An FbNumeric travels as its raw integer with its own scale, so {125, -1} is sent as 125
        // at scale -1.
        if (value.canConvert<FbNumeric>() && value.typeId() == qMetaTypeId<FbNumeric>())
            return {SQL_INT64, value.value<FbNumeric>().scale, 8};
        throw FbError(QStringLiteral("Tipo de parâmetro não suportado: %1").arg(QString::fromLatin1(value.typeName())));
    }
}

} // namespace

// Throws FbError when the number of values differs from what the statement expects, or when a
// value's type has no wire form.
FbInputMessage::FbInputMessage(const FbLibrary& library, Firebird::IAttachment* attachment,
                               Firebird::ITransaction* transaction, Firebird::IMessageMetadata* described,
                               const QVariantList& values)
{
    fbCall(library, [&](Firebird::ThrowStatusWrapper* st) {
        const unsigned count = described->getCount(st);
        if (count != unsigned(values.size()))
            throw FbError(QStringLiteral("A instrução espera %1 parâmetro(s), mas recebeu %2.")
                              .arg(count)
                              .arg(values.size()));
        // No parameters: the server's metadata is reused, with an added reference that the
        // destructor's release balances.
        if (count == 0) {
            described->addRef();
            m_metadata = described;
            return;
        }
        // Each parameter is reshaped in order, and the shapes are kept for the fill loop below,
        // since that loop has to agree with the lengths chosen here.
        Firebird::IMetadataBuilder* builder = described->getBuilder(st);
        std::vector<Shape> shapes;
        try {
            for (unsigned i = 0; i < count; ++i) {
                const Shape d{described->getType(st, i), described->getScale(st, i), described->getLength(st, i),
                              described->getCharSet(st, i), described->getSubType(st, i)};
                const Shape s = shapeFor(values[int(i)], d);
                builder->setType(st, i, s.type);
                builder->setScale(st, i, s.scale);
                builder->setLength(st, i, s.length);
                builder->setCharSet(st, i, s.charset);
                builder->setSubType(st, i, s.subType);
                shapes.push_back(s);
            }
            m_metadata = builder->getMetadata(st);
        } catch (...) {
            // The builder is released on both paths; the metadata it produced is held separately
            // in m_metadata.
            builder->release();
            throw;
        }
        builder->release();

        // Zero-filled, so padding and unused bytes are defined before the fields are written at
        // the offsets the new metadata gives.
        m_buffer.assign(m_metadata->getMessageLength(st), 0);
        for (unsigned i = 0; i < count; ++i) {
            const QVariant& v = values[int(i)];
            unsigned char* field = m_buffer.data() + m_metadata->getOffset(st, i);
            // Firebird's null indicator is a short: -1 marks null, 0 marks a value.
            auto* isNull = reinterpret_cast<short*>(m_buffer.data() + m_metadata->getNullOffset(st, i));
            *isNull = v.isNull() ? -1 : 0;
            if (v.isNull())
                continue;
            const Shape& s = shapes[i];
            switch (s.type) {
            case SQL_VARYING: {
                const QByteArray bytes = v.typeId() == QMetaType::QByteArray ? v.toByteArray()
                                                                             : encodeText(v.toString(), s.charset);
                // VARYING layout is a 2-byte length followed by the bytes; the length fits the
                // field because shapeFor sized it from the same encoding.
                const auto n = static_cast<unsigned short>(bytes.size());
                std::memcpy(field, &n, sizeof n);
                std::memcpy(field + sizeof n, bytes.constData(), n);
                break;
            }
            case SQL_INT64: {
                // For FbNumeric the raw integer goes in unchanged, since the scale is already in
                // the metadata.
                qint64 n = v.typeId() == qMetaTypeId<FbNumeric>() ? v.value<FbNumeric>().value : v.toLongLong();
                std::memcpy(field, &n, sizeof n);
                break;
            }
            case SQL_DOUBLE: {
                const double d = v.toDouble();
                std::memcpy(field, &d, sizeof d);
                break;
            }
            case SQL_TYPE_DATE: {
                const QDate d = v.toDate();
                const ISC_DATE date = library.util()->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
                std::memcpy(field, &date, sizeof date);
                break;
            }
            case SQL_TYPE_TIME: {
                const QTime t = v.toTime();
                const ISC_TIME time = library.util()->encodeTime(unsigned(t.hour()), unsigned(t.minute()),
                                                                 unsigned(t.second()), unsigned(t.msec()) * 10);
                std::memcpy(field, &time, sizeof time);
                break;
            }
            case SQL_TIMESTAMP: {
                const QDateTime dt = v.toDateTime();
                ISC_TIMESTAMP ts;
                ts.timestamp_date = library.util()->encodeDate(unsigned(dt.date().year()), unsigned(dt.date().month()),
                                                               unsigned(dt.date().day()));
                ts.timestamp_time = library.util()->encodeTime(unsigned(dt.time().hour()), unsigned(dt.time().minute()),
                                                               unsigned(dt.time().second()), unsigned(dt.time().msec()) * 10);
                std::memcpy(field, &ts, sizeof ts);
                break;
            }
            case SQL_BLOB: {
                // Text for a blob is encoded in the column's own character set, which shapeFor
                // left unchanged for blobs.
                const QByteArray bytes =
                    v.typeId() == QMetaType::QByteArray ? v.toByteArray() : encodeText(v.toString(), s.charset);
                // The blob is created and filled now, inside the same transaction the statement
                // will run in.
                const ISC_QUAD id = writeBlob(library, attachment, transaction, bytes);
                std::memcpy(field, &id, sizeof id);
                break;
            }
            default:
                throw FbError(QStringLiteral("Tipo de parâmetro não suportado (%1).").arg(s.type));
            }
        }
    });
}

FbInputMessage::~FbInputMessage()
{
    if (m_metadata)
        m_metadata->release();
}

// A text blob read with the target set to NONE keeps its stored bytes; without a blob parameter
// block the server transliterates.
QByteArray FbMessage::readBlob(const FbLibrary& library, Firebird::IAttachment* attachment,
                               Firebird::ITransaction* transaction, ISC_QUAD id, bool asStored)
{
    // Without a target character set the server transliterates a blob stored as text into the
    // connection's one, even when the select handed it out as binary.
    static const unsigned char kAsStored[] = {isc_bpb_version1, isc_bpb_target_interp, 1, kCharsetNone};
    return fbCall(library, [&](Firebird::ThrowStatusWrapper* st) {
        QByteArray bytes;
        Firebird::IBlob* blob = asStored
                                    ? attachment->openBlob(st, transaction, &id, sizeof kAsStored, kAsStored)
                                    : attachment->openBlob(st, transaction, &id, 0, nullptr);
        try {
            // 65535 is the largest segment the 16-bit segment length can describe.
            char chunk[65535];
            for (;;) {
                unsigned got = 0;
                // Partial-segment results still report the bytes they filled in got, so every
                // result except no-data is appended.
                const int result = blob->getSegment(st, sizeof chunk, chunk, &got);
                if (result == Firebird::IStatus::RESULT_NO_DATA)
                    break;
                bytes.append(chunk, int(got));
            }
            blob->close(st);
        } catch (...) {
            blob->release();
            throw;
        }
        return bytes;
    });
}

QVariant FbMessage::decode(const FbLibrary& library, Firebird::IAttachment* attachment,
                           Firebird::ITransaction* transaction, Firebird::IMessageMetadata* metadata, unsigned index,
                           const unsigned char* buffer, bool readBlobs)
{
    return fbCall(library, [&](Firebird::ThrowStatusWrapper* st) -> QVariant {
        // A nonzero null indicator gives an invalid QVariant without looking at the field.
        if (*reinterpret_cast<const short*>(buffer + metadata->getNullOffset(st, index)))
            return {};
        const unsigned char* field = buffer + metadata->getOffset(st, index);
        const unsigned type = metadata->getType(st, index);
        const int scale = metadata->getScale(st, index);
        const unsigned charset = metadata->getCharSet(st, index);
        // A scaled integer becomes an FbNumeric: a NUMERIC(9,2) holding 1250 with scale -2 decodes
        // to {1250, -2}, meaning 12.50.
        auto scaled = [&](qint64 n) -> QVariant {
            if (scale == 0)
                return n;
            return QVariant::fromValue(FbNumeric{n, scale});
        };
        switch (type) {
        case SQL_TEXT: {
            const auto length = int(metadata->getLength(st, index));
            const auto* text = reinterpret_cast<const char*>(field);
            // Fixed-length OCTETS columns are returned whole, with no trimming of their bytes.
            if (charset == kCharsetOctets)
                return QByteArray(text, length);
            int n = length;
            // CHAR values are space-padded to the declared length; trailing spaces are dropped, so
            // "AB  " (length 4) gives "AB".
            while (n > 0 && text[n - 1] == ' ')
                --n;
            return decodeText(text, n, charset);
        }
        case SQL_VARYING: {
            unsigned short n;
            std::memcpy(&n, field, sizeof n);
            const auto* text = reinterpret_cast<const char*>(field + sizeof n);
            if (charset == kCharsetOctets)
                return QByteArray(text, n);
            return decodeText(text, n, charset);
        }
        case SQL_SHORT: {
            qint16 n;
            std::memcpy(&n, field, sizeof n);
            return scale == 0 ? QVariant(int(n)) : scaled(n);
        }
        case SQL_LONG: {
            qint32 n;
            std::memcpy(&n, field, sizeof n);
            return scale == 0 ? QVariant(int(n)) : scaled(n);
        }
        case SQL_INT64: {
            qint64 n;
            std::memcpy(&n, field, sizeof n);
            return scale == 0 ? QVariant(qlonglong(n)) : scaled(n);
        }
        case SQL_FLOAT: {
            float f;
            std::memcpy(&f, field, sizeof f);
            return double(f);
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double d;
            std::memcpy(&d, field, sizeof d);
            return d;
        }
        case SQL_BOOLEAN:
            return bool(*field);
        case SQL_TYPE_DATE: {
            ISC_DATE date;
            std::memcpy(&date, field, sizeof date);
            unsigned y, m, d;
            library.util()->decodeDate(date, &y, &m, &d);
            return QDate(int(y), int(m), int(d));
        }
        case SQL_TYPE_TIME: {
            ISC_TIME time;
            std::memcpy(&time, field, sizeof time);
            unsigned h, mi, s, frac;
            library.util()->decodeTime(time, &h, &mi, &s, &frac);
            // The fraction is in ten-thousandths of a second; dividing by 10 gives milliseconds,
            // dropping the last digit.
            return QTime(int(h), int(mi), int(s), int(frac / 10));
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            std::memcpy(&ts, field, sizeof ts);
            unsigned y, m, d, h, mi, s, frac;
            library.util()->decodeDate(ts.timestamp_date, &y, &m, &d);
            library.util()->decodeTime(ts.timestamp_time, &h, &mi, &s, &frac);
            return QDateTime(QDate(int(y), int(m), int(d)), QTime(int(h), int(mi), int(s), int(frac / 10)));
        }
        case SQL_BLOB: {
            // Without readBlobs the blob is not opened at all and the column reads as an invalid
            // QVariant.
            if (!readBlobs)
                return {};
            ISC_QUAD id;
            std::memcpy(&id, field, sizeof id);
            // Sub-type 1 is text: it is read transliterated and decoded with the column's
            // character set; any other sub-type is read as stored and returned as bytes.
            const bool text = metadata->getSubType(st, index) == 1;
            const QByteArray bytes = readBlob(library, attachment, transaction, id, !text);
            if (text)
                return decodeText(bytes.constData(), int(bytes.size()), charset);
            return bytes;
        }
        default:
            throw FbError(QStringLiteral("Tipo de coluna não suportado (%1).").arg(type));
        }
    });
}
