// The keys GDK reports, as the keys of a box.

#include "desktop_keys.h"

namespace ausweg {

Key key_from_gdk(guint keyval, GdkModifierType state, const Answers &language)
{
    if ((state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) != 0)
        return Key::Other;
    switch (keyval) {
    case GDK_KEY_Tab:
    case GDK_KEY_KP_Tab:
        return (state & GDK_SHIFT_MASK) != 0 ? Key::BackTab : Key::Tab;
    case GDK_KEY_ISO_Left_Tab:
        return Key::BackTab;
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left:
        return Key::Left;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
        return Key::Right;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
        return Key::Up;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
        return Key::Down;
    default:
        break;
    }
    const guint32 character = gdk_keyval_to_unicode(keyval);
    return character == 0 ? Key::Other : key_from_char(character, language);
}

} // namespace ausweg
