// The desktop boxes under a headless Wayland compositor: the runs, the compositor's
// close, and a compositor that is lost or not there.

#include "exit_status.h"
#include "wayland_fixture.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace desktop_fixtures;

TEST_F(Wayland, PlaysEveryKindOfPassToExitStatusOne)
{
    const std::vector<Step> runs[] = {
        shortest_run({{"Return"}, {"j"}, {"n"}, {"Tab", "Return"}}),
        every_kind_of_pass(),
    };
    for (const std::vector<Step> &run : runs) {
        // The list of answered boxes belongs to the fixture, so it would otherwise carry the first
        // run's windows into the second.
        answered.clear();
        PtySession session(wayland_only());
        play(run);
        // A fatal assertion inside play only leaves play, so without this check the test would go
        // on to wait for the exit of a run that stopped halfway.
        if (HasFatalFailure())
            return;
        expect_exit(session, 1, 10s);
        EXPECT_EQ(session.error_output(), "");
    }
}

TEST_F(Wayland, EscapeAndTheCompositorsCloseAreRefusedByAQuestionAndAnswerAnOkBox)
{
    PtySession session(wayland_only());
    const std::string notice = compositor.wait_window("ERROR", {});
    ASSERT_FALSE(notice.empty());
    compositor.close(notice); // an OK box: answered with OK
    // Recorded so that the next wait passes over this window and returns only a new one.
    answered.push_back(notice);
    const std::string question = compositor.wait_window("Frage", answered);
    ASSERT_FALSE(question.empty()) << "closing the OK box did not answer it";

    // A picture of a question box for people to look at.
    std::this_thread::sleep_for(200ms);
    if (!compositor.screenshot(std::string(ARTEFACT_DIR) + "/wayland-question.png"))
        ADD_FAILURE() << "grim took no screenshot";

    compositor.press({"Escape"});
    compositor.close(question);
    // That nothing happens cannot be waited for, so a wrong answer gets this long to show.
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(compositor.windows().size(), 1U);
    // The count alone would not do: if the question had been answered, the next box could be the
    // one window, but with another id.
    EXPECT_EQ(compositor.windows()[0].id, question) << "Escape or the close answered the question";
    compositor.press({"n"});
    answered.push_back(question);
    EXPECT_FALSE(compositor.wait_window("Frage", answered).empty()) << "n did not answer the question";
}

TEST_F(Wayland, LosingTheCompositorEndsTheProgramAsAFailure)
{
    for (const int signal : {SIGTERM, SIGKILL}) {
        // Each round kills its compositor, so it starts one of its own and leaves the fixture's
        // running.
        WaylandDisplay own;
        ASSERT_TRUE(own.running());
        SessionOptions options;
        options.terminal = false;
        options.env = own.env();
        options.env.emplace_back("LANG=C.UTF-8");
        PtySession session(options);
        // The display must be lost while a box is showing, not while the program is still
        // starting.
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
    // This overwrites the last entry, so it relies on env() ending with WAYLAND_DISPLAY and must
    // run before the insertion below, which puts LANG last.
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
