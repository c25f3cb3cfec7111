#pragma once

#include <QString>
#include <stdexcept>
#include <vector>

// A failure reported by the Firebird client (or by our wrapper around it). The message is the client's
// own text; codes() holds the gds codes of the status vector so callers can recognise an error
// without parsing its wording.
class FbError : public std::runtime_error
{
public:
    explicit FbError(const QString& message, std::vector<long> codes = {});

    QString message() const { return m_message; }
    const std::vector<long>& codes() const { return m_codes; }
    bool hasCode(long code) const;
    // Another transaction holds (or changed) the row: a lock conflict, or a lock wait that ran out.
    bool isLockConflict() const;

private:
    QString m_message;
    std::vector<long> m_codes;
};
