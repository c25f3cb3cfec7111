/*
 * Turns one record and its per-size quantity texts into print lines, one per catalogue size with a
 * positive quantity, in Tamanhos order. The overload taking an emissor first gathers the sizes
 * that need a barcode, asks for all their numbers in one call, and hands them to the other
 * overload as a lookup by size label. Without an emissor, the lookup gives only the record's own
 * COD_BARRAS.
 */
#include "labels/GeradorEtiquetas.h"

#include "data/Aparar.h"
#include "data/Tamanhos.h"
#include "labels/EmissorCodigoBarras.h"
#include "labels/TiposEtiqueta.h"

QString GeradorEtiquetas::tipoLimpo(const QString& textoMostrado)
{
    return Aparar(textoMostrado);
}

// Absent, non-numeric, zero or negative text counts as 0: "5" gives 5, while "-3" and "x" give 0.
int GeradorEtiquetas::quantidade(const std::optional<QString>& texto)
{
    if (!texto)
        return 0;
    bool ok = false;
    const int n = texto->toInt(&ok, 10);
    return ok && n > 0 ? n : 0;
}

// The sum is kept in 64 bits, so many large counts, each up to INT_MAX, cannot overflow it.
qint64 GeradorEtiquetas::total(const TextosQuantidade& quantidades)
{
    qint64 soma = 0;
    for (const auto& texto : quantidades)
        soma += quantidade(texto);
    return soma;
}

// An absent price prints as the locale's zero amount with two decimals.
QString GeradorEtiquetas::precoFormatado(const std::optional<FbNumeric>& preco, const QLocale& local)
{
    const double valor = preco ? preco->toDouble() : 0.0;
    return local.toCurrencyString(valor, local.currencySymbol(), 2);
}

QStringList GeradorEtiquetas::tamanhosComCodigo(const QString& tipoEtiqueta,
                                                const TextosQuantidade& quantidades)
{
    QStringList tamanhos;
    if (!TiposEtiqueta::temCodigoBarras(tipoLimpo(tipoEtiqueta)))
        return tamanhos;
    // quantidades is indexed by catalogue position, so it must hold at least Tamanhos.size()
    // entries in Tamanhos order.
    for (size_t i = 0; i < Tamanhos.size(); ++i)
        if (quantidade(quantidades[i]) > 0)
            tamanhos << Tamanhos[i].rotulo;
    return tamanhos;
}

GeradorEtiquetas::NumeroDoTamanho GeradorEtiquetas::numerosDados(const QStringList& tamanhos,
                                                                 const QStringList& codigos)
{
    // Both lists are captured by value, so the lookup outlives them; a size not in tamanhos gives
    // indexOf -1, and value(-1) returns an empty string.
    return [tamanhos, codigos](const RegistroEtiqueta&, const QString& tamanho) {
        return codigos.value(tamanhos.indexOf(tamanho));
    };
}

LinhasImpressao GeradorEtiquetas::expandir(const RegistroEtiqueta& registro, const QString& tipoEtiqueta,
                                           const TextosQuantidade& quantidades, EmissorCodigoBarras* emissor,
                                           const QLocale& local)
{
    // Without an emissor only the record's own EAN is known.
    if (!emissor)
        return expandir(
            registro, tipoEtiqueta, quantidades,
            [](const RegistroEtiqueta& r, const QString&) {
                return Aparar(r.COD_BARRAS).isEmpty() ? QString() : r.COD_BARRAS;
            },
            local);
    // Every number of the record in one go, before any row is made: a failure leaves none behind.
    const QStringList tamanhos = tamanhosComCodigo(tipoEtiqueta, quantidades);
    // With no barcode sizes there is no call, so a label type without barcodes never reaches the
    // emissor.
    const QStringList codigos =
        tamanhos.isEmpty() ? QStringList() : emissor->codigosPara({{registro, tamanhos}}).value(0);
    return expandir(registro, tipoEtiqueta, quantidades, numerosDados(tamanhos, codigos), local);
}

LinhasImpressao GeradorEtiquetas::expandir(const RegistroEtiqueta& registro, const QString& tipoEtiqueta,
                                           const TextosQuantidade& quantidades, const NumeroDoTamanho& numero,
                                           const QLocale& local)
{
    const QString tipo = tipoLimpo(tipoEtiqueta);
    const bool comCodigo = TiposEtiqueta::temCodigoBarras(tipo);
    const bool laser = tipo == TiposEtiqueta::kLaser;
    const QString preco = precoFormatado(registro.PRECO, local);

    LinhasImpressao linhas;
    for (size_t i = 0; i < Tamanhos.size(); ++i) {
        const int n = quantidade(quantidades[i]);
        if (n > 0) {
            LinhaImpressao linha;
            linha.MOD = registro.MODELO;
            linha.COR = registro.COR;
            linha.DESCRICAO = registro.MODELO + QLatin1Char(' ') + registro.COR;
            linha.MATERIAL = registro.MATERIAL;
            linha.TAM = Tamanhos[i].rotulo;
            linha.ESTAMPA = registro.ESTAMPA;
            linha.SKU = registro.SKU;
            linha.PRECO = preco;
            linha.REF = laser ? QStringLiteral("REF:") + registro.REF : registro.REF;
            if (comCodigo)
                linha.COD_BARRAS = numero(registro, linha.TAM);
            linhas.acrescentar(std::move(linha), n);
        }
    }
    return linhas;
}
