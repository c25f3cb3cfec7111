#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>

struct FbCursor;

// The rows of a select, fetched one at a time. Columns are found by name without regard to case.
// Blob columns are read only when their value is asked for.
class FbResultSet
{
public:
    explicit FbResultSet(std::unique_ptr<FbCursor> cursor);
    FbResultSet(FbResultSet&&) noexcept;
    FbResultSet& operator=(FbResultSet&&) noexcept;
    ~FbResultSet();

    // Moves to the next row; false (and the cursor closed) after the last one.
    bool next();
    bool isOpen() const;
    void close();

    int columnCount() const;
    QString columnName(int index) const;
    int indexOf(const QString& name) const; // -1 when absent
    bool isBlob(int index) const;

    // Null columns give an invalid QVariant. NUMERIC/DECIMAL give FbNumeric; text gives QString.
    QVariant value(int index) const;
    QVariant value(const QString& name) const;
    bool isNull(int index) const;
    bool isNull(const QString& name) const;

private:
    const FbCursor& currentRow() const;
    int requireIndex(const QString& name) const;

    std::unique_ptr<FbCursor> m_cursor;
};
