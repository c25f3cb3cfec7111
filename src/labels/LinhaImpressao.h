#pragma once

#include <QString>
#include <QStringList>

// One label to print: the ten text columns every layout and the Zebra output read.
struct LinhaImpressao
{
    QString REF;
    QString MOD;
    QString COR;
    QString COD_BARRAS;
    QString MATERIAL;
    QString TAM;
    QString DESCRICAO;
    QString ESTAMPA;
    QString SKU;
    QString PRECO;

    // By column name, without regard to case; empty for an unknown name.
    QString valor(const QString& coluna) const;
    // The column names valor() knows, upper-case.
    static const QStringList& colunas();
};
