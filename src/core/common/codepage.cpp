// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/codepage.h"

#include <array>

namespace tallimar {

namespace {

// 0x80..0x9F of Windows-1252; 0 where the code page leaves a hole.
constexpr std::array<char32_t, 32> high = {
    0x20AC,
    0,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0,
    0x017D,
    0,
    0,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0,
    0x017E,
    0x0178,
};

// Three bytes are the longest form needed: the caller passes single byte values or entries of the
// table above, the largest being 0x2122. For example 0x20AC becomes E2 82 AC.
void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Gives the Windows-1252 byte of a code point, or -1 when it has none. Code points 0x80 to 0x9F
// themselves give -1, because the code page uses those bytes for other characters.
int toByte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    // The index is the offset from 0x80: 0x2122 stands at 25 and so gives byte 0x99.
    for (size_t i = 0; i < high.size(); ++i)
        if (high[i] == c && c != 0)
            return static_cast<int>(0x80 + i);
    return -1;
}

} // namespace

bool fitsCp1252(char32_t codePoint)
{
    return toByte(codePoint) >= 0;
}

std::string cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    // Taken as unsigned, since a signed char would make bytes from 0x80 negative and break the
    // range test and table index.
    for (unsigned char b : bytes) {
        char32_t c = b;
        if (b >= 0x80 && b <= 0x9F)
            c = high[b - 0x80] ? high[b - 0x80] : U'?';
        appendUtf8(out, c);
    }
    return out;
}

std::string utf8ToCp1252(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        // The lead byte sets the length, its own payload bits and the least code point that length
        // may encode. Continuation bytes, 0xC0, 0xC1 and anything from 0xF5 leave length 0, which
        // is invalid.
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        char32_t c = 0, least = 0;
        if (lead < 0x80)
            length = 1, c = lead;
        else if (lead >= 0xC2 && lead < 0xE0)
            length = 2, c = lead & 0x1F, least = 0x80;
        else if (lead >= 0xE0 && lead < 0xF0)
            length = 3, c = lead & 0x0F, least = 0x800;
        else if (lead >= 0xF0 && lead < 0xF5)
            length = 4, c = lead & 0x07, least = 0x10000;
        // A sequence cut off by the end of the text fails here, before the loop could read past
        // it.
        bool valid = length > 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points past Unicode are no
        // characters either.
        valid = valid && c >= least && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        if (!valid) {
            // A stray byte becomes one "?"; what follows it is read afresh.
            out.push_back('?');
            // Only one byte is skipped, so C3 41 gives "?A" and the letter survives.
            ++i;
            continue;
        }
        i += length;
        const int byte = toByte(c);
        // A valid character without a byte gives one "?" however many bytes it took in UTF-8.
        out.push_back(byte >= 0 ? static_cast<char>(byte) : '?');
    }
    return out;
}

} // namespace tallimar
