#pragma once

#include <QDateTime>
#include <QList>
#include <functional>

// While alive, the clock stands at the given moment and waits return at once, recorded.
class RelogioFalso
{
public:
    explicit RelogioFalso(const QDateTime& agora);
    ~RelogioFalso();
    RelogioFalso(const RelogioFalso&) = delete;
    RelogioFalso& operator=(const RelogioFalso&) = delete;

    const QList<int>& esperas() const { return m_esperas; }
    // Runs in every wait from now on: what happens meanwhile, out of the program's hands.
    void setDuranteEspera(std::function<void()> acao) { m_duranteEspera = std::move(acao); }

private:
    QDateTime m_agora;
    QList<int> m_esperas;
    std::function<void()> m_duranteEspera;
};
