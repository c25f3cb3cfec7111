#pragma once

#include <QDateTime>
#include <QList>

// While alive, the clock stands at the given moment and waits return at once, recorded.
class RelogioFalso
{
public:
    explicit RelogioFalso(const QDateTime& agora);
    ~RelogioFalso();
    RelogioFalso(const RelogioFalso&) = delete;
    RelogioFalso& operator=(const RelogioFalso&) = delete;

    const QList<int>& esperas() const { return m_esperas; }

private:
    QDateTime m_agora;
    QList<int> m_esperas;
};
