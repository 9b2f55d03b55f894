// Reading UTF-16 text into UTF-8 (utf16.h).

#include "utf16.h"

#include "utf8.h"

// Walks the units once, taking two at a step where a high surrogate precedes a low one: D83D DE00
// gives 0x10000 + 0xF400 + 0x200, U+1F600.
std::string utf8_of(const std::u16string &units)
{
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t point = units[i];
        if (point >= 0xD800 && point < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000)
            point = 0x10000 + ((point - 0xD800) << 10) + (units[++i] - 0xDC00);
        else if (point >= 0xD800 && point < 0xE000)
            point = 0xFFFD;
        out += ausweg::encode_utf8(point);
    }
    return out;
}
