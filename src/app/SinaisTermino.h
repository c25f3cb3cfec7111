#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM (the session ending, kill) and SIGINT (Ctrl+C in a terminal) end the program the orderly way:
// the handler only writes to a pipe, and the message loop quits when it reads it.
class SinaisTermino : public QObject
{
    Q_OBJECT

public:
    explicit SinaisTermino(QObject* parent = nullptr);

    // While set, a signal ends the process at once instead of leaving the event loop: for waits in
    // which nothing is open that an orderly end would save.
    static void encerrarSemEsperar(bool sim);

private:
    QSocketNotifier* m_aviso = nullptr;
};
