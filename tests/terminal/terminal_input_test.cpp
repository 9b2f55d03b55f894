// Reading a box's input from the terminal (platform/terminal/terminal_input.cpp): a lone
// Escape and key sequences read whole, pastes read past, a new screen size, and floods
// of bytes.

#include "dialogs.h"
#include "pty_session.h"
#include "terminal_driver.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>

namespace {

using namespace std::chrono_literals;
using namespace terminal_driver;

/*** Keys ***/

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

/*** A new screen ***/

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

/*** Bracketed paste ***/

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

/*** Input ***/

// Random bytes and escape sequences, none of which answers a question: no y, j, n,
// Enter or Space, no keypad Enter (ESC O M) and no mouse report (they end in M or m),
// and no key that stops or suspends the program.
std::string flood(unsigned round)
{
    std::mt19937 random(round);
    const std::string answers = "yYjJnN\r\n Mm";
    const std::string signals = {'\x03', '\x1a', '\x1c', '\x11', '\x13', '\x0f', '\x16', '\x19'};
    const std::vector<std::string> sequences = {
        "\x1b[A",
        "\x1b[B",
        "\x1b[1;5C",
        "\x1bOx",
        "\x1b[",
        "\x1b[999999999999999m",
        "\x1b]0;title\x07",
        "\x1b[<0;1;1M",
        "\x1b[<0;1;1m",
        "\x1b[M###",
        "\x1b[200~paste\x1b[201~",
        "\x1bP+q\x1b\\",
        "\x1b\x1b\x1b",
        "\xc3",
        "\xff\xfe",
        "\xe2\x82",
    };
    std::string out;
    while (out.size() < 20000) {
        if (random() % 4 == 0) {
            out += sequences[random() % sequences.size()];
            continue;
        }
        const char ch = static_cast<char>(random() % 256);
        if (answers.find(ch) == std::string::npos && signals.find(ch) == std::string::npos)
            out += ch;
    }
    return out;
}

TEST(Hostile, FloodOfBytesNeitherEndsNorBreaksAQuestion)
{
    PtySession session;
    Boxes boxes(session);
    boxes.answer(1, enter);
    boxes.expect(2);
    for (unsigned round = 1; round <= 5; ++round) {
        session.type(flood(round));
        session.idle(100ms);
        ASSERT_EQ(session.screen().clears, boxes.clears()) << "flood " << round << " ended the question:\n"
                                                           << session.screen().dump();
    }
    EXPECT_TRUE(session.screen().contains(first_line(2)));
    EXPECT_TRUE(session.screen().contains("[ Yes ]  [ No ]")) << session.screen().dump();
    session.type("n");
    boxes.expect(3);
    EXPECT_TRUE(session.screen().unknown.empty());
}

} // namespace
