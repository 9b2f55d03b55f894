// The built program under a headless Wayland compositor (sway), driven with wtype.
#ifndef AUSWEG_TESTS_WAYLAND_FIXTURE_H
#define AUSWEG_TESTS_WAYLAND_FIXTURE_H

#include "desktop_driver.h"
#include "exit_status.h"
#include "process.h"
#include "pty_session.h"
#include "wayland_display.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace desktop_fixtures {

using namespace std::chrono_literals;
using namespace desktop_driver;

class Wayland : public ::testing::Test {
  protected:
    void SetUp() override
    {
        if (!have_wayland_tools())
            GTEST_SKIP() << "needs sway, wtype and grim (Debian: sway, wtype, grim)";
        ASSERT_TRUE(compositor.running()) << "sway did not start";
    }

    SessionOptions wayland_only() const
    {
        SessionOptions options;
        options.terminal = false;
        options.env = compositor.env();
        options.env.emplace_back("LANG=C.UTF-8");
        return options;
    }

    // Answers box after box, each a new window of its own that has the focus.
    void play(const std::vector<Step> &steps)
    {
        for (const Step &step : steps) {
            const std::string id = compositor.wait_window(step.caption, answered);
            ASSERT_FALSE(id.empty()) << "no new box titled \"" << step.caption << "\" after " << answered.size()
                                     << " boxes";
            // The box before it is gone once this one has the focus.
            const std::vector<WaylandDisplay::Window> shown = one_window_focused();
            ASSERT_EQ(shown.size(), 1U) << "a box was left behind";
            EXPECT_TRUE(shown[0].focused) << "box " << answered.size() + 1 << " has no focus";
            compositor.press(step.keys);
            answered.push_back(id);
        }
    }

    // Types every key of `steps` in one burst of one virtual keyboard, `delay` ms
    // apart, once the first box has the focus: each box takes its keys in turn and the
    // run ends with status 1, while a window of the test's own, behind the program and
    // focused before it started, gets none of them and never the focus till the end.
    void expect_burst_lands_in_boxes(const std::vector<Step> &steps, int delay)
    {
        compositor.watch_windows();
        const std::string behind = window_behind();
        ASSERT_FALSE(behind.empty()) << "the window behind did not come up";
        const size_t seen_before = read_file(keys_got_).size();
        ASSERT_TRUE(focused(behind)) << "the window behind has not the focus";
        const size_t events_before = compositor.window_events().size();

        PtySession session(wayland_only());
        const std::string first = compositor.wait_window(steps.front().caption, {});
        ASSERT_FALSE(first.empty()) << "no first box";
        ASSERT_TRUE(focused(first)) << "the first box did not get the focus";
        std::vector<std::string> keys;
        for (const Step &step : steps)
            keys.insert(keys.end(), step.keys.begin(), step.keys.end());
        compositor.press(keys, delay);

        {
            SCOPED_TRACE(std::to_string(keys.size()) + " keys " + std::to_string(delay) + " ms apart");
            expect_exit(session, 1, 20s);
        }
        EXPECT_EQ(session.error_output(), "");
        std::this_thread::sleep_for(200ms);
        const std::string got = read_file(keys_got_).substr(seen_before);
        EXPECT_EQ(got.find("KeyPress"), std::string::npos) << "keys reached the window behind:\n" << got;

        // From the first box on, the focus goes from box to box, each new one in the
        // run's order, and back to the window behind only once the program's last
        // window has gone.
        const std::vector<WaylandDisplay::WindowEvent> events = compositor.window_events();
        std::vector<std::string> program_windows, captions;
        std::optional<size_t> focus_behind;
        size_t last_close = 0;
        for (size_t i = events_before; i < events.size(); ++i) {
            const WaylandDisplay::WindowEvent &event = events[i];
            if (event.id == behind) {
                if (event.change == "focus" && !focus_behind)
                    focus_behind = i;
                continue;
            }
            if (event.change == "close")
                last_close = i;
            if (event.change == "focus" &&
                std::find(program_windows.begin(), program_windows.end(), event.id) == program_windows.end()) {
                program_windows.push_back(event.id);
                captions.push_back(event.title);
            }
        }
        ASSERT_TRUE(focus_behind) << "the window behind never got the focus back";
        EXPECT_GT(*focus_behind, last_close) << "the window behind had the focus while a box was up";
        auto step = steps.begin();
        for (const std::string &caption : captions) {
            step = std::find_if(step, steps.end(), [&](const Step &s) { return caption == s.caption; });
            ASSERT_NE(step, steps.end()) << "a box titled \"" << caption << "\" got the focus out of turn";
            ++step;
        }
    }

    // Waits until one window is left and it has the focus; the windows shown then, or
    // on time-out.
    std::vector<WaylandDisplay::Window> one_window_focused() const
    {
        std::vector<WaylandDisplay::Window> shown = compositor.windows();
        for (int i = 0; i < 250 && !(shown.size() == 1 && shown[0].focused); ++i) {
            std::this_thread::sleep_for(20ms);
            shown = compositor.windows();
        }
        return shown;
    }

    // Waits until the window `id` has the focus; false on time-out.
    bool focused(const std::string &id) const
    {
        for (int i = 0; i < 250; ++i) {
            const std::vector<WaylandDisplay::Window> shown = compositor.windows();
            if (std::any_of(shown.begin(), shown.end(),
                            [&](const WaylandDisplay::Window &window) { return window.id == id && window.focused; }))
                return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    // The test's own window, which records every key it gets, started at the first
    // call; empty when it did not come up.
    std::string window_behind()
    {
        if (behind_ < 0) {
            keys_got_ = std::string(ARTEFACT_DIR) + "/behind-wayland-" + std::to_string(getpid()) + ".txt";
            (void)unlink(keys_got_.c_str());
            Child behind{{"/usr/bin/python3", SOURCE_DIR "/tests/desktop/window_behind.py", keys_got_},
                         compositor.env()};
            behind.env.insert(behind.env.end(), {"GDK_BACKEND=wayland", "NO_AT_BRIDGE=1"});
            behind_ = start_child(behind);
        }
        return compositor.wait_window("behind", {});
    }

    void TearDown() override
    {
        if (behind_ > 0) {
            end_child(behind_);
            (void)unlink(keys_got_.c_str());
        }
    }

    WaylandDisplay compositor;
    std::vector<std::string> answered;
    pid_t behind_ = -1;
    std::string keys_got_;
};

} // namespace desktop_fixtures

#endif
