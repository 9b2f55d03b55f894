// The keys curses reports, as the keys of a box.
#ifndef AUSWEG_CURSES_KEYS_H
#define AUSWEG_CURSES_KEYS_H

#include "keys.h"
#include "utf8.h"

namespace ausweg {

// The key that curses' wgetch reported: a byte, or a function key code. Bytes beyond
// ASCII are read as the terminal's UTF-8, the character they complete in `pending`
// answering as its letter does in `language`; a byte that completes nothing is no key
// yet.
Key key_from_curses(int key, Utf8Decoder &pending, const Answers &language);

// The same for a key with nothing read before it.
Key key_from_curses(int key, const Answers &language);

} // namespace ausweg

#endif
