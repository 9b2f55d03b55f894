// The built program on a virtual X display, started by each test.
#ifndef AUSWEG_TESTS_DESKTOP_FIXTURE_H
#define AUSWEG_TESTS_DESKTOP_FIXTURE_H

#include "desktop_driver.h"
#include "process.h"
#include "pty_session.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace desktop_fixtures {

using namespace std::chrono_literals;
using namespace desktop_driver;

class Desktop : public ::testing::Test {
  protected:
    void SetUp() override
    {
        if (!have_program("Xvfb") || !have_program("xdotool"))
            GTEST_SKIP() << "needs Xvfb and xdotool (Debian: xvfb, xdotool)";
        ASSERT_TRUE(display.running()) << "Xvfb did not start";
    }

    SessionOptions desktop_only() const
    {
        SessionOptions options;
        options.terminal = false;
        options.env = {display.env(), "LANG=C.UTF-8"};
        return options;
    }

    // Answers box after box, each a new window that replaces the one before it.
    void play(const std::vector<Step> &steps) { desktop_driver::play(display, steps, answered); }

    XDisplay display;
    std::vector<std::string> answered;
};

} // namespace desktop_fixtures

#endif
