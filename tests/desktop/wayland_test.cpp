// The whole program on the desktop under a headless Wayland compositor: the runs, and
// the compositor's close.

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
        // The fixture's list outlives a run: play() passes over the windows in it and numbers
        // boxes by its size, so the second run has to start from an empty one.
        answered.clear();
        PtySession session(wayland_only());
        play(run);
        // A failed ASSERT inside play() returns only from play(); without this check the test
        // would go on to wait for the exit of a program still held up at a box.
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
    answered.push_back(notice);
    const std::string question = compositor.wait_window("Frage", answered);
    ASSERT_FALSE(question.empty()) << "closing the OK box did not answer it";

    // A picture of a question box for people to look at.
    std::this_thread::sleep_for(200ms);
    if (!compositor.screenshot(std::string(ARTEFACT_DIR) + "/wayland-question.png"))
        ADD_FAILURE() << "grim took no screenshot";

    compositor.press({"Escape"});
    compositor.close(question);
    // A refusal leaves nothing to wait for, so a fixed pause gives a wrongly accepted key or close
    // time to show.
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(compositor.windows().size(), 1U);
    EXPECT_EQ(compositor.windows()[0].id, question) << "Escape or the close answered the question";
    compositor.press({"n"});
    // Both questions are titled "Frage"; unless the first is listed as answered, the wait below
    // could find it again and pass though n did nothing.
    answered.push_back(question);
    EXPECT_FALSE(compositor.wait_window("Frage", answered).empty()) << "n did not answer the question";
}

} // namespace
