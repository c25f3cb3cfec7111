#pragma once

#include "labels/TiposEtiqueta.h"
#include "layouts/engine/Elemento.h"

#include <QString>
#include <QVector>
#include <utility>

// The words a model file uses for the engine's choices, shared by its reader and its writer.
namespace NomesModelo {

template <typename E> using Tabela = QVector<std::pair<QString, E>>;

const Tabela<TipoElemento>& tiposElemento();
const Tabela<Alinhamento>& alinhamentos();
const Tabela<Simbologia>& simbologias();
const Tabela<OrigemImagem>& origensImagem();
const Tabela<TiposEtiqueta::AcaoCodigo>& acoesCodigo();
const Tabela<TiposEtiqueta::RegraImagem>& regrasImagem();

// The word for a value (the table's first one).
template <typename E> QString palavra(const Tabela<E>& tabela, E valor)
{
    for (const auto& [nome, e] : tabela)
        if (e == valor)
            return nome;
    return {};
}

inline const QString kCorta = QStringLiteral("corta");
inline const QString kEstende = QStringLiteral("estende");
inline const QString kPorLinha = QStringLiteral("porLinha");
inline const QString kPorColuna = QStringLiteral("porColuna");
inline const QString kCarta = QStringLiteral("carta");

} // namespace NomesModelo
