/*
 * Answers questions about label types from the current snapshot of the model catalogue: lookup by
 * trimmed name, whether the type has a barcode, and whether it is one of the two Zebra texts.
 */
#include "labels/TiposEtiqueta.h"

#include "layouts/modelos/CatalogoModelos.h"

namespace TiposEtiqueta {

QVector<Tipo> todos()
{
    return CatalogoModelos::processo().atual()->tipos;
}

std::optional<Tipo> procurar(const QString& tipoLimpo)
{
    // Holding the snapshot's shared pointer keeps its list alive during the search, even if the
    // models are reloaded meanwhile.
    const std::shared_ptr<const CatalogoModelos::Retrato> retrato = CatalogoModelos::processo().atual();
    for (const Tipo& t : retrato->tipos)
        if (t.nome.trimmed() == tipoLimpo)
            return t;
    return std::nullopt;
}

bool temCodigoBarras(const QString& tipoLimpo)
{
    const std::optional<Tipo> t = procurar(tipoLimpo);
    // An unknown type counts as having no barcode.
    return t && t->codigoBarras;
}

bool ehZebra(const QString& textoMostrado)
{
    // An exact match on the text as shown, with no trimming.
    return textoMostrado == kZebraCom || textoMostrado == kZebraSem;
}

} // namespace TiposEtiqueta
