#pragma once

#include <QApplication>

// The application object: name and title "Rotulim", and the general error handler around every event.
class AplicacaoRotulim : public QApplication
{
    Q_OBJECT

public:
    AplicacaoRotulim(int& argc, char** argv);

    // Qt's own texts (standard buttons and dialogs) in Brazilian Portuguese.
    void instalarTraducoes();

    // An exception leaving an event handler ends that handler only: its message is shown and the
    // application goes on.
    bool notify(QObject* receptor, QEvent* evento) override;
};
