// The keys GDK reports, as the keys of a box (platform/desktop/desktop_keys.cpp): which
// keys answer, and which copy.

#include "desktop.h"
#include "desktop_fixture.h"
#include "desktop_keys.h"
#include "desktop_module.h"
#include "exit_status.h"
#include "language.h"
#include "wayland_fixture.h"
#include "window_manager_fixture.h"

#include <windows.h>

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using ausweg::Buttons;
using ausweg::Ending;
using namespace desktop_fixtures;

/*** Which keys answer ***/

TEST(DesktopEnding, PlainLettersAnswerQuestions)
{
    // What the box's key-press handler answers for a key: the key rule's answer to the
    // key GDK reports.
    const struct {
        guint keyval;
        GdkModifierType state;
        std::optional<Ending> ending;
    } rows[] = {
        {GDK_KEY_y, {}, Ending::Yes},
        {GDK_KEY_Y, GDK_SHIFT_MASK, Ending::Yes},
        {GDK_KEY_j, {}, Ending::Yes},
        {GDK_KEY_n, {}, Ending::No},
        {GDK_KEY_N, GDK_SHIFT_MASK, Ending::No},
        {GDK_KEY_y, GDK_CONTROL_MASK, std::nullopt},
        {GDK_KEY_n, GDK_MOD1_MASK, std::nullopt},
        {GDK_KEY_y, GDK_SUPER_MASK, std::nullopt},
        {GDK_KEY_y, GDK_MOD4_MASK, std::nullopt},
        {GDK_KEY_n, GDK_META_MASK, std::nullopt},
        {GDK_KEY_n, GDK_HYPER_MASK, std::nullopt},
        {GDK_KEY_y, GDK_MOD2_MASK, Ending::Yes},
        {GDK_KEY_n, GDK_MOD5_MASK, Ending::No},
        {GDK_KEY_x, {}, std::nullopt},
        {GDK_KEY_Return, {}, std::nullopt},
        {GDK_KEY_Escape, {}, std::nullopt},
        {GDK_KEY_VoidSymbol, {}, std::nullopt},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(ausweg::answer_of(ausweg::key_from_gdk(row.keyval, row.state, ausweg::answers())), row.ending)
            << gdk_keyval_name(row.keyval);
    }
}

// Ctrl+C copies, in either case, with no Alt; C alone or with Alt does not.
TEST(DesktopCopy, IsCtrlCWithoutAlt)
{
    const struct {
        guint keyval;
        GdkModifierType state;
        bool copies;
    } rows[] = {
        {GDK_KEY_c, GDK_CONTROL_MASK, true},
        {GDK_KEY_C, static_cast<GdkModifierType>(GDK_CONTROL_MASK | GDK_LOCK_MASK), true},
        {GDK_KEY_C, static_cast<GdkModifierType>(GDK_CONTROL_MASK | GDK_SHIFT_MASK), true},
        {GDK_KEY_c, {}, false},
        {GDK_KEY_c, static_cast<GdkModifierType>(GDK_CONTROL_MASK | GDK_MOD1_MASK), false},
        {GDK_KEY_c, GDK_MOD1_MASK, false},
        {GDK_KEY_x, GDK_CONTROL_MASK, false},
    };
    for (const auto &row : rows)
        EXPECT_EQ(ausweg::is_copy_key(row.keyval, row.state), row.copies) << gdk_keyval_name(row.keyval) << row.state;
}

} // namespace
