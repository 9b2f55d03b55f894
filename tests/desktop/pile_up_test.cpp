// Where no box ever gets the keyboard focus from the display (an X server without a
// window manager, a Wayland seat without a keyboard), the answered boxes do not pile
// up: once no answer has come for a moment, the box shown has at most one answered box
// behind it, and the keys still reach every box in turn.

#include "desktop_driver.h"
#include "exit_status.h"
#include "process.h"
#include "pty_session.h"
#include "wayland_display.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace std::chrono_literals;
using namespace desktop_driver;

// Longer than the moment of quiet after which the answered boxes but one go.
constexpr auto quiet = 1500ms;

// The boxes answered in a row before looking at what is left of them.
constexpr size_t boxes_before_looking = 6;

TEST(PileUp, ABareXServerShowsAtMostOneAnsweredBoxBehindTheBoxShown)
{
    if (!have_program("Xvfb") || !have_program("xdotool"))
        GTEST_SKIP() << "needs Xvfb and xdotool (Debian: xvfb, xdotool)";
    const XDisplay display;
    ASSERT_TRUE(display.running()) << "Xvfb did not start";
    SessionOptions options;
    options.terminal = false;
    options.env = {display.env(), "LANG=C.UTF-8"};
    PtySession session(options);

    // The person gives the first box the focus, once, as nothing else does here; every
    // key after that goes to it, and from there to the box being shown.
    const std::vector<Step> steps = shortest_run();
    std::vector<std::string> answered;
    for (const Step &step : steps) {
        const std::string id = display.wait_window(step.caption, answered);
        ASSERT_FALSE(id.empty()) << "no new box titled \"" << step.caption << "\" after " << answered.size()
                                 << " boxes";
        if (answered.empty())
            display.focus(id);
        if (answered.size() == boxes_before_looking) {
            std::this_thread::sleep_for(quiet);
            EXPECT_LE(display.all_windows().size(), 2U) << "answered boxes piled up behind box " << answered.size() + 1;
        }
        display.type(step.keys);
        answered.push_back(id);
    }
    expect_exit(session, 1, 10s);
    EXPECT_EQ(session.error_output(), "");
}

TEST(PileUp, ASeatWithoutAKeyboardShowsAtMostOneAnsweredBoxBehindTheBoxShown)
{
    if (!have_wayland_tools())
        GTEST_SKIP() << "needs sway, wtype and grim (Debian: sway, wtype, grim)";
    const WaylandDisplay compositor(false);
    ASSERT_TRUE(compositor.running()) << "sway did not start";
    SessionOptions options;
    options.terminal = false;
    options.env = compositor.env();
    options.env.emplace_back("LANG=C.UTF-8");
    PtySession session(options);

    // Each typing is a keyboard of its own, there only while it types: the box shown
    // gets the focus with it, and the boxes before it go then or after the quiet.
    const std::vector<Step> steps = shortest_run();
    std::vector<std::string> answered;
    for (const Step &step : steps) {
        const std::string id = compositor.wait_window(step.caption, answered);
        ASSERT_FALSE(id.empty()) << "no new box titled \"" << step.caption << "\" after " << answered.size()
                                 << " boxes";
        if (answered.size() == boxes_before_looking) {
            std::this_thread::sleep_for(quiet);
            EXPECT_LE(compositor.windows().size(), 2U) << "answered boxes piled up behind box " << answered.size() + 1;
        }
        compositor.press(step.keys);
        answered.push_back(id);
    }
    expect_exit(session, 1, 10s);
    EXPECT_EQ(session.error_output(), "");
}

} // namespace
