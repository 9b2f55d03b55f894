// Fuzzes the key handling of boxes: any style, then any run of keys and typed lines.
// A box must only ever end with a button it has, and its focus must stay on a button.

#include "box.h"
#include "keys.h"

#include <windows.h>

#include <curses.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Stops the run when a box ends in a way its buttons do not allow.
void check(ausweg::Buttons buttons, int result)
{
    const bool allowed = buttons == ausweg::Buttons::Ok
                             ? result == IDOK || result == ausweg::stays_open
                             : result == IDYES || result == IDNO || result == ausweg::stays_open;
    if (!allowed)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    const unsigned style = data[0] | data[1] << 8U | data[2] << 16U | static_cast<unsigned>(data[3]) << 24U;
    const std::optional<ausweg::Style> decoded = ausweg::decode_style(style);
    if (!decoded)
        return 0;
    const ausweg::Buttons buttons = decoded->buttons;

    // Keys as curses reports them: 16-bit values, bytes and function key codes alike.
    int focus = 0;
    size_t pos = 4;
    for (; pos + 2 <= size && data[pos] != '|'; pos += 2) {
        const int key = static_cast<int16_t>(data[pos] | data[pos + 1] << 8U);
        const std::optional<ausweg::Ending> ending = ausweg::press_key(buttons, focus, ausweg::key_from_curses(key));
        if (focus < 0 || focus >= ausweg::button_count(buttons))
            std::abort();
        if (ending) {
            const int result = ausweg::result_for(buttons, *ending);
            check(buttons, result);
            if (result != ausweg::stays_open)
                focus = 0; // the next box
        }
    }

    // The rest as lines typed at the plain prompt.
    const std::string_view rest(reinterpret_cast<const char *>(data) + pos, size - pos);
    size_t start = 0;
    while (start <= rest.size()) {
        const size_t end = std::min(rest.find('\n', start), rest.size());
        if (const std::optional<ausweg::Ending> ending = ausweg::line_ending(buttons, rest.substr(start, end - start)))
            check(buttons, ausweg::result_for(buttons, *ending));
        start = end + 1;
    }
    return 0;
}
