// The built program on a pseudo-terminal, driven as a person at a terminal would.

#include "dialogs.h"
#include "pty_session.h"
#include "terminal_driver.h"

#include <gtest/gtest.h>

#include <csignal>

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

TEST(Terminal, LoneEscapeClosesAnOkBoxWithoutTheUsualSecondsWait)
{
    PtySession session;
    Boxes boxes(session);
    boxes.expect(1);
    const auto start = std::chrono::steady_clock::now();
    session.type(escape);
    boxes.expect(2);
    // curses waits a whole second for the rest of an escape sequence unless told not to.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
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

TEST(Terminal, GermanLanguageGivesJaAndNein)
{
    SessionOptions options;
    options.env = {"TERM=xterm", "LANG=de_DE.UTF-8", "LC_CTYPE=C.UTF-8"};
    PtySession session(options);
    Boxes boxes(session);
    boxes.answer(1, enter);
    boxes.expect(2);
    EXPECT_TRUE(session.screen().contains("[ Ja ]  [ Nein ]")) << session.screen().dump();
    session.type("j");
    boxes.expect(3);
}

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

// Left and right margins of the box on the screen.
std::pair<int, int> margins(const Screen &screen)
{
    const int left = screen.find("┌").second;
    const auto corner = screen.find("┐");
    return {left, screen.cols() - 1 - corner.second};
}

TEST(Terminal, ResizeRedrawsTheBoxCentred)
{
    PtySession session;
    Boxes boxes(session);
    boxes.expect(1);
    auto [left, right] = margins(session.screen());
    EXPECT_LE(std::abs(left - right), 1);

    session.resize(30, 120);
    boxes.expect(1);
    std::tie(left, right) = margins(session.screen());
    EXPECT_LE(std::abs(left - right), 1) << session.screen().dump();
    EXPECT_GT(left, 30);
    session.type(enter);
    boxes.expect(2);
}

// A session on xterm-256color.
SessionOptions xterm_256color()
{
    SessionOptions options;
    options.env = {"TERM=xterm-256color", "LANG=C.UTF-8"};
    return options;
}

// The program in a session of `options`, box 1 answered and box 2 up.
struct AtBoxTwo {
    explicit AtBoxTwo(const SessionOptions &options = {}) : session(options)
    {
        boxes.answer(1, enter);
        boxes.expect(2);
    }

    // Answers box 2 No, box 3 Yes and the closing run, and expects the program to end
    // as it should, with the terminal as it was.
    void finish()
    {
        session.type("n");
        play(boxes, join({{3, "y"}}, closing_steps({"y"})));
        expect_exit(session, 1);
        expect_terminal_restored(session);
    }

    PtySession session;
    Boxes boxes{session};
};

class Interrupted : public ::testing::TestWithParam<Interruption> {};

TEST_P(Interrupted, EndsAndRestoresTheTerminal)
{
    AtBoxTwo run;
    GetParam().interrupt(run.session);
    const std::string how = ending(run.session.wait_exit(2s));
    EXPECT_TRUE(how == killed_by(GetParam().signal) || how == exited(128 + GetParam().signal)) << how;
    expect_terminal_restored(run.session);
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupted, ::testing::ValuesIn(interruptions),
                         [](const ::testing::TestParamInfo<Interruption> &info) { return info.param.name; });

TEST(Terminal, WithoutAnyTerminalEndsAtOnceWithStatusZero)
{
    SessionOptions options;
    options.terminal = false;
    PtySession session(options);
    expect_exit(session, 0, 2s);
    EXPECT_EQ(session.error_output(), "ausweg: cannot show a message box: no terminal or display\n");
}

/*** Faults met on real terminals ***/

TEST(Terminal, NeverChangesTheTerminalsPalette)
{
    for (const char *term : {"TERM=xterm-256color", "TERM=linux"}) {
        SessionOptions options;
        options.env = {term, "LANG=C.UTF-8"};
        PtySession session(options);
        session.type(shortest_run_keys());
        expect_exit(session, 1);
        for (const char *sequence : {"\x1b]104", "\x1b]R", "\x1b]4;"})
            EXPECT_EQ(session.output().find(sequence), std::string::npos)
                << term << " got a palette sequence ESC " << (sequence + 1);
    }
}

// True when the cursor stands on the button labelled `face` on the screen.
bool cursor_on(const Screen &screen, const std::string &face)
{
    const auto [row, col] = screen.find(face);
    const auto [cursor_row, cursor_col] = screen.cursor();
    return row >= 0 && cursor_row == row && cursor_col >= col && cursor_col < col + static_cast<int>(face.size());
}

TEST(Terminal, CursorIsHiddenWhereTheTerminalCanHideIt)
{
    for (const char *term : {"TERM=xterm", "TERM=xterm-256color", "TERM=tmux-256color", "TERM=screen"}) {
        SessionOptions options;
        options.env = {term, "LANG=C.UTF-8"};
        PtySession session(options);
        Boxes boxes(session);
        boxes.expect(1);
        EXPECT_TRUE(session.screen().cursor_hidden) << term << ": the cursor shows on an OK box";
        session.type(enter);
        boxes.expect(2);
        EXPECT_TRUE(session.screen().cursor_hidden) << term << ": the cursor shows on a question";
        session.type(shortest_run_keys().substr(1));
        expect_exit(session, 1);
        EXPECT_FALSE(session.screen().cursor_hidden) << term << ": the cursor was left hidden";
    }
}

TEST(Terminal, CursorStandsOnTheFocusedButton)
{
    // vt100 cannot hide the cursor: it must show where the focus is.
    SessionOptions options;
    options.env = {"TERM=vt100", "LANG=C.UTF-8"};
    PtySession session(options);
    Boxes boxes(session);
    boxes.answer(1, enter);
    boxes.expect(2);
    EXPECT_TRUE(session.wait_until([](const Screen &screen) { return cursor_on(screen, "[ Yes ]"); }, 1s))
        << "cursor at " << session.screen().cursor().first << "," << session.screen().cursor().second << "\n"
        << session.screen().dump();
    session.type(tab);
    EXPECT_TRUE(session.wait_until([](const Screen &screen) { return cursor_on(screen, "[ No ]"); }, 1s))
        << "cursor at " << session.screen().cursor().first << "," << session.screen().cursor().second;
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

// Key sequences no terminal description knows, each of which must be read whole and
// ignored, not taken for an Escape.
const char *const unknown_sequences[] = {
    "\x1b[15~",  // F5 where the terminal has none
    "\x1b[1~",   // Home as tmux sends it
    "\x1b[1;5C", // Ctrl-Right
    "\x1b[200~", // the start of a bracketed paste
    "\x1bOZ",    // an SS3 key
    "\x1bx",     // Alt-x
};

TEST(Terminal, UnknownKeySequencesLeaveAnOkBoxOpen)
{
    for (const char *term : {"TERM=vt100", "TERM=xterm-256color", "TERM=linux"}) {
        SessionOptions options;
        options.env = {term, "LANG=C.UTF-8"};
        PtySession session(options);
        const std::string first = first_line(1);
        ASSERT_TRUE(session.wait_until([&](const Screen &screen) { return screen.contains(first); })) << term;
        session.idle(100ms);
        const int clears = session.screen().clears;
        for (const char *sequence : unknown_sequences) {
            session.type(sequence);
            session.idle(150ms);
            EXPECT_EQ(session.screen().clears, clears) << term << ": ESC " << (sequence + 1) << " closed the box";
            EXPECT_TRUE(session.screen().contains(first)) << term << ": ESC " << (sequence + 1);
        }
        session.type(escape);
        EXPECT_TRUE(session.wait_until([&](const Screen &screen) { return screen.contains(first_line(2)); }, 2s))
            << term << ": a lone Escape did not close the box";
        session.signal(SIGTERM);
        session.wait_exit();
    }
}

TEST(Terminal, TwoEscapesAreTwoEscapes)
{
    PtySession session;
    Boxes boxes(session);
    play(boxes, {{1, enter}, {2, "n"}, {3, "y"}});
    boxes.answer(6, escape + escape); // closes dialog 6, then dialog 7
    boxes.expect(8);
}

TEST(Terminal, CtrlZRestoresTheTerminalAndTheBoxComesBack)
{
    // The test's terminal has no job control, so the program cannot stop: it must
    // come straight back, as it does after `fg`.
    AtBoxTwo run(xterm_256color());
    run.session.type("\x1a");
    run.boxes.expect(2);
    EXPECT_NE(run.session.output().find("\x1b[?1049l"), std::string::npos) << "the terminal was not given back";
    EXPECT_NE(run.session.output().find("\x1b[?2004l"), std::string::npos) << "bracketed paste stayed on";
    EXPECT_TRUE(run.session.screen().bracketed_paste) << "bracketed paste not turned on again";
    run.finish();
    EXPECT_EQ(run.session.output().find("\x1b]104"), std::string::npos) << "the palette was reset on coming back";
}

/*** Bracketed paste ***/

TEST(Terminal, BracketedPasteIsOnWhereTheTerminalKnowsItAndOffAtTheEnd)
{
    const struct {
        const char *term;
        bool on;
    } rows[] = {
        {"TERM=xterm-256color", true},        // its description has BE and BD
        {"TERM=tmux-256color", true},         // so has this one
        {"TERM=xterm-color", true},           // xterm-like, though its description does not say so
        {"TERM=rxvt-unicode-256color", true}, // the same
        {"TERM=vt100", false},
        {"TERM=linux", false},
        {"TERM=screen", false},
    };
    for (const auto &row : rows) {
        SessionOptions options;
        options.env = {row.term, "LANG=C.UTF-8"};
        PtySession session(options);
        const std::string first = first_line(1);
        ASSERT_TRUE(session.wait_until([&](const Screen &screen) { return screen.contains(first); })) << row.term;
        EXPECT_EQ(session.screen().bracketed_paste, row.on) << row.term;
        session.type(shortest_run_keys());
        expect_exit(session, 1);
        EXPECT_FALSE(session.screen().bracketed_paste) << row.term << ": left on";
    }
}

// `text` as a terminal with bracketed paste on sends it when it is pasted.
std::string bracketed(const std::string &text)
{
    return "\x1b[200~" + text + "\x1b[201~";
}

// Ten KiB of answers and keys that move the focus, as a paste of a long text brings them.
std::string ten_kib_of_answers()
{
    std::string text;
    while (text.size() < size_t{10} * 1024)
        text += "y n j\r\t\x1b[C\x1b[Dyes please\n";
    return text;
}

struct Paste {
    const char *name;
    std::string text;
};

void PrintTo(const Paste &paste, std::ostream *os)
{
    *os << paste.name;
}

class Pastes : public ::testing::TestWithParam<Paste> {};

TEST_P(Pastes, DoNothingToAQuestionAndTheKeysAfterThemAnswerIt)
{
    AtBoxTwo run;
    run.session.idle(100ms);
    ASSERT_TRUE(run.session.screen().bracketed_paste) << "bracketed paste is off";
    const size_t drawn = run.session.output().size();
    run.session.type(bracketed(GetParam().text));
    run.session.idle(300ms);
    EXPECT_EQ(run.session.output().size(), drawn) << "the paste changed the box:\n" << run.session.screen().dump();
    run.session.type("n");
    run.boxes.expect(3);
}

const Paste pastes[] = {
    {"YesPlease", "yes please"},
    {"NoAndEnter", "n\r"},
    {"TenKiB", ten_kib_of_answers()},
};

INSTANTIATE_TEST_SUITE_P(Terminal, Pastes, ::testing::ValuesIn(pastes),
                         [](const ::testing::TestParamInfo<Paste> &info) { return info.param.name; });

TEST(Terminal, APasteWhoseEndNeverComesIsGivenUpAndWhatFollowsIsKeys)
{
    // Given up when nothing more comes for a while, and after 64 KiB read.
    const struct {
        const char *name;
        std::string cut;
        std::chrono::milliseconds pause; // before the key that follows
    } rows[] = {
        {"end never sent", "\x1b[200~yes", 300ms},
        {"longer than 64 KiB", "\x1b[200~" + std::string(size_t{64} * 1024, 'x'), 0ms},
    };
    for (const auto &row : rows) {
        PtySession session;
        Boxes boxes(session);
        boxes.answer(1, enter);
        boxes.expect(2);
        session.type(row.cut);
        session.idle(row.pause);
        EXPECT_EQ(session.screen().clears, boxes.clears()) << row.name << ": the paste answered the question";
        session.type("n");
        boxes.expect(3);
        if (HasFatalFailure())
            return;
        session.signal(SIGTERM);
        session.wait_exit();
        expect_terminal_restored(session);
    }
}

TEST(Terminal, CtrlZIsCaughtAgainAfterTheBoxHasComeBack)
{
    // A second Ctrl-Z that is not caught would stop the program with the terminal
    // still held; here, where it cannot stop, it would do nothing at all.
    AtBoxTwo run(xterm_256color());
    for (int suspension = 1; suspension <= 3; ++suspension) {
        const size_t before = run.session.output().size();
        run.session.type("\x1a");
        run.boxes.expect(2);
        EXPECT_NE(run.session.output().find("\x1b[?1049l", before), std::string::npos)
            << "Ctrl-Z number " << suspension << " did not give the terminal back";
    }
    run.finish();
}

TEST(Terminal, LeavesNoBoxBehindOnATerminalWithoutAnAlternateScreen)
{
    // GNU screen ignores the alternate screen unless told otherwise.
    SessionOptions options;
    options.env = {"TERM=screen", "LANG=C.UTF-8"};
    options.alternate_screen = false;
    PtySession session(options);
    session.type(shortest_run_keys());
    expect_exit(session, 1);
    EXPECT_FALSE(session.screen().contains("┘")) << session.screen().dump();
    EXPECT_FALSE(session.screen().contains("Aussage")) << session.screen().dump();
}

/*** Boxes on terminals of every size ***/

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

/*** Terminals that cannot address the cursor ***/

// Follows the line-by-line form: each box is its caption, its text and a prompt.
class Prompts {
  public:
    explicit Prompts(PtySession &session) : session_(session) {}

    // Waits for box `dialog`, exactly as the plain form writes it, then types `line`.
    void answer(int dialog, const std::string &line)
    {
        ASSERT_TRUE(next(block(dialog))) << "dialog " << dialog << " did not appear:\n" << unread();
        session_.type(line + "\n");
    }

    // Waits for box `dialog`, then ends the input (Ctrl-D).
    void end_input(int dialog)
    {
        ASSERT_TRUE(next(block(dialog))) << "dialog " << dialog << " did not appear:\n" << unread();
        session_.type("\x04");
    }

    // Waits for the prompt to be asked again after an answer it does not take.
    void asked_again(int dialog, const std::string &line)
    {
        ASSERT_TRUE(next(prompt(dialog))) << "dialog " << dialog << " was not asked again:\n" << unread();
        session_.type(line + "\n");
    }

  private:
    static std::string prompt(int dialog) { return dialogs::number(dialog).yes_no ? "[Yes]/No? " : "[OK] "; }

    // The whole box: caption, icon mark and text, and the prompt.
    static std::string block(int dialog)
    {
        const dialogs::Dialog &d = dialogs::number(dialog);
        const std::string mark = d.icon == "information" ? "(i) "
                                 : d.icon == "warning"   ? "/!\\ "
                                 : d.icon == "question"  ? "(?) "
                                                         : "(X) ";
        std::string text = d.text_utf8;
        for (size_t pos = 0; (pos = text.find('\n', pos)) != std::string::npos; pos += 6)
            text.replace(pos, 1, "\r\n    "); // the terminal turns LF into CR LF
        return std::string("\r\n") + d.caption_utf8 + "\r\n" + mark + text + "\r\n" + prompt(dialog);
    }

    // Waits for `text` in what the program wrote since the last match, and moves past it.
    bool next(const std::string &text)
    {
        return session_.wait_until([&](const Screen &) {
            const size_t at = session_.output().find(text, seen_);
            if (at == std::string::npos)
                return false;
            seen_ = at + text.size();
            return true;
        });
    }

    std::string unread() const { return session_.output().substr(seen_); }

    PtySession &session_;
    size_t seen_ = 0;
};

TEST(PlainTerminal, PlaysTheShortestRunLineByLine)
{
    SessionOptions options;
    options.env = {"TERM=dumb", "LANG=C.UTF-8"};
    PtySession session(options);
    Prompts prompts(session);
    prompts.answer(1, "");
    prompts.answer(2, "maybe");
    prompts.asked_again(2, "n");
    prompts.answer(3, ""); // Enter: the default, Yes
    for (int dialog : {6, 7, 8})
        prompts.answer(dialog, "");
    prompts.answer(9, "nein");
    for (int i = 0; i < 12; ++i)
        prompts.answer(10, i % 2 == 0 ? "y" : "n");
    prompts.answer(11, "ok");
    expect_exit(session, 1);
    EXPECT_TRUE(same_modes(session.modes_before, session.modes_now()));
    EXPECT_EQ(session.error_output(), "");
}

TEST(PlainTerminal, IsUsedWhenTermIsUnsetOrUnknown)
{
    for (const char *term : {"", "TERM=no-such-terminal", "TERM=dumb"}) {
        SessionOptions options;
        options.env = {"LANG=C.UTF-8"};
        if (*term != '\0')
            options.env.emplace_back(term);
        PtySession session(options);
        Prompts prompts(session);
        prompts.answer(1, "");
        prompts.answer(2, "");
        EXPECT_EQ(session.error_output(), "") << term;
    }
}

TEST(PlainTerminal, EndOfInputAcknowledgesAnOkBoxAndAsksAQuestionAgain)
{
    SessionOptions options;
    options.env = {"TERM=dumb", "LANG=C.UTF-8"};
    PtySession session(options);
    Prompts prompts(session);
    prompts.end_input(1); // Ctrl-D on an OK box: OK
    prompts.end_input(2); // on a question: the question again, on a line of its own
    prompts.asked_again(2, "n");
    prompts.end_input(3);
    prompts.asked_again(3, "y");
    prompts.answer(6, "");
    EXPECT_EQ(session.output().find("? [Yes]"), std::string::npos) << "a prompt asked again on the same line";
    session.signal(SIGTERM);
    session.wait_exit();
}

/*** The platform's MessageBoxA, called directly ***/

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

} // namespace
