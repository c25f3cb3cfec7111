/*
 * Converts between Windows-1252 bytes and QString one byte or UTF-16 unit at a time, using kHigh
 * for 0x80..0x9F and the same value as Latin-1 elsewhere.
 */
#include "data/Win1252.h"

namespace {
// 0x80..0x9F; 0 marks the five unassigned positions, which map to the C1 control of the same value.
const char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
} // namespace

QString Win1252::decode(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0)
            text.append(QChar(kHigh[b - 0x80]));
        else
            text.append(QChar(b)); // the rest coincides with Latin-1
    }
    return text;
}

QByteArray Win1252::encode(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    // Each UTF-16 unit yields one byte, so a character outside the BMP becomes two '?'.
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        char out = '?';
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out = char(u);
        } else {
            for (int i = 0; i < 32; ++i) {
                // A zero entry matches the unit equal to its own byte, so a C1 control that decode
                // produced from an unassigned byte encodes back to that byte.
                if (kHigh[i] == u || (kHigh[i] == 0 && u == 0x80 + i)) {
                    out = char(0x80 + i);
                    break;
                }
            }
        }
        bytes.append(out);
    }
    return bytes;
}
