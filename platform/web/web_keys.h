// The keys a web browser reports, as the keys of a box.
#ifndef AUSWEG_WEB_KEYS_H
#define AUSWEG_WEB_KEYS_H

#include "answers.h"
#include "keys.h"

#include <string_view>

namespace ausweg {

// The key that a browser's keydown names `name` (KeyboardEvent.key, UTF-8), with Shift
// held or not and with Ctrl, Alt or Meta held or not: Enter, Space, Tab, Shift+Tab
// (BackTab), Escape, the four arrows, and a character that presses Yes or No in
// `language`. Other for any other key, and for every key with Ctrl, Alt or Meta held.
Key key_from_browser(std::string_view name, bool shift, bool modifier, const Answers &language);

} // namespace ausweg

#endif
