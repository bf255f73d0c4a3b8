// Conversion between Windows-1251 bytes and the UTF-8 the program works in.
#include "core/cp1251.h"

#include "core/utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace platform::cp1251 {

namespace {

constexpr char32_t kUndefined = 0xFFFD;

// 0x80..0xBF; from 0xC0 on the code page is the Russian alphabet А..я in Unicode order.
constexpr std::array<char32_t, 64> kUpper = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80 Ђ Ѓ ‚ ѓ „ … † ‡
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88 € ‰ Љ ‹ Њ Ќ Ћ Џ
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90 ђ ‘ ’ “ ” • – —
    kUndefined, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98 – ™ љ › њ ќ ћ џ
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0 NBSP Ў ў Ј ¤ Ґ ¦ §
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8 Ё © Є « ¬ SHY ® Ї
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0 ° ± І і ґ µ ¶ ·
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8 ё № є » ј Ѕ ѕ ї
};

constexpr char32_t kCyrillicA = 0x0410;

char32_t toCodePoint(unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    if (byte < 0xC0)
        return kUpper[byte - 0x80];
    return kCyrillicA + (byte - 0xC0);
}

char fromCodePoint(char32_t c)
{
    if (c < 0x80)
        return static_cast<char>(c);
    if (c >= kCyrillicA && c < kCyrillicA + 64)
        return static_cast<char>(0xC0 + (c - kCyrillicA));
    const auto found = c == kUndefined ? kUpper.end() : std::find(kUpper.begin(), kUpper.end(), c);
    return found == kUpper.end() ? '?' : static_cast<char>(0x80 + (found - kUpper.begin()));
}

// One character from the front of s; consumed says how far to go on. Malformed input gives U+FFFD and
// consumes the longest prefix that could have started a valid sequence, at least one byte.
char32_t decodeUtf8(std::string_view s, std::size_t& consumed)
{
    const auto lead = static_cast<unsigned char>(s[0]);
    consumed = 1;
    if (lead < 0x80)
        return lead;
    std::size_t length = 0;
    char32_t c = 0;
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte, narrower where it must be
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0Fu;
        low = lead == 0xE0 ? 0xA0 : 0x80; // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07u;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
    } else {
        return kUndefined;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= s.size())
            return kUndefined;
        const auto next = static_cast<unsigned char>(s[i]);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF))
            return kUndefined;
        c = (c << 6) | (next & 0x3Fu);
        consumed = i + 1;
    }
    return c;
}

} // namespace

bool encodable(char32_t c)
{
    // '?' is the one byte that stands both for itself and for what the code page lacks.
    return c == U'?' || fromCodePoint(c) != '?';
}

std::string toUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char b : bytes)
        appendUtf8(out, toCodePoint(static_cast<unsigned char>(b)));
    return out;
}

std::string fromUtf8(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        std::size_t consumed = 0;
        out += fromCodePoint(decodeUtf8(utf8, consumed));
        utf8.remove_prefix(consumed);
    }
    return out;
}

} // namespace platform::cp1251
