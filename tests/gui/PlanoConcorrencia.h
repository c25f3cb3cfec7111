#pragma once

#include "data/Tamanhos.h"

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

// What the processes of the several-computers test ask for, shared by the test and the window process it
// starts. The processes that share references work on the same one at the same time: the reference follows
// the time since the start, and its sizes come from a small set of that slice of time, so several
// processes ask for the same new reference and size at once. The others issue numbers for references of
// their own only: all new, and all through the same base.
namespace PlanoConcorrencia {

constexpr int kReferenciasComuns = 24;
constexpr int kReferenciasProprias = 40; // of each process with references of its own
constexpr qint64 kFatiaMs = 1500;
constexpr int kTamanhosDaFatia = 12;
constexpr int kTamanhosPorPedido = 4;

// The records: each reference has one record the command prints (Zebra, to a ZPL file) and one the window
// shows (a page type, to the preview).
inline const QString kCorComando = QStringLiteral("Preto");
inline const QString kCorJanela = QStringLiteral("Azul");
inline const QString kTipoComando = QStringLiteral("60 x 30 - Com Código Barras - ZEBRA");
inline const QString kTipoJanela = QStringLiteral("60 x 30 - Com Código Barras");

inline QString referenciaComum(int indice)
{
    return QStringLiteral("C%1").arg(indice, 2, 10, QLatin1Char('0'));
}

inline QString referenciaPropria(const QString& dono, int vez)
{
    return QStringLiteral("%1-%2").arg(dono).arg(vez % kReferenciasProprias, 2, 10, QLatin1Char('0'));
}

struct Pedido
{
    QString ref;
    QStringList tamanhos; // labels, as Tamanhos names them
};

// dono empty: a process on the shared references; else the owner of its own ones. Tamanhos must be filled.
inline Pedido pedido(const QString& dono, qint64 decorridoMs, int vez, QRandomGenerator& sorte)
{
    Pedido p;
    const int fatia = int(decorridoMs / kFatiaMs);
    QStringList candidatos;
    if (dono.isEmpty()) {
        p.ref = referenciaComum(fatia % kReferenciasComuns);
        for (int i = 0; i < kTamanhosDaFatia; ++i)
            candidatos << Tamanhos[size_t((fatia * kTamanhosDaFatia + i) % kQuantidadeTamanhos)].rotulo;
    } else {
        p.ref = referenciaPropria(dono, vez);
        for (const TTamanho& t : Tamanhos)
            candidatos << t.rotulo;
    }
    while (p.tamanhos.size() < kTamanhosPorPedido)
        p.tamanhos << candidatos.takeAt(int(sorte.bounded(qsizetype(candidatos.size()))));
    return p;
}

} // namespace PlanoConcorrencia
