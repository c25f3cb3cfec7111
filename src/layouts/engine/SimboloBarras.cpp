/*
 * Turns a value into the bar modules of a linear barcode and the text printed under it. Code 128
 * subset A and its GS1 form are built here from the width table, start value, check value and
 * stop. EAN-13 and automatic Code 128 are encoded by zint, and their modules are recovered from
 * the rectangles zint lays out. codificar picks the path by symbology, and recente keeps the last
 * 32 results per thread behind shared pointers. A value that cannot be encoded gives a symbol with
 * no modules.
 */
#include "layouts/engine/SimboloBarras.h"

#include <cmath>
#include <zint.h>

namespace {

// Bar and space widths of the Code 128 symbol values 0..106 (106 is the stop, with its final bar).
const char* const kCode128[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213",  "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122",  "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221",  "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313",  "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321",  "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121",  "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421",  "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114",  "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212",  "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311",  "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};
constexpr int kStartA = 103;
constexpr int kFnc1 = 102;
constexpr int kStop = 106;

// Appends one symbol value's modules, alternating bar and space and starting with a bar, with each
// digit of the table entry giving a run length. For value 0, "212222" gives two bars, one space,
// two bars, two spaces, two bars and two spaces: eleven modules. valor must lie in 0..106.
void acrescentar(std::vector<bool>& modulos, int valor)
{
    bool barra = true;
    for (const char* p = kCode128[valor]; *p; ++p) {
        for (int i = 0; i < *p - '0'; ++i)
            modulos.push_back(barra);
        barra = !barra;
    }
}

// The modules of a symbol zint encodes, read back from its bars; empty when zint reports anything (a
// warning too: no symbol we trust) or the bars do not fall on whole modules.
std::vector<bool> modulosZint(int simbologia, const QString& valor)
{
    if (valor.isEmpty())
        return {};
    zint_symbol* simbolo = ZBarcode_Create();
    if (!simbolo)
        return {};
    simbolo->symbology = simbologia;
    simbolo->show_hrt = 0;
    const QByteArray dados = valor.toUtf8();
    std::vector<bool> modulos;
    if (ZBarcode_Encode_and_Buffer_Vector(simbolo, reinterpret_cast<const unsigned char*>(dados.constData()),
                                          int(dados.size()), 0) == 0 &&
        simbolo->vector && simbolo->vector->rectangles) {
        // Every rectangle is scanned for the leftmost edge, the rightmost edge and the narrowest
        // width, which is taken as one module. The span therefore counts modules from the first
        // bar to the end of the last, with no quiet zone.
        float inicio = 1e9f;
        float fim = -1e9f;
        float unidade = 1e9f;
        for (const zint_vector_rect* r = simbolo->vector->rectangles; r; r = r->next) {
            inicio = std::min(inicio, r->x);
            fim = std::max(fim, r->x + r->width);
            unidade = std::min(unidade, r->width);
        }
        // Example: bars spanning x 0 to 190 whose narrowest is 2 wide give 95 modules. A unit of
        // zero leaves total at 0, and the result stays empty.
        const int total = unidade > 0 ? int(std::lround((fim - inicio) / unidade)) : 0;
        modulos.assign(size_t(std::max(total, 0)), false);
        bool coerente = total > 0;
        // Each rectangle fills the modules it covers, rounded to whole modules. One that falls
        // outside the span marks the result incoherent, and the whole result is cleared.
        for (const zint_vector_rect* r = simbolo->vector->rectangles; r && coerente; r = r->next) {
            const int primeiro = int(std::lround((r->x - inicio) / unidade));
            const int largura = int(std::lround(r->width / unidade));
            if (primeiro < 0 || primeiro + largura > total)
                coerente = false;
            for (int m = primeiro; coerente && m < primeiro + largura; ++m)
                modulos[size_t(m)] = true;
        }
        if (!coerente)
            modulos.clear();
    }
    // Reached on every path after creation, whether encoding succeeded or not; the modules have
    // already been copied out.
    ZBarcode_Delete(simbolo);
    return modulos;
}

} // namespace

SimboloBarras SimboloBarras::codificar(Simbologia simbologia, const QString& valor)
{
    switch (simbologia) {
    case Simbologia::Code128A:
        return code128A(valor, false);
    case Simbologia::Gs1_128A:
        return code128A(valor, true);
    case Simbologia::Ean13:
        return ean13Zint(valor);
    case Simbologia::Code128Automatico:
        return code128Zint(valor);
    }
    // Covers a simbologia outside the four cases, which gives an empty symbol.
    return {};
}

std::shared_ptr<const SimboloBarras> SimboloBarras::recente(Simbologia simbologia, const QString& valor)
{
    struct Entrada
    {
        Simbologia simbologia;
        QString valor;
        std::shared_ptr<const SimboloBarras> simbolo;
    };
    constexpr size_t kRecentes = 32;
    thread_local std::vector<Entrada> recentes;
    // The search is linear over at most 32 entries. A hit does not move its entry, so eviction
    // removes the oldest inserted entry first. Failed encodings are kept too, as empty symbols.
    for (const Entrada& e : recentes)
        if (e.simbologia == simbologia && e.valor == valor)
            return e.simbolo;
    if (recentes.size() >= kRecentes)
        recentes.erase(recentes.begin());
    recentes.push_back(
        {simbologia, valor, std::make_shared<const SimboloBarras>(codificar(simbologia, valor))});
    return recentes.back().simbolo;
}

SimboloBarras SimboloBarras::code128A(const QString& valor, bool gs1)
{
    if (valor.isEmpty())
        return {};
    // Value 103 starts subset A. For GS1-128, FNC1 (102) follows it as the first value.
    std::vector<int> valores{kStartA};
    if (gs1)
        valores.push_back(kFnc1);
    for (QChar c : valor) {
        const char16_t u = c.unicode();
        // Subset A maps 0x20..0x5F to 0..63 and control characters 0x00..0x1F to 64..95. Any other
        // character, lower case included, makes the whole value unencodable.
        if (u >= 0x20 && u <= 0x5F)
            valores.push_back(u - 0x20);
        else if (u < 0x20)
            valores.push_back(u + 64);
        else
            return {}; // not in subset A
    }
    // The check value weighs the start by 1 and each following value by its position. Example: "A"
    // gives values {103, 33}; 103 + 1×33 = 136, and 136 mod 103 = 33.
    int soma = valores[0];
    for (size_t i = 1; i < valores.size(); ++i)
        soma += int(i) * valores[i];
    valores.push_back(soma % 103);
    valores.push_back(kStop);

    SimboloBarras s;
    // Start, data and check values take 11 modules each and the stop takes 13, so "A" gives 46
    // modules.
    for (int v : valores)
        acrescentar(s.modulos, v);
    s.texto = valor;
    return s;
}

SimboloBarras SimboloBarras::ean13Zint(const QString& valor)
{
    // Only 13 characters are passed to zint. A result other than 95 modules, the width of an
    // EAN-13 from its first bar to its last, is refused.
    if (valor.size() != 13)
        return {};
    SimboloBarras s;
    s.modulos = modulosZint(BARCODE_EANX, valor);
    constexpr size_t kModulosEan13 = 95;
    if (s.modulos.size() != kModulosEan13)
        return {};
    s.texto = valor;
    s.ean13 = true;
    return s;
}

SimboloBarras SimboloBarras::code128Zint(const QString& valor)
{
    SimboloBarras s;
    s.modulos = modulosZint(BARCODE_CODE128, valor);
    // texto stays empty when zint gave no modules, so a failed value yields a wholly empty symbol.
    if (!s.modulos.empty())
        s.texto = valor;
    return s;
}
