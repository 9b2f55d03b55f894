// Fuzzes the text path of a box: code page 1252 bytes to UTF-8, to other character
// sets, to wide characters, and into lines. Nothing may crash, the UTF-8 must be valid
// and free of control characters but line feeds, and no line may pass its width.

#include "layout.h"
#include "text.h"

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// True for valid UTF-8 with no control character other than LF.
bool clean_utf8(const std::string &text)
{
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        if (length == 1 && ((lead < 0x20 && lead != '\n') || lead == 0x7F))
            return false;
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += length;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // C.UTF-8 as built for the fuzzer (LOCPATH), not the machine's.
    static const bool utf8_locale =
        setenv("LOCPATH", FUZZ_LOCPATH, 1) == 0 && std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    if (!utf8_locale) {
        (void)std::fputs("fuzz_text: C.UTF-8 is not built in " FUZZ_LOCPATH "\n", stderr);
        std::abort();
    }
    if (size < 1)
        return 0;
    const int width = data[0] % 80;
    const std::string cp1252(reinterpret_cast<const char *>(data) + 1, size - 1);

    const std::string utf8 = ausweg::safe_utf8_from_cp1252(cp1252);
    if (!clean_utf8(utf8))
        std::abort();

    for (const char *charset : {"ASCII", "ISO-8859-1", "ISO-8859-15"}) {
        const std::string converted = ausweg::to_charset(utf8, charset);
        if (std::string(charset) == "ASCII") {
            for (char ch : converted) {
                if (static_cast<unsigned char>(ch) >= 0x80)
                    std::abort();
            }
        }
    }
    // Raw bytes too, as if a text had not come through safe_utf8_from_cp1252.
    (void)ausweg::to_charset(cp1252, "ASCII");
    (void)ausweg::widen(cp1252);

    // On terminals that draw characters of ambiguous width in one column and in two.
    for (const bool ambiguous_wide : {false, true}) {
        const ausweg::TerminalTraits terminal{ambiguous_wide};
        for (const std::wstring &line : ausweg::wrap(ausweg::widen(utf8), width, terminal)) {
            if (ausweg::text_width(line, terminal) > std::max(width, 1) && line.size() > 1)
                std::abort();
        }
    }
    return 0;
}
