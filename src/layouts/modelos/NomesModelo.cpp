/*
 * Holds the tables that pair each word a model file may use with the engine value it stands for.
 * Each function builds its table once, as a function-local static, and returns a reference to it,
 * so the reader and the writer share one copy. No value appears under two words in any table here,
 * so palavra's reverse lookup always finds the one word listed for that value.
 */
#include "layouts/modelos/NomesModelo.h"

namespace NomesModelo {

const Tabela<TipoElemento>& tiposElemento()
{
    // C++ builds this static on the first call, and only once even when threads race to it; every
    // later call returns the same table.
    static const Tabela<TipoElemento> t = {
        {QStringLiteral("dados"), TipoElemento::TextoDados},
        {QStringLiteral("fixo"), TipoElemento::TextoFixo},
        {QStringLiteral("codigo"), TipoElemento::CodigoBarras},
        {QStringLiteral("imagem"), TipoElemento::Imagem},
        {QStringLiteral("data"), TipoElemento::Data},
        {QStringLiteral("girado"), TipoElemento::TextoGirado},
    };
    return t;
}

const Tabela<Alinhamento>& alinhamentos()
{
    static const Tabela<Alinhamento> t = {
        {QStringLiteral("esquerda"), Alinhamento::Esquerda},
        {QStringLiteral("direita"), Alinhamento::Direita},
        {QStringLiteral("centro"), Alinhamento::Centro},
        {QStringLiteral("justificado"), Alinhamento::Justificado},
    };
    return t;
}

const Tabela<Simbologia>& simbologias()
{
    static const Tabela<Simbologia> t = {
        {QStringLiteral("code128a"), Simbologia::Code128A},
        {QStringLiteral("ean13"), Simbologia::Ean13},
        {QStringLiteral("gs1-128a"), Simbologia::Gs1_128A},
        {QStringLiteral("code128auto"), Simbologia::Code128Automatico},
    };
    return t;
}

const Tabela<OrigemImagem>& origensImagem()
{
    static const Tabela<OrigemImagem> t = {
        {QStringLiteral("despacho"), OrigemImagem::Despacho},
        {QStringLiteral("produtoDaJanela"), OrigemImagem::ProdutoDaJanela},
    };
    return t;
}

const Tabela<TiposEtiqueta::AcaoCodigo>& acoesCodigo()
{
    using A = TiposEtiqueta::AcaoCodigo;
    static const Tabela<A> t = {
        {QStringLiteral("mostrar"), A::Mostrar},
        {QStringLiteral("ocultar"), A::Ocultar},
        {QStringLiteral("comoDesenhado"), A::ComoDesenhado},
        {QStringLiteral("nenhuma"), A::Nenhuma},
    };
    return t;
}

const Tabela<TiposEtiqueta::RegraImagem>& regrasImagem()
{
    using R = TiposEtiqueta::RegraImagem;
    static const Tabela<R> t = {
        {QStringLiteral("produtoSeComImagem"), R::P},
        {QStringLiteral("produto"), R::Q},
        {QStringLiteral("logo"), R::L},
        {QStringLiteral("produtoComAviso"), R::R},
    };
    return t;
}

} // namespace NomesModelo
