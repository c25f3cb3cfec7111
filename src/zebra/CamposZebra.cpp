#include "zebra/CamposZebra.h"

#include "data/Aparar.h"
#include "labels/LinhaImpressao.h"
#include "zebra/FonteZero.h"

CamposZebra CamposZebra::de(const QString& codigoBarras, const QString& referencia, const QString& cor,
                            const QString& tamanho)
{
    CamposZebra campos;
    campos.codigoBarras = Aparar(codigoBarras).isEmpty() ? QString() : codigoBarras;
    campos.linha = Aparar(QStringLiteral("Ref: ") + referencia + QStringLiteral("   Cor: ") + cor +
                          QStringLiteral("   Nº ") + tamanho);
    // The size at the end of the line is what the clerk looks for: a long line gets narrower characters
    // so that it prints whole.
    campos.larguraCaracteres =
        FonteZero::larguraQueCabe(campos.linha, kAlturaTexto, kLargura - kOrigemTexto.x());
    return campos;
}

CamposZebra CamposZebra::daLinha(const LinhaImpressao& l, bool comCodigoBarras)
{
    return de(comCodigoBarras ? Aparar(l.COD_BARRAS) : QString(), Aparar(l.REF), Aparar(l.COR),
              Aparar(l.TAM));
}
