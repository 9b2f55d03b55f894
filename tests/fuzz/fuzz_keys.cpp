// Fuzzes the key handling of boxes: any style, then any run of keys (UTF-8 among them)
// and typed lines.
// A box must only ever end with a button it has, and its focus must stay on a button.

#include "box.h"
#include "curses_keys.h"
#include "keys.h"
#include "utf8.h"

#include <windows.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Stops the run when a box ends in a way its buttons do not allow.
void check(ausweg::Buttons buttons, std::optional<int> result)
{
    const bool allowed =
        !result || (buttons == ausweg::Buttons::Ok ? *result == IDOK : *result == IDYES || *result == IDNO);
    if (!allowed)
        std::abort();
}

// Reads what follows an Escape at data[pos] on, as the terminal does; the key it was
// (Escape or nothing), with `pos` moved past what it read.
ausweg::Key after_escape(const uint8_t *data, size_t size, size_t &pos)
{
    ausweg::EscapeSequence sequence;
    for (int read = 0;; ++read) {
        // No sequence is read without end.
        if (read > 64)
            std::abort();
        const int ch = pos < size ? data[pos++] : ausweg::EscapeSequence::nothing;
        switch (sequence.feed(ch)) {
        case ausweg::EscapeSequence::Verdict::More:
            continue;
        case ausweg::EscapeSequence::Verdict::Escape:
            return ausweg::Key::Escape;
        case ausweg::EscapeSequence::Verdict::EscapeAndAnother:
            --pos; // the other Escape starts anew
            return ausweg::Key::Escape;
        case ausweg::EscapeSequence::Verdict::Ignored:
            return ausweg::Key::Other;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    // The letters of the C locale: y, j and n.
    static const ausweg::Answers language = ausweg::answers_for_locale("C");
    const unsigned style = data[0] | data[1] << 8U | data[2] << 16U | static_cast<unsigned>(data[3]) << 24U;
    const std::optional<ausweg::Style> decoded = ausweg::decode_style(style);
    if (!decoded)
        return 0;
    const ausweg::Buttons buttons = decoded->buttons;

    // Keys as curses reports them: 16-bit values, bytes and function key codes alike,
    // the bytes beyond ASCII put together as UTF-8 across keys.
    ausweg::Utf8Decoder pending;
    int focus = 0;
    size_t pos = 4;
    while (pos + 2 <= size && data[pos] != '|') {
        const int code = static_cast<int16_t>(data[pos] | data[pos + 1] << 8U);
        pos += 2;
        const ausweg::Key key =
            code == 0x1B ? after_escape(data, size, pos) : ausweg::key_from_curses(code, pending, language);
        const std::optional<ausweg::Ending> ending =
            ausweg::press_key(buttons, focus, key, ausweg::Direction::LeftToRight);
        if (focus < 0 || focus >= ausweg::button_count(buttons))
            std::abort();
        if (ending) {
            const std::optional<int> result = ausweg::result_for(buttons, *ending);
            check(buttons, result);
            if (result)
                focus = 0; // the next box
        }
    }

    // The rest as lines typed at the plain prompt, and as a locale's expressions.
    const std::string_view rest(reinterpret_cast<const char *>(data) + pos, size - pos);
    for (char32_t letter : ausweg::letters_of_expression(rest)) {
        if (letter == 0 || (letter < 0x80 && std::isalpha(static_cast<int>(letter)) == 0))
            std::abort(); // digits, signs and controls never answer
    }
    size_t start = 0;
    while (start <= rest.size()) {
        const size_t end = std::min(rest.find('\n', start), rest.size());
        if (const std::optional<ausweg::Ending> ending =
                ausweg::line_ending(buttons, rest.substr(start, end - start), language))
            check(buttons, ausweg::result_for(buttons, *ending));
        start = end + 1;
    }
    return 0;
}
