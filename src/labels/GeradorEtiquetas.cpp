#include "labels/GeradorEtiquetas.h"

#include "data/Aparar.h"
#include "data/Tamanhos.h"
#include "labels/EmissorCodigoBarras.h"
#include "labels/TiposEtiqueta.h"

#include <utility>

QString GeradorEtiquetas::tipoLimpo(const QString& textoMostrado)
{
    return Aparar(textoMostrado);
}

int GeradorEtiquetas::quantidade(const std::optional<QString>& texto)
{
    if (!texto)
        return 0;
    bool ok = false;
    const int n = texto->toInt(&ok, 10);
    return ok && n > 0 ? n : 0;
}

qint64 GeradorEtiquetas::total(const TextosQuantidade& quantidades)
{
    qint64 soma = 0;
    for (const auto& texto : quantidades)
        soma += quantidade(texto);
    return soma;
}

QString GeradorEtiquetas::precoFormatado(const std::optional<FbNumeric>& preco, const QLocale& local)
{
    const double valor = preco ? preco->toDouble() : 0.0;
    return local.toCurrencyString(valor, local.currencySymbol(), 2);
}

LinhasImpressao GeradorEtiquetas::expandir(const RegistroEtiqueta& registro, const QString& tipoEtiqueta,
                                           const TextosQuantidade& quantidades, EmissorCodigoBarras* emissor,
                                           const QLocale& local)
{
    // The record's new numbers are written together; a failure takes them all back.
    struct Grupo
    {
        EmissorCodigoBarras* emissor;
        ~Grupo()
        {
            if (emissor)
                emissor->desfazerGrupo();
        }
    } grupo{emissor && TiposEtiqueta::temCodigoBarras(tipoLimpo(tipoEtiqueta)) ? emissor : nullptr};
    if (grupo.emissor)
        grupo.emissor->iniciarGrupo();
    LinhasImpressao linhas = expandir(
        registro, tipoEtiqueta, quantidades,
        [emissor](const RegistroEtiqueta& r, const QString& tamanho) {
            return emissor->codigoPara(r, tamanho);
        },
        local);
    if (grupo.emissor)
        std::exchange(grupo.emissor, nullptr)->concluirGrupo();
    return linhas;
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
