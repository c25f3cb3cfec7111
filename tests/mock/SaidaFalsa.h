#pragma once

#include <QList>

// While alive, ending the process only records the exit code; the caller goes on.
class SaidaFalsa
{
public:
    SaidaFalsa();
    ~SaidaFalsa();
    SaidaFalsa(const SaidaFalsa&) = delete;
    SaidaFalsa& operator=(const SaidaFalsa&) = delete;

    const QList<int>& codigos() const { return m_codigos; }

private:
    QList<int> m_codigos;
};
