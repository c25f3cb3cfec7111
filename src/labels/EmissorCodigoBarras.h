#pragma once

#include "labels/RegistroEtiqueta.h"

#include <QString>

class FbConnection;

// The EAN-13 number of a reference and size: the record's own EAN, else the number issued before for
// (REF, size), else a new one from the base in TBLCONFIG. A new number is issued in one transaction that
// locks the configuration row, re-reads the base and the issued numbers, stores the COD_BARRAS row and
// advances the base: two copies of the program can never issue the same number (the second gets a lock
// conflict error instead). Any failure rolls back and leaves nothing behind.
class EmissorCodigoBarras
{
public:
    explicit EmissorCodigoBarras(FbConnection& conexao) : m_conexao(conexao) {}

    QString codigoPara(const RegistroEtiqueta& registro, const QString& tamanho);

private:
    QString procurar(const QString& ref, const QString& tamanho);
    QString emitir(const RegistroEtiqueta& registro, const QString& tamanho);

    FbConnection& m_conexao;
};
