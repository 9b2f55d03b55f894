// The terminal dialogs against what a hostile environment does to them: odd terminals
// and locales, floods of input, closed descriptors, hang-ups and signals, long runs,
// and audits of memory and of what the program touches.

#include "dialogs.h"
#include "process.h"
#include "pty_session.h"
#include "soak.h"
#include "strace_log.h"
#include "terminal_driver.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <optional>
#include <random>

namespace {

using namespace std::chrono_literals;

using namespace terminal_driver;

// What the program says when its terminal has gone away under a box.
const std::string lost_the_terminal = "ausweg: cannot show a message box: lost the terminal\n";

/*** Terminals and locales ***/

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

struct LocaleCase {
    const char *name;
    std::vector<std::string> env;
    const char *caption; // of dialog 6
    const char *buttons; // of dialog 9
};

void PrintTo(const LocaleCase &c, std::ostream *os)
{
    *os << c.name;
}

class Locales : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(Locales, DecideUmlautsAndButtonLabels)
{
    const LocaleCase &c = GetParam();
    SessionOptions options;
    options.env = c.env;
    PtySession session(options);
    Boxes boxes(session);
    play(boxes, {{1, enter}, {2, "n"}, {3, "j"}});
    boxes.expect(6);
    EXPECT_TRUE(session.screen().contains(c.caption)) << session.screen().dump();
    session.type(enter);
    play(boxes, {{7, enter}, {8, enter}});
    boxes.expect(9);
    EXPECT_TRUE(session.screen().contains(c.buttons)) << session.screen().dump();
    if (std::string(c.caption).find("boesem") != std::string::npos) {
        for (unsigned char ch : session.output())
            ASSERT_LT(ch, 0x80) << "a byte beyond ASCII reached an ASCII terminal";
    }
}

const LocaleCase locale_cases[] = {
    {"RealGerman", {"TERM=xterm", "LANG=de_DE.UTF-8"}, "mit bösem Gelächter untermalte Aussage.", "[ Ja ]  [ Nein ]"},
    // LC_ALL rules both the characters and the language.
    {"PosixOverGerman",
     {"TERM=xterm", "LC_ALL=POSIX", "LANG=de_DE.UTF-8"},
     "mit boesem Gelaechter untermalte Aussage.",
     "[ Yes ]  [ No ]"},
};

INSTANTIATE_TEST_SUITE_P(Hostile, Locales, ::testing::ValuesIn(locale_cases),
                         [](const ::testing::TestParamInfo<LocaleCase> &info) { return info.param.name; });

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

/*** Descriptors, hang-ups and signals ***/

TEST(Hostile, ClosedStandardDescriptorsChangeNothing)
{
    SessionOptions options;
    options.close_stdio = true;
    PtySession session(options);
    Boxes boxes(session);
    play(boxes, shortest_run());
    expect_exit(session, 1);
    expect_terminal_restored(session);
}

struct Closed {
    const char *name;
    std::vector<int> descriptors;
};

void PrintTo(const Closed &closed, std::ostream *os)
{
    *os << closed.name;
}

class ClosedDescriptors : public ::testing::TestWithParam<Closed> {};

// Started with standard descriptors closed (as `2>&-` does), the program holds
// /dev/null on each while it shows a box, so that no file it opens later is taken for
// one, and plays the run as ever.
TEST_P(ClosedDescriptors, AreDevNullWhileABoxIsShownAndTheRunPlays)
{
    SessionOptions options;
    options.closed_descriptors = GetParam().descriptors;
    PtySession session(options);
    Boxes boxes(session);
    const std::vector<Step> steps = shortest_run();
    boxes.expect(steps.front().dialog);
    for (int fd : GetParam().descriptors)
        EXPECT_EQ(session.descriptor(fd), "/dev/null") << "descriptor " << fd;
    session.type(steps.front().keys);
    play(boxes, {steps.begin() + 1, steps.end()});
    expect_exit(session, 1);
    expect_terminal_restored(session);
}

const Closed closed_descriptors[] = {
    {"Input", {0}},
    {"Output", {1}},
    {"Error", {2}},
    {"InputAndError", {0, 2}},
};

INSTANTIATE_TEST_SUITE_P(Hostile, ClosedDescriptors, ::testing::ValuesIn(closed_descriptors),
                         [](const ::testing::TestParamInfo<Closed> &info) { return info.param.name; });

TEST(Hostile, ClosedStandardDescriptorsWithoutATerminalEndAtOnce)
{
    SessionOptions options;
    options.terminal = false;
    options.close_stdio = true;
    PtySession session(options);
    expect_exit(session, 0, 2s);
}

// Where its standard error is a pipe whose reader has gone, the program's line about
// the box it cannot show is no fault: SIGPIPE does not end it, and it ends as ever.
TEST(Hostile, StandardErrorWithoutAReaderEndsAsEver)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);
    Child child({AUSWEG_BINARY}, {"TERM=xterm", "LANG=C.UTF-8"});
    child.own_session = true; // no controlling terminal, and no display: no box can be shown
    child.prepare = [&] { dup2(fds[1], 2); };
    const pid_t pid = start_child(child);
    close(fds[1]);
    ASSERT_GT(pid, 0);
    const std::optional<int> status = wait_child(pid, 5s);
    if (!status)
        end_child(pid);
    EXPECT_EQ(ending(status), exited(0));
}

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

