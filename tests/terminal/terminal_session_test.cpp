// The controlling terminal as the full-screen boxes hold it
// (platform/terminal/terminal_session.cpp): taken over and given back as it was found,
// its palette, cursor, bracketed paste and alternate screen; the signals that end the
// program or suspend it while it is held; and hang-ups, full screen and line by line.

#include "dialogs.h"
#include "pty_session.h"
#include "terminal_driver.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

using namespace std::chrono_literals;
using namespace terminal_driver;

// A session on xterm-256color.
SessionOptions xterm_256color()
{
    SessionOptions options;
    options.env = {"TERM=xterm-256color", "LANG=C.UTF-8"};
    return options;
}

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

/*** What it leaves of the terminal ***/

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

/*** Hang-ups, and signals line by line ***/

// What the program says when its terminal has gone away under a box.
const std::string lost_the_terminal = "ausweg: cannot show a message box: lost the terminal\n";

// Hangs the terminal up under the session and expects the program to end promptly:
// by SIGHUP, or where SIGHUP is ignored, with status 0 and the one line saying why
// (every box fails from then on).
void expect_hang_up_ends_it(PtySession &session, bool ignored)
{
    session.hang_up();
    EXPECT_EQ(ending(session.wait_exit(3s)), ignored ? exited(0) : killed_by(SIGHUP))
        << "after the hang-up, SIGHUP ignored: " << ignored;
    EXPECT_EQ(session.error_output(), ignored ? lost_the_terminal : "");
    EXPECT_LT(session.cpu_seconds(), 0.5) << "it spun after the hang-up";
}

TEST(Hostile, HangUpEndsTheProgramPromptly)
{
    for (const bool ignored : {false, true}) {
        SessionOptions options;
        options.ignore_hangup = ignored;
        PtySession session(options);
        Boxes boxes(session);
        boxes.answer(1, enter);
        boxes.expect(2);
        expect_hang_up_ends_it(session, ignored);
    }
}

// A hang-up as it reaches the program: as the leader of the terminal's session, which
// the hang-up's SIGHUP goes to, or as a job, as a shell runs it, which only finds its
// terminal gone; on a full-screen terminal or line by line; SIGHUP ignored or not.
struct HangUp {
    const char *name;
    const char *term;
    bool job;
    bool ignored;
};

void PrintTo(const HangUp &c, std::ostream *os)
{
    *os << c.name;
}

class HangUps : public ::testing::TestWithParam<HangUp> {};

TEST_P(HangUps, EndBySighupUnlessItIsIgnoredAndThenSaySo)
{
    const HangUp &c = GetParam();
    SessionOptions options;
    options.env = {c.term, "LANG=C.UTF-8"};
    options.ignore_hangup = c.ignored;
    options.leads_session = !c.job;
    PtySession session(options);
    const std::string first = first_line(1);
    ASSERT_TRUE(session.wait_until([&](const Screen &screen) {
        return screen.contains(first) && session.output().find('\a') != std::string::npos;
    })) << session.output();
    session.idle(100ms);
    expect_hang_up_ends_it(session, c.ignored);
}

const HangUp hang_ups[] = {
    {"FullScreenAsAJob", "TERM=xterm", true, false}, {"FullScreenAsAJobIgnored", "TERM=xterm", true, true},
    {"LineByLine", "TERM=dumb", false, false},       {"LineByLineIgnored", "TERM=dumb", false, true},
    {"LineByLineAsAJob", "TERM=dumb", true, false},  {"LineByLineAsAJobIgnored", "TERM=dumb", true, true},
};

INSTANTIATE_TEST_SUITE_P(Hostile, HangUps, ::testing::ValuesIn(hang_ups),
                         [](const ::testing::TestParamInfo<HangUp> &info) { return info.param.name; });

class PlainInterrupted : public ::testing::TestWithParam<Interruption> {};

TEST_P(PlainInterrupted, EndsWithTheTerminalAsItWas)
{
    SessionOptions options;
    options.env = {"TERM=dumb", "LANG=C.UTF-8"};
    PtySession session(options);
    ASSERT_TRUE(
        session.wait_until([&](const Screen &) { return session.output().find("[OK] ") != std::string::npos; }));
    GetParam().interrupt(session);
    EXPECT_EQ(ending(session.wait_exit(2s)), killed_by(GetParam().signal));
    EXPECT_TRUE(same_modes(session.modes_before, session.modes_now()));
}

INSTANTIATE_TEST_SUITE_P(Signals, PlainInterrupted, ::testing::ValuesIn(interruptions),
                         [](const ::testing::TestParamInfo<Interruption> &info) { return info.param.name; });

} // namespace
