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

#include <algorithm>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;
using namespace desktop_driver;

// Longer than the moment of quiet after which the answered boxes but one go.
constexpr auto quiet = 1500ms;

// The boxes answered in a row before looking at what is left of them.
constexpr size_t boxes_before_looking = 6;

// The most answered boxes the program keeps on screen while answers come.
constexpr size_t most_answered_boxes = 32;

// What a test shows the program on: where the next box is, how many windows are up,
// and how a box is answered.
struct Desk {
    std::function<std::string(const std::string &caption, const std::vector<std::string> &known)> wait_window;
    std::function<size_t()> windows;
    std::function<void(const std::string &id, const std::vector<std::string> &keys)> answer;
};

// Plays the shortest run box by box, each answered once it is up; after a few boxes
// and a moment of quiet, at most one answered box is left behind the box shown. The
// run ends as usual.
void expect_no_pile_up(const Desk &desk, PtySession &session)
{
    std::vector<std::string> answered;
    for (const Step &step : shortest_run()) {
        const std::string id = desk.wait_window(step.caption, answered);
        ASSERT_FALSE(id.empty()) << "no new box titled \"" << step.caption << "\" after " << answered.size()
                                 << " boxes";
        if (answered.size() == boxes_before_looking) {
            std::this_thread::sleep_for(quiet);
            EXPECT_LE(desk.windows(), 2U) << "answered boxes piled up behind box " << answered.size() + 1;
        }
        desk.answer(id, step.keys);
        answered.push_back(id);
    }
    expect_exit(session, 1, 10s);
    EXPECT_EQ(session.error_output(), "");
}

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
    bool first = true;
    expect_no_pile_up({[&](const std::string &caption, const std::vector<std::string> &known) {
                           return display.wait_window(caption, known);
                       },
                       [&] { return display.all_windows().size(); },
                       [&](const std::string &id, const std::vector<std::string> &keys) {
                           if (first)
                               display.focus(id);
                           first = false;
                           display.type(keys);
                       }},
                      session);
}

// Answers come faster than a moment of quiet, past the most answered boxes kept: the
// oldest go, but never the box the person gave the focus, through which the keys reach
// every later box; once quiet, that box alone stays behind the box shown. The pointer
// is away from every box, so that no key finds a box by it once the focused one went.
TEST(PileUp, PastTheMostKeptTheBoxWithTheFocusStaysAndTheKeysStillReachEveryBox)
{
    if (!have_program("Xvfb") || !have_program("xdotool"))
        GTEST_SKIP() << "needs Xvfb and xdotool (Debian: xvfb, xdotool)";
    const XDisplay display;
    ASSERT_TRUE(display.running()) << "Xvfb did not start";
    (void)run_program({"xdotool", "mousemove", "0", "0"}, {display.env()});
    SessionOptions options;
    options.terminal = false;
    options.env = {display.env(), "LANG=C.UTF-8"};
    PtySession session(options);

    // Yes, then No, again and again: three boxes a pass, until more are answered than
    // are kept; then the way out and the closing run.
    std::vector<Step> steps = {{"ERROR", {"Return"}}};
    while (steps.size() <= most_answered_boxes + 4)
        steps = join(steps, {{"Frage", {"y"}}, {"Frage", {"n"}}, {"Aussage", {"Return"}}});
    steps = join(join(steps, {{"Frage", {"n"}}, {"Frage", {"y"}}}), closing_steps({{"y"}}));

    std::vector<std::string> answered;
    for (const Step &step : steps) {
        const std::string id = display.wait_window(step.caption, answered);
        ASSERT_FALSE(id.empty()) << "no new box titled \"" << step.caption << "\" after " << answered.size()
                                 << " boxes";
        if (answered.empty())
            display.focus(id);
        const std::vector<std::string> up = display.all_windows();
        EXPECT_LE(up.size(), most_answered_boxes + 1) << "answered boxes piled up behind box " << answered.size() + 1;
        if (!answered.empty()) {
            EXPECT_NE(std::find(up.begin(), up.end(), answered.front()), up.end())
                << "the box with the focus went, behind box " << answered.size() + 1;
        }
        if (answered.size() == most_answered_boxes + 4) {
            std::this_thread::sleep_for(quiet);
            std::vector<std::string> left = display.all_windows();
            std::vector<std::string> want = {answered.front(), id};
            std::sort(left.begin(), left.end());
            std::sort(want.begin(), want.end());
            EXPECT_EQ(left, want) << "after a moment of quiet behind box " << answered.size() + 1;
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
    expect_no_pile_up({[&](const std::string &caption, const std::vector<std::string> &known) {
                           return compositor.wait_window(caption, known);
                       },
                       [&] { return compositor.windows().size(); },
                       [&](const std::string &, const std::vector<std::string> &keys) { compositor.press(keys); }},
                      session);
}

} // namespace
