// How the keyboard goes from one desktop box to the next
// (platform/desktop/desktop_handover.cpp): keys typed ahead reach box after box in turn
// under every window manager and under Wayland, and boxes answered before they come on
// screen never show.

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

/*** Keys typed ahead, under a window manager ***/

TEST_F(WindowManager, KeysTypedAheadReachEveryBoxInTurnAndNoOtherWindow)
{
    expect_bursts_land_in_boxes();
}

TEST_F(Openbox, KeysTypedAheadReachEveryBoxInTurnAndNoOtherWindow)
{
    expect_bursts_land_in_boxes();
}

TEST_F(WindowManager, EveryBoxTakesTheFocusAndEveryKeyReachesIt)
{
    PtySession session(desktop_only());
    play_by_keyboard(shortest_run({{"Return"}, {"j"}, {"n"}, {"Tab", "Return"}}));
    if (HasFatalFailure())
        return;
    expect_exit(session, 1, 10s);
    EXPECT_EQ(session.error_output(), "");
}

/*** Keys typed ahead, under a Wayland compositor ***/

TEST_F(Wayland, KeysTypedAheadReachEveryBoxInTurnAndNoOtherWindow)
{
    for (const int delay : {40, 5}) {
        expect_burst_lands_in_boxes(shortest_run(), delay);
        expect_burst_lands_in_boxes(every_kind_of_pass(), delay);
    }
}

// Keys typed while the program is held up all wait for it: once it goes on, it answers
// box after box before the compositor has mapped any of them. Those boxes never come
// on screen: shown late, after the box that waits, they would take the focus from it
// and go with the focus still on them, losing the keys typed then.
TEST_F(Wayland, BoxesAnsweredBeforeTheyComeOnScreenNeverShow)
{
    const std::vector<Step> steps = shortest_run();
    const size_t typed_ahead = 6;
    compositor.watch_windows();
    PtySession session(wayland_only());
    const std::string first = compositor.wait_window(steps.front().caption, {});
    ASSERT_FALSE(first.empty()) << "no first box";
    ASSERT_TRUE(focused(first)) << "the first box did not get the focus";
    std::vector<std::string> keys;
    for (size_t i = 0; i < typed_ahead; ++i)
        keys.insert(keys.end(), steps[i].keys.begin(), steps[i].keys.end());
    session.signal(SIGSTOP);
    compositor.press(keys, 5);
    session.signal(SIGCONT);

    // The box that waits for the next key comes, alone, and has the focus.
    const std::string waiting = compositor.wait_window(steps[typed_ahead].caption, {first});
    ASSERT_FALSE(waiting.empty()) << "no box after the keys typed ahead";
    const std::vector<WaylandDisplay::Window> shown = one_window_focused();
    ASSERT_EQ(shown.size(), 1U) << "a box was left behind";
    std::this_thread::sleep_for(300ms);
    std::vector<std::string> came;
    for (const WaylandDisplay::WindowEvent &event : compositor.window_events()) {
        if (event.id != first && std::find(came.begin(), came.end(), event.id) == came.end())
            came.push_back(event.id);
    }
    EXPECT_EQ(came, std::vector<std::string>{shown.front().id})
        << "boxes answered before they came on screen were shown";

    keys.clear();
    for (size_t i = typed_ahead; i < steps.size(); ++i)
        keys.insert(keys.end(), steps[i].keys.begin(), steps[i].keys.end());
    compositor.press(keys, 5);
    expect_exit(session, 1, 20s);
    EXPECT_EQ(session.error_output(), "");
}

} // namespace
