// The whole program on a full-screen terminal, run long and audited: its memory over a
// thousand passes, memcheck's findings, and what it touches of the system.

#include "pty_session.h"
#include "soak.h"
#include "strace_log.h"
#include "terminal_driver.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

using namespace terminal_driver;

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
