#pragma once

#include "labels/RegistroEtiqueta.h"

#include <QString>
#include <chrono>

class FbConnection;

// The EAN-13 number of a reference and size: the record's own EAN, else the number issued before for
// (REF, size), else a new one from the base in TBLCONFIG. A new number is issued in one transaction that
// locks the configuration row, re-reads the base and the issued numbers, stores the COD_BARRAS row and
// advances the base: two copies of the program can never issue the same number. While another copy holds
// the row, the issue waits for it, up to a few seconds; when the wait runs out it fails with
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

    QString codigoPara(const RegistroEtiqueta& registro, const QString& tamanho);
    // The number codigoPara would give if it needs no new one (the record's EAN or the number issued
    // before), found by reading only; null when a generation would issue one.
    QString conhecido(const RegistroEtiqueta& registro, const QString& tamanho);

    // The new numbers from iniciarGrupo() to concluirGrupo() go in one transaction: one write to disk for
    // all the sizes of a record instead of one per size. The configuration row stays locked from the first
    // new number until concluirGrupo(); desfazerGrupo(), or any failure, takes every number of the group
    // back.
    void iniciarGrupo();
    void concluirGrupo();
    void desfazerGrupo();
    // The new numbers this emissor stored so far.
    int emitidos() const { return m_emitidos; }

private:
    QString procurar(const QString& ref, const QString& tamanho);
    QString emitir(const RegistroEtiqueta& registro, const QString& tamanho);
    QString emitirNaTransacao(const RegistroEtiqueta& registro, const QString& tamanho);
    QString travarBase(); // the base, with the configuration row locked until the transaction ends
    void desfazer();      // rolls back the transaction this emissor started, if one is open

    FbConnection& m_conexao;
    std::chrono::seconds m_espera;
    int m_emitidos = 0;
    bool m_novo = false; // the transaction in course stored a new number
    bool m_grupo = false;
    bool m_transacaoPropria = false; // the connection's transaction is the one this emissor started
    int m_novosNoGrupo = 0;
};
