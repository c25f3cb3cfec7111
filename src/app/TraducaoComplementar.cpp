/*
 * Answers the toolkit's lookups for a fixed table of context and source-text pairs with their
 * Portuguese text, and returns an empty string for anything else, so the lookup falls through to
 * the other installed translations.
 */
#include "app/TraducaoComplementar.h"

#include <cstring>

namespace {

struct Texto
{
    const char* contexto;
    const char* original;
    const char* traducao;
};

constexpr Texto kTextos[] = {
    {"QAbstractFileIconProvider", "Folder", "Pasta"},
    {"QAbstractFileIconProvider", "Drive", "Unidade"},
    {"QAbstractFileIconProvider", "Shortcut", "Atalho"},
    {"QAbstractFileIconProvider", "Unknown", "Desconhecido"},
    {"QAbstractFileIconProvider", "File", "Arquivo"},
    {"QAbstractFileIconProvider", "%1 File", "Arquivo %1"},
};

} // namespace

QString TraducaoComplementar::translate(const char* contexto, const char* texto, const char*, int) const
{
    if (!contexto || !texto)
        return {};
    // Both context and text must match exactly, byte for byte. The disambiguation and plural count
    // are ignored, so "%1 File" comes back with its placeholder still there for the caller to
    // fill.
    for (const Texto& t : kTextos)
        if (std::strcmp(contexto, t.contexto) == 0 && std::strcmp(texto, t.original) == 0)
            return QString::fromUtf8(t.traducao);
    return {};
}
