// The whole program on the desktop: played box by box on a virtual X display with
// xdotool, as a person would.

#include "desktop.h"
#include "desktop_fixture.h"
#include "exit_status.h"

#include <windows.h>

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using ausweg::Buttons;
using ausweg::Ending;
using namespace desktop_fixtures;

TEST_F(Desktop, ShortestRunOfTwentyBoxes)
{
    PtySession session(desktop_only());
    play(shortest_run({{"Return"}, {"j"}, {"n"}, {"Tab", "Return"}}));
    if (HasFatalFailure())
        return;
    EXPECT_EQ(answered.size(), 20U);
    expect_exit(session, 1, 10s);
    EXPECT_EQ(session.error_output(), "");
}

TEST_F(Desktop, EveryKindOfPass)
{
    PtySession session(desktop_only());
    play(every_kind_of_pass());
    if (HasFatalFailure())
        return;
    expect_exit(session, 1, 10s);
    EXPECT_EQ(session.error_output(), "");
}

TEST_F(Desktop, EscapeDoesNotCloseAQuestion)
{
    PtySession session(desktop_only());
    play({{"ERROR", {"Return"}}});
    const std::string question = display.wait_window("Frage", answered);
    ASSERT_FALSE(question.empty());

    // A picture of the box for people to look at, its Yes button focused.
    display.focus(question);
    std::this_thread::sleep_for(100ms);
    const std::string shot = std::string(ARTEFACT_DIR) + "/desktop-question.png";
    if (!display.screenshot(shot))
        (void)std::fprintf(stderr, "note: no screenshot saved: needs ImageMagick's import\n");

    display.press(question, {"Escape"});
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(display.windows("Frage"), std::vector<std::string>{question}) << "Escape closed the question";
    display.press(question, {"n"});
    answered.push_back(question);
    EXPECT_FALSE(display.wait_window("Frage", answered).empty()) << "n did not answer the question";
}

} // namespace
