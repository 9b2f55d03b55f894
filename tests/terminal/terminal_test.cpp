// The whole program played on a full-screen terminal through a pseudo-terminal, as a
// person at a terminal would: every kind of run to its end, and keys typed ahead.

#include "dialogs.h"
#include "pty_session.h"
#include "terminal_driver.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using namespace terminal_driver;

struct Script {
    const char *name;
    std::vector<Step> steps;
    std::vector<std::string> args;
    int bells; // boxes with an error, warning or information icon
};

void PrintTo(const Script &run, std::ostream *os)
{
    *os << run.name;
}

class Conversation : public ::testing::TestWithParam<Script> {};

TEST_P(Conversation, PlaysThroughToExitStatusOne)
{
    const Script &run = GetParam();
    SessionOptions options;
    options.args = run.args;
    PtySession session(options);
    Boxes boxes(session);
    for (const Step &step : run.steps) {
        boxes.answer(step.dialog, step.keys);
        if (HasFatalFailure())
            return;
    }
    expect_exit(session, 1);
    expect_terminal_restored(session);
    EXPECT_EQ(session.screen().bells, run.bells);
    EXPECT_EQ(session.error_output(), "");
}

const Script runs[] = {
    {"ShortestRunKeyedWithYNAndEnter", shortest_run({"y", "n", enter, "j"}), {}, 5},
    {"CommandLineChangesNothing", shortest_run({"y"}), {"--help", "two words", "\xFC"}, 5},
    {"EveryKindOfPass",
     join({{1, " "},
           {2, "y"},
           {3, "j"},
           {5, escape}, // Yes, Yes: dialog 5, closed with Escape
           {2, "Y"},
           {3, tab + enter},
           {4, enter}, // Yes, No: dialog 4
           {2, right + enter},
           {3, "N"},
           {4, " "}, // No, No: dialog 4
           {2, right + left + enter},
           {3, "y"},
           {5, enter},
           {2, tab + tab + back_tab + " "},
           {3, back_tab + back_tab + enter}}, // No, Yes
          closing_steps({enter, right + " ", "n"})),
     {},
     13},
};

INSTANTIATE_TEST_SUITE_P(Keys, Conversation, ::testing::ValuesIn(runs),
                         [](const ::testing::TestParamInfo<Script> &info) { return info.param.name; });

TEST(Terminal, KeysTypedAheadAnswerTheNextBoxes)
{
    PtySession session;
    std::string keys = enter + "ny" + enter + enter + enter + "y";
    for (int i = 0; i < 12; ++i)
        keys += "n";
    keys += enter;
    session.type(keys);
    expect_exit(session, 1);
    expect_terminal_restored(session);
}

} // namespace
