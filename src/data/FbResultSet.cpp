/*
 * Steps through the rows of an open cursor and decodes columns on demand. next() fetches a whole
 * row into the cursor's row buffer; value() and isNull() then read from that buffer through the
 * cursor's metadata, and both need next() to have returned true first. When fetching ends, the
 * cursor is released; the FbResultSet itself stays movable and can be asked for column names.
 */
#include "data/FbResultSet.h"

#include "data/FbError.h"
#include "data/FbMessage.h"
#include "data/FbSession.h"
#include "data/FbStatus.h"

FbResultSet::FbResultSet(std::unique_ptr<FbCursor> cursor) : m_cursor(std::move(cursor)) {}
FbResultSet::FbResultSet(FbResultSet&&) noexcept = default;
FbResultSet& FbResultSet::operator=(FbResultSet&&) noexcept = default;
FbResultSet::~FbResultSet() = default;

bool FbResultSet::next()
{
    if (!isOpen())
        return false;
    FbCursor& c = *m_cursor;
    const int result = fbCall(*c.session->library, [&](Firebird::ThrowStatusWrapper* st) {
        return c.resultSet->fetchNext(st, c.row.data());
    });
    // Any fetch result other than RESULT_OK, the end of the data included, leaves no current row
    // and releases the cursor.
    c.onRow = result == Firebird::IStatus::RESULT_OK;
    if (!c.onRow)
        c.release();
    return c.onRow;
}

bool FbResultSet::isOpen() const
{
    // Open means there is a cursor and it still has a session; close() and the end of fetching
    // both go through release().
    return m_cursor && m_cursor->session;
}

void FbResultSet::close()
{
    if (m_cursor)
        m_cursor->release();
}

int FbResultSet::columnCount() const
{
    // Counts the names held by the cursor, whether or not it is still open.
    return m_cursor ? int(m_cursor->names.size()) : 0;
}

QString FbResultSet::columnName(int index) const
{
    return m_cursor && index >= 0 && index < columnCount() ? m_cursor->names[size_t(index)] : QString();
}

int FbResultSet::indexOf(const QString& name) const
{
    // The first name that matches wins when a select has two columns with the same name.
    for (int i = 0; i < columnCount(); ++i)
        if (m_cursor->names[size_t(i)].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool FbResultSet::isBlob(int index) const
{
    if (!isOpen() || index < 0 || index >= columnCount())
        return false;
    return fbCall(*m_cursor->session->library, [&](Firebird::ThrowStatusWrapper* st) {
        return m_cursor->metadata->getType(st, unsigned(index)) == SQL_BLOB;
    });
}

int FbResultSet::requireIndex(const QString& name) const
{
    const int index = indexOf(name);
    if (index < 0)
        throw FbError(QStringLiteral("Coluna não encontrada: %1").arg(name));
    return index;
}

const FbCursor& FbResultSet::currentRow() const
{
    // Needs a successful next(): before the first fetch, after the last, or after close(), this
    // throws.
    if (!isOpen() || !m_cursor->onRow)
        throw FbError(QStringLiteral("Não há linha atual no resultado da consulta."));
    return *m_cursor;
}

QVariant FbResultSet::value(int index) const
{
    const FbCursor& c = currentRow();
    if (index < 0 || index >= columnCount())
        throw FbError(QStringLiteral("Coluna fora do resultado: %1").arg(index));
    // Blobs are read, so each call on a blob column opens and reads that blob again.
    return FbMessage::decode(*c.session->library, c.session->attachment, c.transaction, c.metadata, unsigned(index),
                             c.row.data(), true);
}

QVariant FbResultSet::value(const QString& name) const
{
    return value(requireIndex(name));
}

bool FbResultSet::isNull(int index) const
{
    const FbCursor& c = currentRow();
    return fbCall(*c.session->library, [&](Firebird::ThrowStatusWrapper* st) {
        // Reads the null indicator straight from the row buffer, with no decoding of the value.
        return *reinterpret_cast<const short*>(c.row.data() + c.metadata->getNullOffset(st, unsigned(index))) != 0;
    });
}

bool FbResultSet::isNull(const QString& name) const
{
    return isNull(requireIndex(name));
}
