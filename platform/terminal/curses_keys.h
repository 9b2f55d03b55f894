// The keys curses reports, as the keys of a box.
#ifndef AUSWEG_CURSES_KEYS_H
#define AUSWEG_CURSES_KEYS_H

#include "keys.h"

namespace ausweg {

// The key that curses' wgetch reported: a byte, or a function key code. Bytes beyond
// ASCII are single bytes of some character and answer nothing.
Key key_from_curses(int key);

} // namespace ausweg

#endif
