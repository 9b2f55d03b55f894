// The keys curses reports, as the keys of a box.

#include "curses_keys.h"

#include <curses.h>

namespace ausweg {

Key key_from_curses(int key, Utf8Decoder &pending)
{
    if (key >= KEY_MIN) {
        switch (key) {
        case KEY_ENTER:
            return Key::Enter;
        case KEY_LEFT:
            return Key::Left;
        case KEY_RIGHT:
            return Key::Right;
        case KEY_UP:
            return Key::Up;
        case KEY_DOWN:
            return Key::Down;
        case KEY_BTAB:
            return Key::BackTab;
        default:
            return Key::Other;
        }
    }
    if (key < 0 || key > 0xFF)
        return Key::Other;
    Utf8Decoder::Verdict verdict = pending.feed(static_cast<unsigned>(key));
    if (verdict == Utf8Decoder::Verdict::Again)
        verdict = pending.feed(static_cast<unsigned>(key));
    return verdict == Utf8Decoder::Verdict::Character ? key_from_char(pending.character()) : Key::Other;
}

Key key_from_curses(int key)
{
    Utf8Decoder pending;
    return key_from_curses(key, pending);
}

} // namespace ausweg
