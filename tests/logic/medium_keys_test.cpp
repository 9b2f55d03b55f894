// The keys of every medium through the one rule of keys: a key pressed on the
// terminal (as curses reports it), on the desktop (as GDK does) and in the web page
// (as the browser names it) does the same to a box.

#include "curses_keys.h"
#include "keys.h"
#include "web_keys.h"
#ifdef AUSWEG_TEST_GDK
#include "desktop_keys.h"
#endif

#include <curses.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace ausweg;

#ifndef AUSWEG_TEST_GDK
// Without GDK the desktop's column is not read.
using guint = unsigned;
enum GdkModifierType { GDK_SHIFT_MASK = 1, GDK_CONTROL_MASK = 4 };
#define GDK_KEY(name) 0
#else
#define GDK_KEY(name) GDK_KEY_##name
#endif

constexpr auto none = static_cast<GdkModifierType>(0);

TEST(KeysOfEveryMedium, DoTheSameToAYesNoBox)
{
    // In the C locale: y and j press Yes, n presses No.
    const Answers language = answers_for_locale("C");
    const struct {
        const char *name;
        int curses;             // what curses' wgetch reports
        guint gdk;              // GDK's key value,
        GdkModifierType state;  // with these modifiers
        const char *browser;    // KeyboardEvent.key,
        bool shift, modifier;   // with Shift, and with Ctrl, Alt or Meta
        int focus, focus_after; // the focused button before the key, and after it
        std::optional<Ending> ending;
    } rows[] = {
        {"Enter", '\r', GDK_KEY(Return), none, "Enter", false, false, 1, 1, Ending::No},
        {"Space", ' ', GDK_KEY(space), none, " ", false, false, 1, 1, Ending::No},
        {"Tab", '\t', GDK_KEY(Tab), none, "Tab", false, false, 1, 0, std::nullopt},
        {"ShiftTab", KEY_BTAB, GDK_KEY(Tab), GDK_SHIFT_MASK, "Tab", true, false, 1, 0, std::nullopt},
        {"Left", KEY_LEFT, GDK_KEY(Left), none, "ArrowLeft", false, false, 1, 0, std::nullopt},
        {"Right", KEY_RIGHT, GDK_KEY(Right), none, "ArrowRight", false, false, 0, 1, std::nullopt},
        {"Up", KEY_UP, GDK_KEY(Up), none, "ArrowUp", false, false, 1, 0, std::nullopt},
        {"Down", KEY_DOWN, GDK_KEY(Down), none, "ArrowDown", false, false, 0, 1, std::nullopt},
        {"Escape", 0x1B, GDK_KEY(Escape), none, "Escape", false, false, 1, 1, Ending::Escape},
        {"LetterOfYes", 'j', GDK_KEY(j), none, "j", false, false, 1, 1, Ending::Yes},
        {"CapitalOfYes", 'Y', GDK_KEY(Y), GDK_SHIFT_MASK, "Y", true, false, 1, 1, Ending::Yes},
        {"LetterOfNo", 'n', GDK_KEY(n), none, "n", false, false, 1, 1, Ending::No},
        {"OtherLetter", 'x', GDK_KEY(x), none, "x", false, false, 1, 1, std::nullopt},
        {"CtrlY", 'y' & 0x1F, GDK_KEY(y), GDK_CONTROL_MASK, "y", false, true, 1, 1, std::nullopt},
        {"FunctionKey", KEY_F(5), GDK_KEY(F5), none, "F5", false, false, 1, 1, std::nullopt},
    };
    for (const auto &row : rows) {
        struct Medium {
            const char *name;
            Key key;
        };
        const Medium media[] = {
            {"terminal", key_from_curses(row.curses, language)},
#ifdef AUSWEG_TEST_GDK
            {"desktop", key_from_gdk(row.gdk, row.state, language)},
#endif
            {"web page", key_from_browser(row.browser, row.shift, row.modifier, language)},
        };
        for (const Medium &medium : media) {
            int focus = row.focus;
            EXPECT_EQ(press_key(Buttons::YesNo, focus, medium.key, Direction::LeftToRight), row.ending)
                << row.name << " on the " << medium.name;
            EXPECT_EQ(focus, row.focus_after) << row.name << " on the " << medium.name;
        }
    }
}

} // namespace
