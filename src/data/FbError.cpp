#include "data/FbError.h"

#include <algorithm>
#include <ibase.h>

FbError::FbError(const QString& message, std::vector<long> codes, int osError)
    : std::runtime_error(message.toStdString()), m_message(message), m_codes(std::move(codes)), m_osError(osError)
{
}

QString FbError::textoParaUsuario() const
{
    if (m_explicacao.isEmpty())
        return m_message;
    return m_explicacao + QStringLiteral("\r\n\r\nDetalhe técnico: ") + m_message;
}

bool FbError::hasCode(long code) const
{
    return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end();
}

bool FbError::isLockConflict() const
{
    // A wait that runs out is reported like a conflict without wait (deadlock, update conflict);
    // isc_lock_timeout and isc_lock_conflict come with other kinds of locks.
    return hasCode(isc_deadlock) || hasCode(isc_update_conflict) || hasCode(isc_lock_timeout) ||
           hasCode(isc_lock_conflict);
}
