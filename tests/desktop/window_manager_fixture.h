// The built program on a virtual X display under a window manager: metacity or openbox.
#ifndef AUSWEG_TESTS_WINDOW_MANAGER_FIXTURE_H
#define AUSWEG_TESTS_WINDOW_MANAGER_FIXTURE_H

#include "desktop_fixture.h"
#include "exit_status.h"
#include "process.h"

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

// metacity, GNOME's classic window manager, on the test's display, in a D-Bus
// session of its own as in a desktop session; it is stopped with its session.
class WindowManager : public Desktop {
  protected:
    void SetUp() override
    {
        Desktop::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!have_program(manager()) || !have_program("wmctrl") || !have_program("xprop") ||
            !have_program("dbus-run-session"))
            GTEST_SKIP() << "needs " << manager() << ", wmctrl and xprop (Debian: " << manager()
                         << ", wmctrl, x11-utils)";
        // A home of its own, so that no settings of the user's change what it does.
        ASSERT_NE(mkdtemp(home_), nullptr);
        Child session{{"/usr/bin/dbus-run-session", "--", manager()},
                      {"PATH=/usr/bin:/bin", display.env(), std::string("HOME=") + home_}};
        session.own_session = true;
        manager_ = start_child(session);
        for (int i = 0; i < 250 && !managed(); ++i)
            std::this_thread::sleep_for(20ms);
        ASSERT_TRUE(managed()) << manager() << " did not start";
    }

    void TearDown() override
    {
        end_window_behind();
        end_child(manager_, SIGTERM, true);
        if (home_[sizeof home_ - 7] != 'X')
            (void)run_program({"rm", "-rf", home_}, {});
    }

    // The window manager's program.
    virtual const char *manager() const { return "metacity"; }

    // What the window manager offers on a box: the actions it must and must not allow.
    struct Offer {
        const char *caption;
        std::vector<const char *> allowed, refused;
    };

    // Reads _NET_WM_ALLOWED_ACTIONS of the first boxes of a run, one after another.
    void expect_offers(const std::vector<Offer> &offers)
    {
        PtySession session(desktop_only());
        std::vector<std::string> known;
        for (const Offer &offer : offers) {
            const std::string id = box(offer.caption, known);
            ASSERT_FALSE(id.empty()) << offer.caption;
            std::this_thread::sleep_for(200ms);
            const std::string actions = display.property(id, "_NET_WM_ALLOWED_ACTIONS");
            for (const char *action : offer.allowed)
                EXPECT_NE(actions.find(std::string("_NET_WM_ACTION_") + action), std::string::npos)
                    << manager() << ", " << offer.caption << ": no " << action << " in " << actions;
            for (const char *action : offer.refused)
                EXPECT_EQ(actions.find(std::string("_NET_WM_ACTION_") + action), std::string::npos)
                    << manager() << ", " << offer.caption << ": " << action << " in " << actions;
            display.press(id, {"Return"});
            known.push_back(id);
        }
    }

    bool managed() const
    {
        return run_program({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, {display.env()}).find("window id") !=
               std::string::npos;
    }

    // Answers box after box with the keyboard alone: each box must have the focus.
    void play_by_keyboard(const std::vector<Step> &steps)
    {
        std::vector<std::string> known;
        for (const Step &step : steps) {
            const std::string id = box(step.caption, known);
            ASSERT_FALSE(id.empty()) << "no new box titled \"" << step.caption << "\" after " << known.size();
            for (int i = 0; i < 100 && display.focused() != id; ++i)
                std::this_thread::sleep_for(20ms);
            ASSERT_EQ(display.focused(), id) << "box " << known.size() + 1 << " did not get the focus";
            display.type(step.keys);
            known.push_back(id);
        }
    }

    // The new box titled `title`, waiting for it.
    std::string box(const std::string &title, const std::vector<std::string> &known) const
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline) {
            for (const std::string &window : display.framed_windows(title)) {
                if (std::find(known.begin(), known.end(), window) == known.end())
                    return window;
            }
            std::this_thread::sleep_for(20ms);
        }
        return {};
    }

    // Types every key of `steps` in one burst, `delay` ms apart, once the first box
    // has the focus: each box takes its keys in turn and the run ends with status 1,
    // while a window of the test's own, behind the program and focused before it
    // started, gets none of them.
    void expect_burst_lands_in_boxes(const std::vector<Step> &steps, int delay)
    {
        if (!have_program("xev"))
            GTEST_SKIP() << "needs xev (Debian: x11-utils)";
        const std::string window = window_behind();
        ASSERT_FALSE(window.empty()) << "xev showed no window";
        const size_t seen_before = read_file(keys_got_).size();
        (void)run_program({"xdotool", "windowactivate", "--sync", window}, {display.env()});
        for (int i = 0; i < 100 && display.focused() != window; ++i)
            std::this_thread::sleep_for(20ms);
        ASSERT_EQ(display.focused(), window) << "the window behind did not get the focus";

        PtySession session(desktop_only());
        const std::string first = box(steps.front().caption, {});
        ASSERT_FALSE(first.empty()) << "no first box";
        for (int i = 0; i < 250 && display.focused() != first; ++i)
            std::this_thread::sleep_for(20ms);
        ASSERT_EQ(display.focused(), first) << "the first box did not get the focus";
        std::vector<std::string> burst = {"xdotool", "key", "--delay", std::to_string(delay)};
        for (const Step &step : steps)
            burst.insert(burst.end(), step.keys.begin(), step.keys.end());
        (void)run_program(burst, {display.env()});

        {
            SCOPED_TRACE(std::to_string(burst.size() - 4) + " keys " + std::to_string(delay) + " ms apart");
            expect_exit(session, 1, 20s);
        }
        const std::string got = read_file(keys_got_).substr(seen_before);
        EXPECT_EQ(got.find("KeyPress"), std::string::npos) << "keys reached the window behind:\n" << got;
        EXPECT_EQ(session.error_output(), "");
    }

    // The shortest run and every kind of pass, each typed as one burst at a person's
    // pace and faster than a person types.
    void expect_bursts_land_in_boxes()
    {
        for (const int delay : {40, 5}) {
            expect_burst_lands_in_boxes(shortest_run(), delay);
            expect_burst_lands_in_boxes(every_kind_of_pass(), delay);
        }
    }

    // The test's own window, which records every event it gets (xev), started at the
    // first call; empty when it did not come up.
    std::string window_behind()
    {
        if (behind_ < 0) {
            keys_got_ = std::string(ARTEFACT_DIR) + "/behind-" + manager() + "-" + std::to_string(getpid()) + ".txt";
            Child behind{{"/bin/sh", "-c", "exec stdbuf -oL xev -name behind -geometry 300x200+0+0 > " + keys_got_},
                         {"PATH=/usr/bin:/bin", display.env()}};
            behind.own_session = true;
            behind_ = start_child(behind);
        }
        for (int i = 0; i < 500; ++i) {
            const std::vector<std::string> found = display.framed_windows("behind");
            if (!found.empty())
                return found.front();
            // openbox, just started, now and then leaves a window's first map request
            // unanswered: ask again.
            if (i % 50 == 49)
                (void)run_program({"xdotool", "search", "--name", "^behind$", "windowmap", "%@"}, {display.env()});
            std::this_thread::sleep_for(20ms);
        }
        return {};
    }

    // Ends the window behind, if there is one.
    void end_window_behind()
    {
        if (behind_ <= 0)
            return;
        end_child(behind_, SIGTERM, true);
        (void)unlink(keys_got_.c_str());
        behind_ = -1;
    }

    pid_t behind_ = -1;
    std::string keys_got_;

    pid_t manager_ = -1;
    char home_[27] = "/tmp/ausweg-wm-home-XXXXXX";
};

// openbox, which offers close and minimise on every dialog whatever its hints.
class Openbox : public WindowManager {
  protected:
    const char *manager() const override { return "openbox"; }
};

} // namespace desktop_fixtures

#endif
