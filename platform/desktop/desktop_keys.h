// The keys GDK reports, as the keys of a box.
#ifndef AUSWEG_DESKTOP_KEYS_H
#define AUSWEG_DESKTOP_KEYS_H

#include "answers.h"
#include "keys.h"

#include <gdk/gdk.h>

namespace ausweg {

// The modifiers that make a key a command rather than a key of the box: Ctrl, Alt, and
// the Super, Hyper and Meta keys (Super is Mod4 as X reports it). Not Mod5, which is
// AltGr: it types letters.
constexpr auto command_modifiers = static_cast<GdkModifierType>(GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_MOD4_MASK |
                                                                GDK_SUPER_MASK | GDK_HYPER_MASK | GDK_META_MASK);

// The key that GDK's key value `keyval` with the modifiers `state` is: Tab, Shift+Tab
// (BackTab), the arrows of the main keys and the keypad, and the characters the keys
// type, such as Enter, Space, Escape and the letters that press Yes and No in
// `language`. Other for any other key, and for every key with a command modifier held.
Key key_from_gdk(guint keyval, GdkModifierType state, const Answers &language);

// True for Ctrl+C, which copies a box: C in either case (Caps Lock on or not), with
// Ctrl held and no other command modifier.
bool is_copy_key(guint keyval, GdkModifierType state);

} // namespace ausweg

#endif
