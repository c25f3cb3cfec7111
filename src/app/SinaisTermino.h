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

private:
    QSocketNotifier* m_aviso = nullptr;
};
