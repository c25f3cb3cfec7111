#pragma once

#include <QThread>

// The start-up worker: waits while the splash window shows, then asks the GUI thread for the hand-over
// and waits until it is done. Nothing else runs here; it deletes itself when it ends.
class TThreadInicializacao : public QThread
{
    Q_OBJECT

public:
    explicit TThreadInicializacao(int esperaMs, QObject* parent = nullptr);

signals:
    // Emitted from the worker once the wait is over; connect it blocking-queued to the GUI thread.
    void esperaConcluida();

protected:
    void run() override;

private:
    int m_esperaMs;
};
