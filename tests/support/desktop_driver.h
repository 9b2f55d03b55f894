// Driving the built program on a virtual X display box by box, as a person would.
#ifndef AUSWEG_TESTS_DESKTOP_DRIVER_H
#define AUSWEG_TESTS_DESKTOP_DRIVER_H

#include "dialogs.h"
#include "pty_session.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace desktop_driver {

// A box, known by its window title, and the keys that answer it.
struct Step {
    const char *caption;
    std::vector<std::string> keys;
};

// The keys (xdotool key names) pressed for a key of the dialog table.
inline std::vector<std::string> pressed(const std::string &key)
{
    return {key == "enter" ? "Return" : key};
}

// A run of the dialog table, each box known by its caption, with `answers` in turn
// where the player chooses.
inline std::vector<Step> run(const std::string &name, const std::vector<std::vector<std::string>> &answers = {})
{
    std::vector<Step> steps;
    for (const auto &[dialog, keys] : dialogs::keyed_run(name, answers, pressed))
        steps.push_back({dialogs::number(dialog).caption_utf8.c_str(), keys});
    return steps;
}

// From the taunting answer to the farewell, the twelve questions answered with
// `answers` in turn.
inline std::vector<Step> closing_steps(const std::vector<std::vector<std::string>> &answers)
{
    return run("closing", answers);
}

using dialogs::join;

// The shortest run: No, then Yes, then the closing run answered with `answers`.
inline std::vector<Step> shortest_run(const std::vector<std::vector<std::string>> &answers = {{"y"}})
{
    return join(run("opening"), closing_steps(answers));
}

// A run through every kind of pass of the question loop, with every way of answering.
inline std::vector<Step> every_kind_of_pass()
{
    return join({{"ERROR", {"Escape"}},
                 {"Frage", {"y"}},
                 {"Frage", {"j"}},
                 {"Aussage", {"Return"}}, // Yes, Yes: dialog 5
                 {"Frage", {"Return"}},
                 {"Frage", {"Tab", "Return"}},
                 {"Aussage", {"Escape"}}, // Yes, No: dialog 4
                 {"Frage", {"n"}},
                 {"Frage", {"n"}},
                 {"Aussage", {"space"}}, // No, No: dialog 4
                 {"Frage", {"Tab", "space"}},
                 {"Frage", {"y"}}}, // No, Yes: the way out
                closing_steps({{"y"}}));
}

// Waits until `id` is the only window on the display; false on time-out.
inline bool alone(const XDisplay &display, const std::string &id)
{
    for (int i = 0; i < 250; ++i) {
        if (display.all_windows() == std::vector<std::string>{id})
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Answers box after box, each a new window that replaces the one before it once it
// has the focus; the windows answered are added to `answered`.
inline void play(const XDisplay &display, const std::vector<Step> &steps, std::vector<std::string> &answered)
{
    for (const Step &step : steps) {
        const std::string id = display.wait_window(step.caption, answered);
        ASSERT_FALSE(id.empty()) << "no new box titled \"" << step.caption << "\" after " << answered.size()
                                 << " boxes";
        display.focus(id);
        EXPECT_TRUE(alone(display, id)) << "a box was left behind: " << display.all_windows().size() << " windows";
        display.press(id, step.keys);
        answered.push_back(id);
    }
}

// Starts the menu entry `entry` as a desktop session does, with gio, `data_dirs` as
// XDG_DATA_DIRS and a PATH that does not hold the program's folder, and plays the
// shortest run through it to its end, with nothing on standard error.
inline void launch_and_play(const XDisplay &display, const std::string &entry, const std::string &data_dirs)
{
    SessionOptions options;
    options.program = "/usr/bin/gio";
    options.args = {"launch", entry};
    options.terminal = false;
    options.env = {display.env(), "LANG=C.UTF-8", "PATH=/usr/bin:/bin", "XDG_DATA_DIRS=" + data_dirs};
    PtySession session(options);
    std::vector<std::string> answered;
    play(display, shortest_run(), answered);
    if (::testing::Test::HasFatalFailure())
        return;
    EXPECT_TRUE(session.wait_exit(std::chrono::seconds(10))) << "gio did not end";
    EXPECT_EQ(session.error_output(), "");
}

} // namespace desktop_driver

#endif
