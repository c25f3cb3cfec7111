#pragma once

#include <QObject>

class QAbstractButton;

// A double click on a button is one click. The toolkit turns the second press of a double click into a
// press of its own, so a button that starts a long action (a generation, a print) would start it twice.
class FiltroCliqueDuplo : public QObject
{
public:
    // The filter belongs to the button.
    static void instalar(QAbstractButton* botao);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    using QObject::QObject;
};
