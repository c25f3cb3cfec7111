#pragma once

#include "app/AplicacaoRotulim.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

// The window tests run inside the program's own application object, so its error handler is there too.
#define ROTULIM_TESTE_GUI(Classe)                                                                            \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        AplicacaoRotulim app(argc, argv);                                                                    \
        Classe teste;                                                                                        \
        return QTest::qExec(&teste, argc, argv);                                                             \
    }

// Runs acao on the next modal message box as soon as it is on screen. acao must end by pressing one of
// its buttons; it should only record what it sees, so the test compares after the box has closed.
inline void aoAbrirCaixa(std::function<void(QMessageBox*)> acao)
{
    auto* espera = new QTimer;
    espera->setInterval(10);
    QObject::connect(espera, &QTimer::timeout, [espera, acao] {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caixa || !caixa->isVisible())
            return;
        espera->stop();
        espera->deleteLater();
        acao(caixa);
    });
    espera->start();
}

// A click as the user's comes: through the application's event handling, so that an error reaches the same
// handler and message as on screen. Returns when the click's handler has returned.
inline void clicarComoUsuario(QAbstractButton* botao)
{
    bool feito = false;
    QMetaObject::invokeMethod(botao, &QAbstractButton::click, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        botao, [&feito] { feito = true; }, Qt::QueuedConnection);
    while (!feito)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// The box's buttons as they stand on screen, left to right.
inline QList<QAbstractButton*> botoesNaTela(QMessageBox* caixa)
{
    QList<QAbstractButton*> botoes = caixa->buttons();
    std::sort(botoes.begin(), botoes.end(), [](QAbstractButton* a, QAbstractButton* b) {
        return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
    });
    return botoes;
}
