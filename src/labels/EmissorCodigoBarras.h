#pragma once

#include "labels/RegistroEtiqueta.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <chrono>

class FbConnection;

// The EAN-13 number of a reference and size: the record's own EAN, else the number issued before for
// (REF, size), else a new one from the base in TBLCONFIG. The numbers a generation needs are looked up
// and issued by one statement on the server, in one transaction: for each size in turn it looks the
// number up and, when there is none, locks the configuration row, looks again, stores the COD_BARRAS row
// and advances the base; two copies of the program can never issue the same number. While another copy
// holds the row, the issue waits for it, up to a few seconds; when the wait runs out it fails with
// kOutroComputador. Any failure rolls back and leaves nothing behind. The emissor commits and rolls back
// only the transaction it started: while the connection is in another one (a record being edited), it
// issues nothing and fails with kEdicaoAberta, leaving that transaction as it was.
class EmissorCodigoBarras
{
public:
    static constexpr std::chrono::seconds kEsperaPadrao{5};
    static const QString kOutroComputador;
    static const QString kEdicaoAberta;

    explicit EmissorCodigoBarras(FbConnection& conexao, std::chrono::seconds espera = kEsperaPadrao)
        : m_conexao(conexao), m_espera(espera)
    {
    }

    // The sizes of one record that need a number, in the order they are printed.
    struct Pedido
    {
        RegistroEtiqueta registro;
        QStringList tamanhos;
    };
    // The numbers of every pedido's sizes, in the same order, all in one statement and one transaction:
    // the sizes of many records cost one write to disk and one wait for the network.
    QVector<QStringList> codigosPara(const QVector<Pedido>& pedidos);
    QString codigoPara(const RegistroEtiqueta& registro, const QString& tamanho);
    // The number codigoPara would give if it needs no new one (the record's EAN or the number issued
    // before), found by reading only; null when a generation would issue one.
    QString conhecido(const RegistroEtiqueta& registro, const QString& tamanho);

    // From now on the numbers are issued in the connection's transaction, which the caller started with
    // the lock wait (espera) and commits or rolls back itself: the numbers count as stored once it
    // commits. For a program that reads and issues in one go over a slow network.
    void emitirNaTransacaoAtual() { m_naTransacaoAtual = true; }

    // The new numbers this emissor stored so far.
    int emitidos() const { return m_emitidos; }

private:
    FbConnection& m_conexao;
    std::chrono::seconds m_espera;
    int m_emitidos = 0;
    bool m_naTransacaoAtual = false;
};
