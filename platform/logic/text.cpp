// Text conversion: code page 1252 to UTF-8, and UTF-8 to the locale's character set.

#include "text.h"

#include "utf8.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <cwchar>
#include <iconv.h>
#include <iterator>
#include <langinfo.h>
#include <locale.h>

namespace ausweg {

namespace {

constexpr char32_t replacement = 0xFFFD;

// Code points of the bytes 0x80 to 0x9F in code page 1252; 0 where a byte is unassigned.
constexpr char32_t cp1252_high[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The code point a code page 1252 byte shows as, after the rules of safe_utf8_from_cp1252.
char32_t display_code_point(unsigned char byte)
{
    if (byte == '\t')
        return ' ';
    if (byte < 0x20 || byte == 0x7F)
        return replacement;
    if (byte >= 0x80 && byte < 0xA0)
        return cp1252_high[byte - 0x80] != 0 ? cp1252_high[byte - 0x80] : replacement;
    return byte;
}

// The German letters with marks, and how German writes each where it cannot be had.
// A capital keeps one capital (Ä as Ae), in a word of capitals too, which no text of
// the program has with such a letter.
constexpr struct {
    std::string_view letter; // in UTF-8
    std::string_view spelled;
} german_letters[] = {
    {"\u00E4", "ae"}, {"\u00F6", "oe"}, {"\u00FC", "ue"}, {"\u00C4", "Ae"},
    {"\u00D6", "Oe"}, {"\u00DC", "Ue"}, {"\u00DF", "ss"},
};

// True when the converter `cd` (to a character set, without transliteration) can
// write the UTF-8 `letter`.
bool holds(iconv_t cd, std::string_view letter)
{
    std::string in(letter);
    char out[16];
    char *in_ptr = in.data();
    char *out_ptr = out;
    size_t in_left = in.size();
    size_t out_left = sizeof out;
    const bool held = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<size_t>(-1);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return held;
}

// The index in german_letters of the letter `text` starts with, or their number.
size_t german_letter_at(std::string_view text)
{
    size_t i = 0;
    while (i < std::size(german_letters) && text.substr(0, german_letters[i].letter.size()) != german_letters[i].letter)
        ++i;
    return i;
}

// `utf8` with each German letter that `charset` lacks written as German writes it
// without the marks; every other character as it is. A character set iconv does not
// know counts as having none of them.
std::string with_german_spelling(std::string_view utf8, const char *charset)
{
    bool missing[std::size(german_letters)] = {};
    bool any_missing = false;
    iconv_t cd = iconv_open(charset, "UTF-8");
    for (size_t i = 0; i < std::size(german_letters); ++i) {
        missing[i] = cd == reinterpret_cast<iconv_t>(-1) || !holds(cd, german_letters[i].letter);
        any_missing = any_missing || missing[i];
    }
    if (cd != reinterpret_cast<iconv_t>(-1))
        iconv_close(cd);
    if (!any_missing)
        return std::string(utf8);

    std::string out;
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        // A letter's first byte is a lead byte, so a match starts a character.
        const size_t i = german_letter_at(utf8.substr(pos));
        if (i < std::size(german_letters) && missing[i]) {
            out += german_letters[i].spelled;
            pos += german_letters[i].letter.size();
        } else {
            out += utf8[pos++];
        }
    }
    return out;
}

// True when the locale's character data has no transliteration table of its own.
bool plain_c_locale()
{
    const char *name = std::setlocale(LC_CTYPE, nullptr);
    return name == nullptr || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0;
}

} // namespace

std::string safe_utf8_from_cp1252(std::string_view cp1252)
{
    std::string out;
    out.reserve(cp1252.size() + cp1252.size() / 4);
    for (size_t i = 0; i < cp1252.size(); ++i) {
        const auto byte = static_cast<unsigned char>(cp1252[i]);
        if (byte == '\r') {
            if (i + 1 < cp1252.size() && cp1252[i + 1] == '\n')
                ++i;
            out += '\n';
        } else if (byte == '\n') {
            out += '\n';
        } else {
            out += encode_utf8(display_code_point(byte));
        }
    }
    return out;
}

std::string to_charset(std::string_view utf8, const char *charset)
{
    std::string in = with_german_spelling(utf8, charset);
    const std::string target = std::string(charset) + "//TRANSLIT";
    iconv_t cd = iconv_open(target.c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        cd = iconv_open(charset, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // An unknown character set: keep the ASCII and mark everything else.
        std::string out;
        const std::string_view text = in;
        for (size_t i = 0; i < text.size(); i += first_sequence_length(text.substr(i)))
            out += static_cast<unsigned char>(text[i]) < 0x80 ? text[i] : '?';
        return out;
    }

    // The C locale has no transliteration table; borrow the one of C.UTF-8, which turns
    // letters with marks into their base letters instead of '?'.
    locale_t borrowed = plain_c_locale() ? newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr) : nullptr;
    locale_t previous = borrowed != nullptr ? uselocale(borrowed) : nullptr;

    std::string out;
    char *in_ptr = in.data();
    size_t in_left = in.size();
    char buffer[256];
    while (in_left > 0) {
        char *out_ptr = buffer;
        size_t out_left = sizeof buffer;
        const size_t done = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
        out.append(buffer, static_cast<size_t>(out_ptr - buffer));
        if (done == static_cast<size_t>(-1) && errno != E2BIG) {
            // A character the target cannot hold, or a broken sequence: skip it, one '?'
            // for each piece that decoding would make one U+FFFD of.
            out += '?';
            const size_t skip = first_sequence_length(std::string_view(in_ptr, in_left));
            in_ptr += skip;
            in_left -= skip;
        }
    }
    char *out_ptr = buffer;
    size_t out_left = sizeof buffer;
    iconv(cd, nullptr, nullptr, &out_ptr, &out_left);
    out.append(buffer, static_cast<size_t>(out_ptr - buffer));

    if (borrowed != nullptr) {
        uselocale(previous);
        freelocale(borrowed);
    }
    iconv_close(cd);
    return out;
}

std::string to_locale(std::string_view utf8)
{
    const char *codeset = nl_langinfo(CODESET);
    if (std::strcmp(codeset, "UTF-8") == 0)
        return std::string(utf8);
    return to_charset(utf8, codeset);
}

std::wstring widen(std::string_view text)
{
    std::wstring out;
    std::mbstate_t state{};
    size_t pos = 0;
    while (pos < text.size()) {
        wchar_t ch = 0;
        const size_t used = std::mbrtowc(&ch, text.data() + pos, text.size() - pos, &state);
        if (used == static_cast<size_t>(-1) || used == static_cast<size_t>(-2)) {
            out += L'?';
            state = std::mbstate_t{};
            ++pos;
        } else {
            out += ch;
            pos += used == 0 ? 1 : used;
        }
    }
    return out;
}

} // namespace ausweg
