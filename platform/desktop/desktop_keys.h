// The keys GDK reports, as the keys of a box.
#ifndef AUSWEG_DESKTOP_KEYS_H
#define AUSWEG_DESKTOP_KEYS_H

#include "answers.h"
#include "keys.h"

#include <gdk/gdk.h>

namespace ausweg {

// The modifiers that make a key a command rather than a key of the box: Ctrl and Alt.
constexpr auto command_modifiers = static_cast<GdkModifierType>(GDK_CONTROL_MASK | GDK_MOD1_MASK);

// The key that GDK's key value `keyval` with the modifiers `state` is: Tab, Shift+Tab
// (BackTab), the arrows of the main keys and the keypad, and the characters the keys
// type, such as Enter, Space, Escape and the letters that press Yes and No in
// `language`. Other for any other key, and for every key with Ctrl or Alt held.
Key key_from_gdk(guint keyval, GdkModifierType state, const Answers &language);

// True for Ctrl+C, which copies a box: C in either case (Caps Lock on or not), with
// Ctrl held and Alt not.
bool is_copy_key(guint keyval, GdkModifierType state);

} // namespace ausweg

#endif
