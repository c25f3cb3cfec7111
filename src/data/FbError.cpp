#include "data/FbError.h"

#include <algorithm>

FbError::FbError(const QString& message, std::vector<long> codes)
    : std::runtime_error(message.toStdString()), m_message(message), m_codes(std::move(codes))
{
}

bool FbError::hasCode(long code) const
{
    return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end();
}