/*** Long runs ***/

TEST(Soak, ThousandPassesKeepMemoryFlat)
{
    if (sanitized)
        GTEST_SKIP() << "memory figures mean nothing under AddressSanitizer; the release run measures them";
    PtySession session;
    Boxes boxes(session);
    boxes.answer(1, enter);
    // Yes, Yes: dialog 5, and the questions again.
    expect_memory_flat(session, 1000, [&] { play(boxes, {{2, "y"}, {3, "y"}, {5, enter}}); });
    if (HasFatalFailure())
        return;
    play(boxes, join({{2, "n"}, {3, "y"}}, closing_steps({"y"})));
    expect_exit(session, 1);
}

/*** Audits ***/

// Why memcheck cannot audit the program here; null where it can.
const char *no_memcheck()
{
    if (!have_program("valgrind"))
        return "needs valgrind";
    if (sanitized)
        return "valgrind cannot run a program built with AddressSanitizer; the release run does this";
    return nullptr;
}

// `options` with the program run under memcheck, which logs to `log` and ends with
// status 99 on an error it finds; `checks` are more of its options.
SessionOptions under_memcheck(SessionOptions options, const std::string &log, const std::vector<std::string> &checks)
{
    options.program = "/usr/bin/valgrind";
    options.args = {"--quiet", "--error-exitcode=99"};
    options.args.insert(options.args.end(), checks.begin(), checks.end());
    options.args.insert(options.args.end(),
                        {std::string("--suppressions=") + SOURCE_DIR + "/tests/support/valgrind.supp",
                         "--log-file=" + log, AUSWEG_BINARY});
    return options;
}

TEST(Audit, MemcheckFindsNoErrorAndNoLeakOfOurs)
{
    if (const char *why = no_memcheck())
        GTEST_SKIP() << why;
    const std::string log = std::string(ARTEFACT_DIR) + "/memcheck.txt";
    PtySession session(under_memcheck({}, log, {"--leak-check=full", "--errors-for-leak-kinds=definite"}));
    Boxes boxes(session);
    for (const Step &step : shortest_run()) {
        const bool shown = session.wait_until(
            [&](const Screen &screen) { return screen.contains(first_line(step.dialog)) && screen.keypad; }, 30s);
        ASSERT_TRUE(shown) << "dialog " << step.dialog;
        boxes.answer(step.dialog, step.keys);
    }
    EXPECT_EQ(ending(session.wait_exit(60s)), exited(1)) << read_file(log);
}

TEST(Audit, MemcheckOnAOneCellTerminalFindsNoError)
{
    if (const char *why = no_memcheck())
        GTEST_SKIP() << why;
    const std::string log = std::string(ARTEFACT_DIR) + "/memcheck-1x1.txt";
    SessionOptions options;
    options.rows = 1;
    options.cols = 1;
    options.env = {"TERM=tmux-256color", "LANG=C.UTF-8"};
    PtySession session(under_memcheck(options, log, {}));
    // The first box's bell: keys typed before the terminal is set up would be echoed.
    ASSERT_TRUE(session.wait_until([](const Screen &screen) { return screen.bells > 0; }, 30s));
    session.type(shortest_run_keys());
    EXPECT_EQ(ending(session.wait_exit(60s)), exited(1)) << read_file(log);
}

TEST(Audit, TerminalRunTouchesNoFileAndNoNetwork)
{
    if (!have_program("strace"))
        GTEST_SKIP() << "needs strace";
    const std::string trace = std::string(ARTEFACT_DIR) + "/strace-terminal.txt";
    SessionOptions options;
    options.program = "/usr/bin/strace";
    options.args = {"-f", "-qq", "-o", trace, "-e", "trace=%file,%network", AUSWEG_BINARY};
    if (sanitized)
        options.env.emplace_back("ASAN_OPTIONS=detect_leaks=0"); // LeakSanitizer cannot work under strace
    PtySession session(options);
    Boxes boxes(session);
    play(boxes, shortest_run());
    expect_exit(session, 1);
    const std::string log = read_file(trace);
    ASSERT_FALSE(log.empty()) << "strace wrote nothing";
    for (const std::string &line : touches(log, {}))
        ADD_FAILURE() << line;
}

} // namespace
