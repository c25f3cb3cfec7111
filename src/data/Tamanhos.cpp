/*
 * Fills the global Tamanhos with 53 sizes and derives from one entry the names of its quantity
 * editor, its column and its caption. InicializarTamanhos must run before Tamanhos is read; until
 * then every entry has numero 0 and empty strings.
 */
#include "data/Tamanhos.h"

std::array<TTamanho, kQuantidadeTamanhos> Tamanhos;

void InicializarTamanhos()
{
    // posicao runs 0..30 for sizes 20..50 and 31..52 for the 22 labelled sizes, ending at 53,
    // exactly kQuantidadeTamanhos; an entry added to outros needs a larger array.
    int posicao = 0;
    for (int n = 20; n <= 50; ++n)
        Tamanhos[size_t(posicao++)] = {n, QString::number(n), QString()};
    struct Outro
    {
        const char* rotulo;
        const char* editor;
    };
    static const Outro outros[] = {
        {"P", "edtQP"},         {"M", "edtQM"},         {"G", "edtQG"},         {"GG", "edtQGG"},
        {"G1", "edtQG1"},       {"G2", "edtQG2"},       {"G3", "edtQG3"},       {"G4", "edtQG4"},
        {"G5", "edtQG5"},       {"G6", "edtQG6"},       {"33/34", "edtQ33_34"}, {"34/35", "edtQ34_35"},
        {"35/36", "edtQ35_36"}, {"36/37", "edtQ36_37"}, {"37/38", "edtQ37_38"}, {"38/39", "edtQ38_39"},
        {"39/40", "edtQ39_40"}, {"40/41", "edtQ40_41"}, {"41/42", "edtQ41_42"}, {"42/43", "edtQ42_43"},
        {"43/44", "edtQ43_44"}, {"U", "edtQUNICO"},
    };
    int numero = 51;
    for (const Outro& o : outros)
        Tamanhos[size_t(posicao++)] = {numero++, QString::fromLatin1(o.rotulo), QString::fromLatin1(o.editor)};
}

QString CatalogoTamanhos::nomeEditor(const TTamanho& tamanho)
{
    return tamanho.nomeEditor.isEmpty() ? QStringLiteral("edtQ") + QString::number(tamanho.numero) : tamanho.nomeEditor;
}

QString CatalogoTamanhos::coluna(const TTamanho& tamanho)
{
    // The branches are tried in turn: 25 gives Q25, U gives QUNICO, 33/34 gives Q33_34, and the
    // rest take QTD plus the label, so G1 gives QTDG1.
    if (tamanho.numero >= 20 && tamanho.numero <= 50)
        return QStringLiteral("Q") + QString::number(tamanho.numero);
    if (tamanho.rotulo == QLatin1String("U"))
        return QStringLiteral("QUNICO");
    if (tamanho.rotulo.contains(QLatin1Char('/')))
        return QStringLiteral("Q") + QString(tamanho.rotulo).replace(QLatin1Char('/'), QLatin1Char('_'));
    return QStringLiteral("QTD") + tamanho.rotulo;
}

QString CatalogoTamanhos::legenda(const TTamanho& tamanho)
{
    return (tamanho.rotulo == QLatin1String("U") ? QStringLiteral("Único") : tamanho.rotulo) + QLatin1Char(':');
}
