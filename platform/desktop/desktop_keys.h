// The keys GDK reports, as the keys of a box.
#ifndef AUSWEG_DESKTOP_KEYS_H
#define AUSWEG_DESKTOP_KEYS_H

#include "answers.h"
#include "keys.h"

#include <gdk/gdk.h>

namespace ausweg {

// The key that GDK's key value `keyval` with the modifiers `state` is: Tab, Shift+Tab
// (BackTab), the arrows of the main keys and the keypad, and the characters the keys
// type, such as Enter, Space, Escape and the letters that press Yes and No in
// `language`. Other for any other key, and for every key with Ctrl or Alt held.
Key key_from_gdk(guint keyval, GdkModifierType state, const Answers &language);

} // namespace ausweg

#endif
