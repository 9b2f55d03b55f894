// The full-screen boxes (platform/terminal/terminal_box.cpp): each box shown until a
// key or a click ends it, and only by a button it has.

#include "dialogs.h"
#include "pty_session.h"
#include "terminal_driver.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using namespace terminal_driver;

TEST(Terminal, EscapeDoesNotCloseAQuestion)
{
    PtySession session;
    Boxes boxes(session);
    boxes.answer(1, enter);
    boxes.answer(2, escape);
    session.idle(300ms);
    EXPECT_EQ(session.screen().clears, boxes.clears()) << "a new box was drawn";
    EXPECT_TRUE(session.screen().contains(first_line(2)));
    session.type("n");
    boxes.expect(3);
}

TEST(Terminal, MouseClickPressesAButton)
{
    PtySession session;
    Boxes boxes(session);
    const auto click = [&](const char *label) {
        const auto [row, col] = session.screen().find(label);
        ASSERT_GE(row, 0) << label << " not on the screen:\n" << session.screen().dump();
        const std::string at = std::to_string(col + 3) + ";" + std::to_string(row + 1);
        session.type("\x1b[<0;" + at + "M" + "\x1b[<0;" + at + "m");
    };
    boxes.answer(1, enter);
    boxes.expect(2);
    click("[ No ]");
    boxes.expect(3);
    click("[ Yes ]");
    boxes.expect(6); // No, then Yes: the way out
}

// A click of a person's mouse on the No button of box 3, or near it: where on the row
// (columns from the button's first bracket, -1 just left of it), on which row (0 the
// button's), and whether press and release come in one write or 100 ms apart, the
// focus on the button meanwhile.
struct Click {
    const char *name;
    int column;
    int row;
    bool apart;
    bool presses;
};

void PrintTo(const Click &click, std::ostream *os)
{
    *os << click.name;
}

class Clicks : public ::testing::TestWithParam<Click> {};

// Box 2 answered Yes: No at box 3 leads to box 4, Yes to box 5.
TEST_P(Clicks, PressTheButtonUnderThePointerAndNothingBesideIt)
{
    const Click &click = GetParam();
    PtySession session;
    Boxes boxes(session);
    play(boxes, {{1, enter}, {2, "y"}});
    boxes.expect(3);
    const auto [row, col] = session.screen().find("[ No ]");
    ASSERT_GE(row, 0) << session.screen().dump();
    const std::string at = std::to_string(col + 1 + click.column) + ";" + std::to_string(row + 1 + click.row);
    session.type("\x1b[<0;" + at + "M");
    if (click.apart) {
        // Held down, the button under the pointer takes the focus.
        EXPECT_EQ(session.wait_until([](const Screen &screen) { return cursor_on(screen, "[ No ]"); }, 100ms),
                  click.presses)
            << "the focus while the button is held";
        session.idle(100ms);
    }
    session.type("\x1b[<0;" + at + "m");
    if (click.presses) {
        boxes.expect(4);
        return;
    }
    session.idle(300ms);
    EXPECT_EQ(session.screen().clears, boxes.clears()) << "the click answered the box";
    EXPECT_TRUE(cursor_on(session.screen(), "[ Yes ]")) << "the click moved the focus";
    session.type(enter);
    boxes.expect(5);
}

const Click clicks[] = {
    {"OnTheLabelInOneWrite", 2, 0, false, true},   {"OnTheLabelHundredMillisecondsApart", 2, 0, true, true},
    {"OnTheLeftBracketApart", 0, 0, true, true},   {"OnTheRightBracketApart", 5, 0, true, true},
    {"JustLeftOfTheBrackets", -1, 0, true, false}, {"JustRightOfTheBrackets", 6, 0, true, false},
    {"AboveTheButton", 2, -1, true, false},        {"BelowTheButton", 2, 1, true, false},
};

INSTANTIATE_TEST_SUITE_P(Mouse, Clicks, ::testing::ValuesIn(clicks),
                         [](const ::testing::TestParamInfo<Click> &info) { return info.param.name; });

} // namespace
