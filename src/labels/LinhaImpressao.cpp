/*
 * Maps the ten print columns to their names in both directions: valor() reads one field of a row
 * by a name given in any letter case, and colunas() lists the same names in the same order. A
 * layout can therefore find any column by name and list every column it may use.
 */
#include "labels/LinhaImpressao.h"

QString LinhaImpressao::valor(const QString& coluna) const
{
    // The name is upper-cased once and then compared with each column, so "tam" and "Tam" both
    // give TAM; a name that matches nothing falls through to an empty string.
    const QString c = coluna.toUpper();
    if (c == QLatin1String("REF"))
        return REF;
    if (c == QLatin1String("MOD"))
        return MOD;
    if (c == QLatin1String("COR"))
        return COR;
    if (c == QLatin1String("COD_BARRAS"))
        return COD_BARRAS;
    if (c == QLatin1String("MATERIAL"))
        return MATERIAL;
    if (c == QLatin1String("TAM"))
        return TAM;
    if (c == QLatin1String("DESCRICAO"))
        return DESCRICAO;
    if (c == QLatin1String("ESTAMPA"))
        return ESTAMPA;
    if (c == QLatin1String("SKU"))
        return SKU;
    if (c == QLatin1String("PRECO"))
        return PRECO;
    return {};
}

const QStringList& LinhaImpressao::colunas()
{
    // Built on the first call and shared after that; it must list exactly the names valor()
    // checks, or a column would be listed but read as empty.
    static const QStringList nomes = {
        QStringLiteral("REF"),        QStringLiteral("MOD"),      QStringLiteral("COR"),
        QStringLiteral("COD_BARRAS"), QStringLiteral("MATERIAL"), QStringLiteral("TAM"),
        QStringLiteral("DESCRICAO"),  QStringLiteral("ESTAMPA"),  QStringLiteral("SKU"),
        QStringLiteral("PRECO"),
    };
    return nomes;
}
