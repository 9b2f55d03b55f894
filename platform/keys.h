// What keys and typed lines do to a box, apart from any terminal.
#ifndef AUSWEG_KEYS_H
#define AUSWEG_KEYS_H

#include "box.h"

#include <optional>
#include <string_view>

namespace ausweg {

enum class Key { Enter, Space, Left, Right, Tab, BackTab, Escape, Yes, No, Other };

// The key a plain character stands for: Enter, Space, Tab, Escape, y/j (Yes), n (No).
Key key_from_char(unsigned ch);

// The key that curses' wgetch reported: a byte, or a function key code. Bytes beyond
// ASCII are single bytes of some character and answer nothing.
Key key_from_curses(int key);

// Applies a key to a box whose focused button is `focus` (0 is the first): moves the
// focus and returns the ending the key asks for, if any. The caller decides with
// result_for whether that ending closes the box.
std::optional<Ending> press_key(Buttons buttons, int &focus, Key key);

// The ending asked for by one line typed at the plain prompt: an empty line presses
// the default (first) button, y/j/yes/ja press Yes, n/no/nein press No, ok presses OK
// and a lone Escape is Escape. Nothing for anything else.
std::optional<Ending> line_ending(Buttons buttons, std::string_view line);

} // namespace ausweg

#endif
