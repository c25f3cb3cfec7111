/*
 * Each builder starts from a default Elemento and sets only the fields it needs. fixo, data,
 * codigo and girado call dados and then override tipo and their own extras. invertido,
 * centradoNaVertical and naPagina take an element by value and return a changed copy, so they can
 * wrap any other builder's result.
 */
#pragma once

#include "layouts/engine/Elemento.h"

// Short constructors for elements made in code (the calibration label's barcode): name, content,
// left, top, width, height, font, alignment, auto size.
namespace Elementos {

inline Fonte arial(int px, bool negrito = false)
{
    return {QStringLiteral("Arial"), px, negrito};
}
inline Fonte verdana(int px, bool negrito = false)
{
    return {QStringLiteral("Verdana"), px, negrito};
}
inline Fonte courier(int px, bool negrito = false)
{
    return {QStringLiteral("Courier New"), px, negrito};
}

// Named values for the last autoSize argument, so call sites read as a word rather than a bare
// bool.
constexpr bool kAutoSize = true;
constexpr bool kFixo = false;

inline Elemento dados(const QString& nome, const QString& coluna, QRect caixa, Fonte fonte,
                      Alinhamento alinhamento, bool autoSize)
{
    Elemento e;
    e.nome = nome;
    e.tipo = TipoElemento::TextoDados;
    e.conteudo = coluna;
    e.caixa = caixa;
    e.fonte = fonte;
    e.alinhamento = alinhamento;
    e.autoSize = autoSize;
    return e;
}

inline Elemento fixo(const QString& nome, const QString& legenda, QRect caixa, Fonte fonte,
                     Alinhamento alinhamento, bool autoSize)
{
    // The caption goes into conteudo, where a data element would hold the column name.
    Elemento e = dados(nome, legenda, caixa, fonte, alinhamento, autoSize);
    e.tipo = TipoElemento::TextoFixo;
    return e;
}

inline Elemento data(const QString& nome, QRect caixa, Fonte fonte, Alinhamento alinhamento, bool autoSize)
{
    // Content stays empty because the printed text is the current date, not a column.
    Elemento e = dados(nome, QString(), caixa, fonte, alinhamento, autoSize);
    e.tipo = TipoElemento::Data;
    return e;
}

inline Elemento codigo(const QString& nome, const QString& coluna, Simbologia simbologia, QRect caixa,
                       Fonte fonte, Alinhamento alinhamento, bool mostrarTexto = true)
{
    // Barcodes are always built with a fixed box, whatever the caller wants; mostrarTexto defaults
    // to showing the digits.
    Elemento e = dados(nome, coluna, caixa, fonte, alinhamento, kFixo);
    e.tipo = TipoElemento::CodigoBarras;
    e.simbologia = simbologia;
    e.mostrarTexto = mostrarTexto;
    return e;
}

inline Elemento imagem(const QString& nome, QRect caixa)
{
    // Font, alignment, content and autoSize keep their defaults, and origemImagem stays Despacho.
    Elemento e;
    e.nome = nome;
    e.tipo = TipoElemento::Imagem;
    e.caixa = caixa;
    return e;
}

inline Elemento girado(const QString& nome, QRect caixa, Fonte fonte)
{
    // Turned text starts with empty content and modeloTexto, left alignment and auto size; the
    // caller supplies the text afterwards.
    Elemento e = dados(nome, QString(), caixa, fonte, Alinhamento::Esquerda, kAutoSize);
    e.tipo = TipoElemento::TextoGirado;
    return e;
}

// White text on an opaque black box.
inline Elemento invertido(Elemento e)
{
    e.corTexto = Qt::white;
    // Setting the optional corFundo is what makes the box opaque; without it the background is
    // left undrawn.
    e.corFundo = QColor(Qt::black);
    return e;
}

inline Elemento centradoNaVertical(Elemento e)
{
    e.centroVertical = true;
    return e;
}

inline Elemento naPagina(Elemento e)
{
    e.naPagina = true;
    return e;
}

} // namespace Elementos
