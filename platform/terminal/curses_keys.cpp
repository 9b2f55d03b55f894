// The keys curses reports, as the keys of a box.

#include "curses_keys.h"

#include <curses.h>

namespace ausweg {

// Splits what curses reports into function key codes, looked up in a table, and bytes, which pass
// through the caller's decoder. `pending` must be kept from one call to the next, since it holds
// the start of an unfinished character.
Key key_from_curses(int key, Utf8Decoder &pending, const Answers &language)
{
    if (key >= KEY_MIN) {
        const struct {
            int code;
            Key key;
        } named[] = {
            {KEY_ENTER, Key::Enter}, {KEY_LEFT, Key::Left}, {KEY_RIGHT, Key::Right},
            {KEY_UP, Key::Up},       {KEY_DOWN, Key::Down}, {KEY_BTAB, Key::BackTab},
        };
        for (const auto &row : named) {
            if (key == row.code)
                return row.key;
        }
        return Key::Other;
    }
    if (key < 0 || key > 0xFF)
        return Key::Other;
    Utf8Decoder::Verdict verdict = pending.feed(static_cast<unsigned>(key));
    // The byte that cut a character short may be a key itself: after a lone E2, an 'n' still
    // counts.
    if (verdict == Utf8Decoder::Verdict::Again)
        verdict = pending.feed(static_cast<unsigned>(key));
    return verdict == Utf8Decoder::Verdict::Character ? key_from_char(pending.character(), language) : Key::Other;
}

Key key_from_curses(int key, const Answers &language)
{
    Utf8Decoder pending;
    return key_from_curses(key, pending, language);
}

} // namespace ausweg
