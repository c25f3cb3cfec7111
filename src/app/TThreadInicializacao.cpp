/*
 * The worker only sleeps the given time and emits esperaConcluida; the finished signal deletes it
 * through deleteLater.
 */
#include "app/TThreadInicializacao.h"

TThreadInicializacao::TThreadInicializacao(int esperaMs, QObject* parent)
    : QThread(parent), m_esperaMs(esperaMs)
{
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void TThreadInicializacao::run()
{
    QThread::msleep(static_cast<unsigned long>(m_esperaMs));
    emit esperaConcluida();
}
