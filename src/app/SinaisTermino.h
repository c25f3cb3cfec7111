#pragma once

#include <QObject>
#include <functional>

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
    // While set, a signal first runs retirar (a job being sent to a printer is withdrawn, within a short
    // bound) and then ends the process at once: what the user did not see finish must not print later.
    static void definirRetirada(std::function<void()> retirar);

private:
    QSocketNotifier* m_aviso = nullptr;
};
