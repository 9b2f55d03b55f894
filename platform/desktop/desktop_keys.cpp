// The keys GDK reports, as the keys of a box.

#include "desktop_keys.h"

namespace ausweg {

Key key_from_gdk(guint keyval, GdkModifierType state, const Answers &language)
{
    // Comes before every lookup, so Alt+Left is Other rather than Left; Shift and Caps Lock are
    // outside the mask and pass.
    if ((state & command_modifiers) != 0)
        return Key::Other;
    // Shift is read from the state here, while ISO_Left_Tab in the table below is BackTab whatever
    // the state says.
    if (keyval == GDK_KEY_Tab || keyval == GDK_KEY_KP_Tab)
        return (state & GDK_SHIFT_MASK) != 0 ? Key::BackTab : Key::Tab;
    const struct {
        guint keyval;
        Key key;
    } named[] = {
        {GDK_KEY_ISO_Left_Tab, Key::BackTab},
        {GDK_KEY_Left, Key::Left},
        {GDK_KEY_KP_Left, Key::Left},
        {GDK_KEY_Right, Key::Right},
        {GDK_KEY_KP_Right, Key::Right},
        {GDK_KEY_Up, Key::Up},
        {GDK_KEY_KP_Up, Key::Up},
        {GDK_KEY_Down, Key::Down},
        {GDK_KEY_KP_Down, Key::Down},
    };
    for (const auto &row : named) {
        if (keyval == row.keyval)
            return row.key;
    }
    // Zero means the key value has no character, as with F1.
    const guint32 character = gdk_keyval_to_unicode(keyval);
    return character == 0 ? Key::Other : key_from_char(character, language);
}

bool is_copy_key(guint keyval, GdkModifierType state)
{
    // Equality after masking turns away Ctrl+Alt+C but lets Shift or Num Lock through.
    return (state & command_modifiers) == GDK_CONTROL_MASK && gdk_keyval_to_lower(keyval) == GDK_KEY_c;
}

} // namespace ausweg
