// How the boxes are drawn on the terminal (platform/terminal/terminal_draw.cpp), cell by
// cell: only the focused button in reverse video, the shadow in it only where colours
// are used, the caption and the focus bold, and the mark alone in colours, its kind's,
// where colours are used; the texts in the locale's characters; the cursor on the
// focus; and every box whole, centred, on terminals of every size.

#include "dialogs.h"
#include "pty_session.h"
#include "terminal_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace terminal_driver;

struct Terminal {
    const char *name;
    std::vector<std::string> env;
    bool colour; // colours used: the box casts a shadow
};

void PrintTo(const Terminal &terminal, std::ostream *os)
{
    *os << terminal.name;
}

const Terminal terminals[] = {
    {"Colour", {"TERM=xterm", "LANG=C.UTF-8"}, true},
    {"NoColor", {"TERM=xterm", "LANG=C.UTF-8", "NO_COLOR=1"}, false},
    {"Monochrome", {"TERM=xterm-mono", "LANG=C.UTF-8"}, false},
};

// The number of columns `utf8` takes (every character of the boxes' buttons takes one).
int columns(const std::string &utf8)
{
    int count = 0;
    for (const char ch : utf8)
        count += (static_cast<unsigned char>(ch) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

// True when every cell of `face` is drawn reversed and bold.
bool focused(const Screen &screen, const std::string &face)
{
    const auto [row, col] = screen.find(face);
    if (row < 0)
        return false;
    for (int c = col; c < col + columns(face); ++c) {
        if (!screen.attributes(row, c).reverse || !screen.attributes(row, c).bold)
            return false;
    }
    return true;
}

// The reversed cells other than those of `face`, each said as "row,column 'character'":
// inside the frame, or outside it too where `shadow` is false.
std::vector<std::string> stray_reversed(const Screen &screen, const std::string &face, bool shadow)
{
    const auto [face_row, face_col] = screen.find(face);
    const auto [top, left] = screen.find("┌");
    const auto [bottom, right] = screen.find("┘");
    std::vector<std::string> stray;
    for (int r = 0; r < screen.rows(); ++r) {
        for (int c = 0; c < screen.cols(); ++c) {
            const bool on_face = r == face_row && c >= face_col && c < face_col + columns(face);
            const bool in_frame = r >= top && r <= bottom && c >= left && c <= right;
            if (screen.attributes(r, c).reverse && !on_face && (in_frame || !shadow))
                stray.push_back(std::to_string(r) + "," + std::to_string(c) + " '" +
                                std::string(1, static_cast<char>(screen.at(r, c))) + "'");
        }
    }
    return stray;
}

// True when the box casts a shadow: reversed cells just right of the frame and just
// below it.
bool casts_shadow(const Screen &screen)
{
    const auto [bottom, right] = screen.find("┘");
    return bottom + 1 < screen.rows() && right + 1 < screen.cols() && screen.attributes(bottom, right + 1).reverse &&
           screen.attributes(bottom + 1, right).reverse;
}

// The cells with a colour of their own, each said as "row,column 'character'", other than
// those of `mark`.
std::vector<std::string> stray_coloured(const Screen &screen, const std::string &mark)
{
    const auto [mark_row, mark_col] = screen.find(mark);
    std::vector<std::string> stray;
    for (int r = 0; r < screen.rows(); ++r) {
        for (int c = 0; c < screen.cols(); ++c) {
            const bool on_mark = r == mark_row && c >= mark_col && c < mark_col + columns(mark);
            const Attributes &cell = screen.attributes(r, c);
            if ((cell.foreground != -1 || cell.background != -1) && !on_mark)
                stray.push_back(std::to_string(r) + "," + std::to_string(c) + " '" +
                                std::string(1, static_cast<char>(screen.at(r, c))) + "'");
        }
    }
    return stray;
}

// The terminal's numbers of the colours the marks are drawn in.
enum Colour { black = 0, red = 1, yellow = 3, blue = 4, cyan = 6, white = 7 };

class Faces : public ::testing::TestWithParam<Terminal> {};

// Box by box, and the question with the focus on Yes, moved to No by Tab and back: the
// focused button alone is reversed inside the frame, and nothing else anywhere without
// colours; the caption is bold; with colours the mark alone has colours of its own, its
// kind's (white on red, black on cyan, black on yellow, white on blue), and without
// colours no cell has any.
TEST_P(Faces, OnlyTheFocusedButtonIsReversedAndOnlyTheMarkColoured)
{
    const Terminal &terminal = GetParam();
    SessionOptions options;
    options.env = terminal.env;
    PtySession session(options);
    Boxes boxes(session);
    const struct {
        int dialog;
        const char *via;  // typed on the box before, to reach this one; null for the same box
        std::string keys; // typed before the check
        const char *face;
        const char *mark;
        Colour text, cell;
    } checks[] = {
        {1, "", "", "[ OK ]", "(X)", white, red},
        {2, enter.c_str(), "", "[ Yes ]", "(?)", black, cyan},
        {2, nullptr, tab, "[ No ]", "(?)", black, cyan},
        {2, nullptr, tab, "[ Yes ]", "(?)", black, cyan},
        {3, "y", "", "[ Yes ]", "(X)", white, red},
        {5, "y", "", "[ OK ]", "(i)", white, blue}, // Yes, Yes
        {2, enter.c_str(), "", "[ Yes ]", "(?)", black, cyan},
        {3, "n", "", "[ Yes ]", "(X)", white, red},
        {6, "y", "", "[ OK ]", "/!\\", black, yellow}, // No, Yes
    };
    for (const auto &check : checks) {
        if (check.via != nullptr) {
            session.type(check.via);
            boxes.expect(check.dialog);
            if (HasFatalFailure())
                return;
        }
        session.type(check.keys);
        const std::string face = check.face;
        const std::string at = std::string(terminal.name) + ", dialog " + std::to_string(check.dialog) + ", " + face;
        ASSERT_TRUE(session.wait_until([&](const Screen &screen) { return focused(screen, face); }))
            << at << " is not drawn reversed and bold:\n"
            << session.screen().dump();
        const Screen &screen = session.screen();
        for (const std::string &cell : stray_reversed(screen, face, terminal.colour))
            ADD_FAILURE() << at << ": reversed cell at " << cell << "\n" << screen.dump();
        EXPECT_EQ(casts_shadow(screen), terminal.colour) << at << ": shadow";
        const std::string caption = dialogs::number(check.dialog).caption_utf8;
        const auto [row, col] = screen.find(caption);
        ASSERT_GE(row, 0) << screen.dump();
        EXPECT_TRUE(screen.attributes(row, col).bold) << at << ": caption not bold";
        EXPECT_FALSE(screen.attributes(row, col).reverse) << at << ": caption reversed";
        const auto [mark_row, mark_col] = screen.find(check.mark);
        ASSERT_GE(mark_row, 0) << screen.dump();
        for (const std::string &cell : stray_coloured(screen, terminal.colour ? check.mark : ""))
            ADD_FAILURE() << at << ": coloured cell at " << cell << "\n" << screen.dump();
        for (int c = mark_col; terminal.colour && c < mark_col + columns(check.mark); ++c) {
            EXPECT_EQ(screen.attributes(mark_row, c).foreground, check.text) << at << ": mark's colour";
            EXPECT_EQ(screen.attributes(mark_row, c).background, check.cell) << at << ": mark's cell";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Terminal, Faces, ::testing::ValuesIn(terminals),
                         [](const ::testing::TestParamInfo<Terminal> &info) { return info.param.name; });

/*** Texts, marks and the cursor ***/

TEST(Terminal, UmlautsAreExactInUtf8AndTransliteratedElsewhere)
{
    // Where the character set has no umlauts, as German writes them without: text and
    // caption alike.
    const struct {
        const char *lang;
        const char *text; // of dialog 1
        const char *caption;
    } rows[] = {{"LANG=C.UTF-8", "Der Auftrag wurde ausgefürt", "mit bösem Gelächter untermalte Aussage."},
                {"LANG=C", "Der Auftrag wurde ausgefuert", "mit boesem Gelaechter untermalte Aussage."}};
    for (const auto &row : rows) {
        SessionOptions options;
        options.env = {"TERM=xterm", row.lang};
        PtySession session(options);
        Boxes boxes(session);
        boxes.expect(1);
        EXPECT_TRUE(session.screen().contains(row.text)) << row.lang << "\n" << session.screen().dump();
        session.type(enter);
        boxes.answer(2, "n");
        boxes.answer(3, "y");
        ASSERT_TRUE(session.wait_until([&](const Screen &screen) { return screen.contains(row.caption); }))
            << row.lang << "\n"
            << session.screen().dump();
        EXPECT_EQ(session.output().find("\xC3\xA4") != std::string::npos, std::string(row.lang) == "LANG=C.UTF-8");
    }
}

TEST(Terminal, IconMarksAreColouredUnlessNoColorIsSet)
{
    for (const bool no_colour : {false, true}) {
        SessionOptions options;
        if (no_colour)
            options.env.emplace_back("NO_COLOR=1");
        PtySession session(options);
        Boxes boxes(session);
        boxes.expect(1);
        EXPECT_TRUE(session.screen().contains("(X)  Es ist ein unbekanter"));
        // The error mark on a red cell, in white (SGR 37 and 41): it reads on any
        // background, light or dark.
        EXPECT_EQ(session.output().find("\x1b[37m\x1b[41m(X)") != std::string::npos, !no_colour)
            << "NO_COLOR " << no_colour;
    }
}

// The cursor stands on the first letter of the focused button's label, which is what a
// braille display or a screen reader on the terminal follows: on either button, after
// the focus has moved, in either language, with a shadow and without, and where the
// terminal cannot hide it.
TEST(Terminal, CursorStandsOnTheFocusedButton)
{
    const struct {
        const char *name;
        std::vector<std::string> env;
        std::string keys; // typed on box 2
        std::string face; // focused then, with the cursor on its label's first letter
    } rows[] = {
        // vt100 cannot hide the cursor: it must show where the focus is.
        {"Vt100", {"TERM=vt100", "LANG=C.UTF-8"}, "", "[ Yes ]"},
        {"Vt100AfterTab", {"TERM=vt100", "LANG=C.UTF-8"}, tab, "[ No ]"},
        {"Shadow", {"TERM=xterm", "LANG=C.UTF-8"}, "", "[ Yes ]"},
        {"ShadowAfterRight", {"TERM=xterm", "LANG=C.UTF-8"}, right, "[ No ]"},
        {"ShadowBackAfterLeft", {"TERM=xterm", "LANG=C.UTF-8"}, right + left, "[ Yes ]"},
        {"NoShadowAfterBackTab", {"TERM=xterm", "LANG=C.UTF-8", "NO_COLOR=1"}, back_tab, "[ No ]"},
        {"German", {"TERM=xterm", "LANG=de_DE.UTF-8"}, "", "[ Ja ]"},
        {"GermanAfterTab", {"TERM=xterm", "LANG=de_DE.UTF-8"}, tab, "[ Nein ]"},
        {"GermanNoShadowAfterRight", {"TERM=xterm", "LANG=de_DE.UTF-8", "NO_COLOR=1"}, right, "[ Nein ]"},
        {"GermanNoShadowBackAfterTabs", {"TERM=xterm", "LANG=de_DE.UTF-8", "NO_COLOR=1"}, tab + tab, "[ Ja ]"},
    };
    for (const auto &row : rows) {
        SessionOptions options;
        options.env = row.env;
        options.env.push_back(std::string("LOCPATH=") + TEST_LOCPATH);
        PtySession session(options);
        Boxes boxes(session);
        boxes.answer(1, enter);
        boxes.expect(2);
        session.type(row.keys);
        const auto on_first_letter = [&](const Screen &screen) {
            const auto [face_row, face_col] = screen.find(row.face);
            return face_row >= 0 && focused(screen, row.face) && screen.cursor() == std::pair{face_row, face_col + 2};
        };
        EXPECT_TRUE(session.wait_until(on_first_letter))
            << row.name << ": cursor at " << session.screen().cursor().first << "," << session.screen().cursor().second
            << ", " << row.face << " at " << session.screen().find(row.face).first << ","
            << session.screen().find(row.face).second << "\n"
            << session.screen().dump();
    }
}

/*** Boxes on terminals of every size ***/

TEST(Hostile, HugeTerminalCentresTheBoxes)
{
    SessionOptions options;
    options.rows = 100;
    options.cols = 300;
    PtySession session(options);
    Boxes boxes(session);
    boxes.expect(1);
    const int left = session.screen().find("┌").second;
    const int right = session.screen().cols() - 1 - session.screen().find("┐").second;
    EXPECT_LE(std::abs(left - right), 1) << "left margin " << left << ", right margin " << right;
    EXPECT_GT(session.screen().find("┌").first, 40) << "not centred from top to bottom";
    session.type(enter);
    play(boxes, join({{2, "n"}, {3, "y"}}, closing_steps({"y"})));
    expect_exit(session, 1);
    expect_terminal_restored(session);
}

struct Size {
    int rows, cols;
};

void PrintTo(const Size &size, std::ostream *os)
{
    *os << size.cols << "x" << size.rows;
}

// "20x6": columns by rows, as terminal sizes are said.
std::string size_name(const ::testing::TestParamInfo<Size> &info)
{
    return std::to_string(info.param.cols) + "x" + std::to_string(info.param.rows);
}

class Sizes : public ::testing::TestWithParam<Size> {};

TEST_P(Sizes, EveryBoxShowsItsWholeFrameAndItsButtonsWithTheFocus)
{
    SessionOptions options;
    options.rows = GetParam().rows;
    options.cols = GetParam().cols;
    PtySession session(options);
    int clears = 0;
    for (const Step &step : shortest_run()) {
        const bool question = dialogs::number(step.dialog).yes_no;
        const std::string focused = question ? "[ Yes ]" : "[ OK ]";
        const bool whole = session.wait_until([&](const Screen &screen) {
            if (screen.clears <= clears || !screen.keypad)
                return false;
            for (const char *corner : {"┌", "┐", "└", "┘"}) {
                if (!screen.contains(corner))
                    return false;
            }
            const auto top = screen.find("┌");
            const auto bottom = screen.find("└");
            const auto right = screen.find("┐");
            const auto buttons = screen.find(question ? "[ Yes ]  [ No ]" : "[ OK ]");
            return top.second == bottom.second && screen.find("┘").second == right.second &&
                   buttons.first > top.first && buttons.first < bottom.first && cursor_on(screen, focused);
        });
        ASSERT_TRUE(whole) << "dialog " << step.dialog << " not shown whole at " << options.cols << "x" << options.rows
                           << ":\n"
                           << session.screen().dump();
        clears = session.screen().clears;
        session.type(step.keys);
    }
    expect_exit(session, 1);
    expect_terminal_restored(session);
}

INSTANTIATE_TEST_SUITE_P(Terminal, Sizes, ::testing::Values(Size{6, 20}, Size{10, 40}, Size{8, 60}, Size{100, 300}),
                         size_name);

class TinySizes : public ::testing::TestWithParam<Size> {};

TEST_P(TinySizes, WriteNothingOutsideTheScreenAndStillTakeTheKeys)
{
    SessionOptions options;
    options.rows = GetParam().rows;
    options.cols = GetParam().cols;
    options.env = {"TERM=tmux-256color", "LANG=C.UTF-8"};
    PtySession session(options);
    // The first box's bell: keys typed before the terminal is set up would be echoed.
    ASSERT_TRUE(session.wait_until([](const Screen &screen) { return screen.bells > 0; }));
    session.type(shortest_run_keys());
    expect_exit(session, 1);
    EXPECT_EQ(session.screen().scrolls, 0) << "something was written below the screen";
    // A character beyond the screen's last column wraps: the emulator counts no other
    // way, so look for the stray bytes themselves too.
    EXPECT_EQ(session.output().find("\xF0\x90\x80\x80"), std::string::npos) << "stray bytes";
    EXPECT_EQ(session.error_output(), "");
}

INSTANTIATE_TEST_SUITE_P(Terminal, TinySizes, ::testing::Values(Size{1, 1}, Size{1, 2}, Size{2, 2}), size_name);

} // namespace
