/*
 * Counts brackets opened outside strings, byte by byte, and stops at the first one that goes
 * deeper than kAninhamento.
 */
#include "layouts/modelos/LimitesModelo.h"

qsizetype LimitesModelo::alemDoAninhamento(const QByteArray& texto)
{
    int nivel = 0;
    bool emTexto = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        if (emTexto) {
            // A backslash skips the next byte, so an escaped quote never ends the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                emTexto = false;
        } else if (c == '"') {
            emTexto = true;
        } else if (c == '{' || c == '[') {
            if (++nivel > kAninhamento)
                return i;
        } else if (c == '}' || c == ']') {
            --nivel;
        }
    }
    return -1;
}
