// The desktop back end's display (platform/desktop/desktop_display.cpp): one that
// cannot be opened falls back to the terminal quietly, one that is lost under a box
// ends the program as a failure, on X and under Wayland.

#include "desktop_fixture.h"
#include "exit_status.h"
#include "wayland_fixture.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cstring>
#include <string>

namespace {

using namespace std::chrono_literals;
using namespace desktop_fixtures;

// The fall-back shows in two ways: the box's text appears on the terminal's screen, and stderr
// stays empty.
TEST_F(Desktop, DisplayThatCannotBeOpenedFallsBackToTheTerminalQuietly)
{
    SessionOptions options;
    options.env = {"DISPLAY=:4711", "TERM=xterm", "LANG=C.UTF-8"};
    // Taken before the session starts, so the limit below also covers launching the program, which
    // the wait's own 1s does not.
    const auto start = std::chrono::steady_clock::now();
    PtySession session(options);
    ASSERT_TRUE(session.wait_until([](const Screen &screen) { return screen.contains("Es ist ein unbekanter"); }, 1s))
        << session.screen().dump();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    // The box is still waiting for an answer, so a signal ends the program; stderr is read only
    // after the exit, when nothing more can be written.
    session.signal(SIGTERM);
    session.wait_exit();
    EXPECT_EQ(session.error_output(), "");
}

TEST_F(Desktop, LosingTheDisplayEndsTheProgramAsAFailure)
{
    PtySession session(desktop_only());
    // The box must be up before the server dies, or the program could meet a display it cannot
    // open instead of one it loses.
    ASSERT_FALSE(display.wait_window("ERROR", {}).empty());
    display.kill_server();
    expect_exit(session, 0, 3s);
    EXPECT_EQ(session.error_output(), "ausweg: cannot show a message box: lost the display\n");
}

TEST_F(Wayland, LosingTheCompositorEndsTheProgramAsAFailure)
{
    // SIGTERM lets the compositor shut down in order, SIGKILL gives it no chance to. Each round
    // kills its compositor, so each starts its own and leaves the fixture's alone.
    for (const int signal : {SIGTERM, SIGKILL}) {
        WaylandDisplay own;
        ASSERT_TRUE(own.running());
        SessionOptions options;
        options.terminal = false;
        options.env = own.env();
        options.env.emplace_back("LANG=C.UTF-8");
        PtySession session(options);
        ASSERT_FALSE(own.wait_window("ERROR", {}).empty());
        own.kill_compositor(signal);
        EXPECT_EQ(ending(session.wait_exit(3s)), exited(0)) << "after " << strsignal(signal);
        EXPECT_EQ(session.error_output(), "ausweg: cannot show a message box: lost the display\n") << strsignal(signal);
    }
}

TEST_F(Wayland, ACompositorThatIsNotThereFallsBackToTheTerminalQuietly)
{
    SessionOptions options;
    options.env = compositor.env();
    // Overwrites the last entry, so WAYLAND_DISPLAY has to come last in env(), and this has to run
    // before TERM and LANG are appended.
    options.env.back() = "WAYLAND_DISPLAY=no-such-socket";
    options.env.insert(options.env.end(), {"TERM=xterm", "LANG=C.UTF-8"});
    PtySession session(options);
    ASSERT_TRUE(session.wait_until([](const Screen &screen) { return screen.contains("Es ist ein unbekanter"); }, 2s))
        << session.screen().dump();
    session.signal(SIGTERM);
    session.wait_exit();
    EXPECT_EQ(session.error_output(), "");
}

} // namespace
