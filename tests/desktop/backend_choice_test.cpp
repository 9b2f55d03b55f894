// Which back end shows the boxes where both could: started from a terminal on a
// desktop, X or Wayland, the program shows windows and leaves the terminal untouched.

#include "desktop_driver.h"
#include "exit_status.h"
#include "process.h"
#include "pty_session.h"
#include "wayland_display.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace desktop_driver;

// Expects that the program has drawn nothing on its terminal and left its modes alone.
void expect_terminal_untouched(PtySession &session)
{
    EXPECT_EQ(session.output(), "") << "the program wrote on the terminal:\n" << session.screen().dump();
    EXPECT_TRUE(same_modes(session.modes_before, session.modes_now())) << "terminal modes changed";
}

// Waits until the window `id` has the focus; false on time-out.
bool focused(const WaylandDisplay &compositor, const std::string &id)
{
    for (int i = 0; i < 250; ++i) {
        for (const WaylandDisplay::Window &window : compositor.windows()) {
            if (window.id == id && window.focused)
                return true;
        }
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

TEST(BackendChoice, ATerminalOnAnXDisplayGetsWindowsAndIsLeftAlone)
{
    if (!have_program("Xvfb") || !have_program("xdotool"))
        GTEST_SKIP() << "needs Xvfb and xdotool (Debian: xvfb, xdotool)";
    XDisplay display;
    ASSERT_TRUE(display.running()) << "Xvfb did not start";
    SessionOptions options;
    options.env = {"TERM=xterm", "LANG=C.UTF-8", display.env()};
    PtySession session(options);
    std::vector<std::string> answered;
    play(display, shortest_run(), answered);
    if (::testing::Test::HasFatalFailure())
        return;
    expect_exit(session, 1, 10s);
    expect_terminal_untouched(session);
    EXPECT_EQ(session.error_output(), "");
}

TEST(BackendChoice, ATerminalOnAWaylandDisplayWithoutXGetsWindowsAndIsLeftAlone)
{
    if (!have_wayland_tools())
        GTEST_SKIP() << "needs sway, wtype and grim (Debian: sway, wtype, grim)";
    WaylandDisplay compositor;
    ASSERT_TRUE(compositor.running()) << "sway did not start";
    SessionOptions options;
    options.env = compositor.env();
    options.env.insert(options.env.end(), {"TERM=xterm", "LANG=C.UTF-8"});
    PtySession session(options);
    const std::string first = compositor.wait_window("ERROR", {});
    ASSERT_FALSE(first.empty()) << "no window for the first box:\n" << session.screen().dump();
    ASSERT_TRUE(focused(compositor, first)) << "the first box did not get the focus";
    compositor.press({"Return"});
    EXPECT_FALSE(compositor.wait_window("Frage", {first}).empty()) << "no window for the second box";
    expect_terminal_untouched(session);
    session.signal(SIGTERM);
    (void)session.wait_exit();
}

} // namespace
