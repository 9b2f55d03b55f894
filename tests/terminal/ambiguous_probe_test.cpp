// Terminals set up for East Asian text, where characters of ambiguous width (ü, ß,
// the box-drawing characters) may take two columns: the program asks the terminal and
// draws every box so that its rows line up.

#include "terminal_driver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace terminal_driver;

// Where a box's frame stands on the screen, found by its ASCII corners.
struct Frame {
    int top = -1, bottom = -1, left = -1, right = -1;
};

// The ASCII frame on the screen: the first row with two corners, down to the next.
Frame ascii_frame(const Screen &screen)
{
    Frame frame;
    for (int row = 0; row < screen.rows(); ++row) {
        int first = -1;
        int last = -1;
        for (int col = 0; col < screen.cols(); ++col) {
            if (screen.at(row, col) == U'+') {
                first = first < 0 ? col : first;
                last = col;
            }
        }
        if (first < 0 || first == last)
            continue;
        if (frame.top < 0) {
            frame = {row, -1, first, last};
        } else {
            frame.bottom = row;
            break;
        }
    }
    return frame;
}

// Checks that the ASCII frame on the screen is whole: its corners and edges line up.
void expect_lined_up(const Screen &screen)
{
    const Frame frame = ascii_frame(screen);
    ASSERT_GE(frame.bottom, 0) << "no ASCII frame; the screen:\n" << screen.dump();
    EXPECT_EQ(screen.at(frame.bottom, frame.left), U'+') << screen.dump();
    EXPECT_EQ(screen.at(frame.bottom, frame.right), U'+') << screen.dump();
    for (int col = frame.left + 1; col < frame.right; ++col)
        EXPECT_EQ(screen.at(frame.bottom, col), U'-') << "bottom edge, column " << col << "\n" << screen.dump();
    for (int row = frame.top + 1; row < frame.bottom; ++row) {
        EXPECT_EQ(screen.at(row, frame.left), U'|') << "left edge, row " << row << "\n" << screen.dump();
        EXPECT_EQ(screen.at(row, frame.right), U'|') << "right edge, row " << row << "\n" << screen.dump();
    }
}

struct Case {
    const char *name;
    const char *lang;
    bool wide;    // the terminal draws ambiguous characters in two columns
    bool answers; // the terminal answers a cursor position request
    bool asks;    // the program should ask
    bool ascii;   // the frame should be ASCII
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class AmbiguousWidth : public ::testing::TestWithParam<Case> {};

const Case cases[] = {
    {"JapaneseNarrowTerminal", "LANG=ja_JP.UTF-8", false, true, true, false},
    {"JapaneseWideTerminal", "LANG=ja_JP.UTF-8", true, true, true, true},
    {"JapaneseTerminalThatNeverAnswers", "LANG=ja_JP.UTF-8", true, false, true, true},
    {"ChineseNarrowTerminal", "LANG=zh_CN.UTF-8", false, true, true, false},
    {"ChineseWideTerminal", "LANG=zh_CN.UTF-8", true, true, true, true},
    {"TraditionalChineseNarrowTerminal", "LANG=zh_TW.UTF-8", false, true, true, false},
    {"TraditionalChineseWideTerminal", "LANG=zh_TW.UTF-8", true, true, true, true},
    {"KoreanNarrowTerminal", "LANG=ko_KR.UTF-8", false, true, true, false},
    {"KoreanWideTerminal", "LANG=ko_KR.UTF-8", true, true, true, true},
    {"KoreanTerminalThatNeverAnswers", "LANG=ko_KR.UTF-8", true, false, true, true},
    {"GermanLocaleAsksNothing", "LANG=de_DE.UTF-8", false, true, false, false},
    {"PlainUtf8LocaleAsksNothing", "LANG=C.UTF-8", false, true, false, false},
};

INSTANTIATE_TEST_SUITE_P(Terminals, AmbiguousWidth, ::testing::ValuesIn(cases),
                         [](const auto &info) { return std::string(info.param.name); });

// Every key of the shortest run typed before the terminal could answer: they still
// answer the boxes in turn, and the first box shows with every row lined up.
TEST_P(AmbiguousWidth, AsksWhereTheLocaleIsEastAsianAndLinesEveryRowUp)
{
    const Case &c = GetParam();
    SessionOptions options;
    options.env = {"TERM=xterm", c.lang};
    options.ambiguous_wide = c.wide;
    options.answers_cursor_report = c.answers;
    PtySession session(options);
    ASSERT_TRUE(session.wait_until([&](const Screen &screen) { return screen.contains("ausgef"); }))
        << session.screen().dump();
    session.idle(std::chrono::milliseconds(50));
    // The text reads as it is, with no cell left between a wide character and the next.
    EXPECT_TRUE(session.screen().contains("Der Auftrag wurde ausgefürt")) << session.screen().dump();
    if (c.ascii)
        expect_lined_up(session.screen());
    else
        EXPECT_TRUE(session.screen().contains("┘")) << session.screen().dump();
    session.type(shortest_run_keys());
    expect_exit(session, 1);
    EXPECT_EQ(session.output().find("\x1b[6n") != std::string::npos, c.asks);
    expect_terminal_restored(session);
    EXPECT_EQ(session.error_output(), "");
}

// Keys typed before the terminal answers are kept, in order, and answer the boxes.
TEST(AmbiguousWidthProbe, KeepsKeysTypedBeforeTheAnswer)
{
    for (const bool answers : {true, false}) {
        SessionOptions options;
        options.env = {"TERM=xterm", "LANG=ja_JP.UTF-8"};
        options.ambiguous_wide = true;
        options.answers_cursor_report = answers;
        PtySession session(options);
        session.type(shortest_run_keys());
        expect_exit(session, 1);
        EXPECT_NE(session.output().find("\x1b[6n"), std::string::npos) << "answers: " << answers;
        expect_terminal_restored(session);
    }
}

// More keys typed ahead than the wait for the answer reads: none is lost or reordered.
TEST(AmbiguousWidthProbe, KeepsALongTypeAheadWhole)
{
    SessionOptions options;
    options.env = {"TERM=xterm", "LANG=ja_JP.UTF-8"};
    options.ambiguous_wide = true;
    options.answers_cursor_report = false;
    PtySession session(options);
    // Tab moves nothing on the first box, an OK box; the keys that matter come first.
    session.type(shortest_run_keys() + std::string(300, '\t'));
    expect_exit(session, 1);
    expect_terminal_restored(session);
}

} // namespace
