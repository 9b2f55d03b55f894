// The platform's MessageBoxA (platform/message_box.cpp), called directly by a program
// of its own (message_box_probe.cpp) on a terminal: the request it refuses, the caption
// of a box, and a process where no back end can show boxes.

#include "pty_session.h"
#include "terminal_driver.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using namespace terminal_driver;

struct ProbeCase {
    const char *name;
    const char *term;
    std::vector<std::string> args; // the caption; none passes a null caption
    const char *shown;             // the caption as it must appear
    bool full_screen;
};

void PrintTo(const ProbeCase &c, std::ostream *os)
{
    *os << c.name;
}

class DirectCall : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(DirectCall, ShowsTheCaptionOrErrorForANullOne)
{
    const ProbeCase &c = GetParam();
    SessionOptions options;
    options.program = PROBE_BINARY;
    options.env = {c.term, "LANG=C.UTF-8"};
    options.args = c.args;
    PtySession session(options);
    const std::string line = std::string("\r\n") + c.shown + "\r\n";
    const std::string edge = std::string(" ") + c.shown + " ";
    ASSERT_TRUE(session.wait_until([&](const Screen &screen) {
        return c.full_screen ? screen.contains(edge) : session.output().find(line) != std::string::npos;
    })) << session.output();
    session.type(enter);
    expect_exit(session, 1);
}

const ProbeCase probe_cases[] = {
    {"NullCaptionLineByLine", "TERM=dumb", {}, "Error", false},
    {"CaptionLineByLine", "TERM=dumb", {"Titel"}, "Titel", false},
    {"NullCaptionFullScreen", "TERM=xterm", {}, "Error", true},
};

INSTANTIATE_TEST_SUITE_P(MessageBoxA, DirectCall, ::testing::ValuesIn(probe_cases),
                         [](const ::testing::TestParamInfo<ProbeCase> &info) { return info.param.name; });

TEST(MessageBoxA, RefusesButtonsItHasNotWithZeroAndShowsNothing)
{
    SessionOptions options;
    options.program = PROBE_BINARY;
    options.args = {"--unsupported"};
    PtySession session(options);
    expect_exit(session, 0);
    EXPECT_FALSE(session.screen().contains("Hallo")) << session.screen().dump();
    EXPECT_EQ(session.error_output(), "");
}

TEST(Terminal, WithoutAnyTerminalEndsAtOnceWithStatusZero)
{
    SessionOptions options;
    options.terminal = false;
    PtySession session(options);
    expect_exit(session, 0, 2s);
    EXPECT_EQ(session.error_output(), "ausweg: cannot show a message box: no terminal or display\n");
}

} // namespace
