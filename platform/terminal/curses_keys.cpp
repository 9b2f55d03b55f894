// The keys curses reports, as the keys of a box.

#include "curses_keys.h"

#include <curses.h>

namespace ausweg {

Key key_from_curses(int key)
{
    if (key >= KEY_MIN) {
        switch (key) {
        case KEY_ENTER:
            return Key::Enter;
        case KEY_LEFT:
            return Key::Left;
        case KEY_RIGHT:
            return Key::Right;
        case KEY_BTAB:
            return Key::BackTab;
        default:
            return Key::Other;
        }
    }
    return key >= 0 && key < 0x80 ? key_from_char(static_cast<unsigned>(key)) : Key::Other;
}

} // namespace ausweg
