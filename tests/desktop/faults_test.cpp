// The whole program on the desktop under faults: signals, and an audit of what a run
// touches and leaves running.

#include "desktop.h"
#include "desktop_fixture.h"
#include "exit_status.h"
#include "strace_log.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace desktop_fixtures;

std::string read_text(const std::string &path)
{
    std::string text = read_file(path);
    std::replace(text.begin(), text.end(), '\0', ' ');
    return text;
}

class DesktopInterrupted : public Desktop, public ::testing::WithParamInterface<int> {};

TEST_P(DesktopInterrupted, EndsWithNoWindowLeft)
{
    PtySession session(desktop_only());
    play({{"ERROR", {"Return"}}});
    ASSERT_FALSE(display.wait_window("Frage", answered).empty());
    session.signal(GetParam());
    EXPECT_EQ(ending(session.wait_exit(2s)), killed_by(GetParam()));
    for (int i = 0; i < 50 && !display.all_windows().empty(); ++i)
        std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(display.all_windows().empty()) << "a window was left behind";
}

INSTANTIATE_TEST_SUITE_P(Signals, DesktopInterrupted, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int> &info) { return std::string(strsignal(info.param)); });

// The processes still running whose environment holds `mark`.
std::vector<std::string> processes_marked(const std::string &mark)
{
    std::vector<std::string> found;
    for (const std::string &pid :
         lines_of(run_program({"sh", "-c", "grep -lzx '" + mark + "' /proc/[0-9]*/environ 2>/dev/null"}, {}))) {
        std::string process = pid.substr(0, pid.rfind('/'));
        const std::string command = read_text(process + "/cmdline");
        found.push_back(process.append(": ").append(command));
    }
    return found;
}

struct Audit {
    const char *name;
    bool session_bus; // run inside a D-Bus session of its own
};

void PrintTo(const Audit &audit, std::ostream *os)
{
    *os << audit.name;
}

class DesktopAudit : public Desktop, public ::testing::WithParamInterface<Audit> {};

TEST_P(DesktopAudit, RunTouchesNoFileAndNoSocketButTheSessionsAndLeavesNothingRunning)
{
    if (!have_program("strace") || !have_program("dbus-run-session"))
        GTEST_SKIP() << "needs strace and dbus-run-session (Debian: strace, dbus)";
    const Audit &audit = GetParam();
    // A home of its own, with the desktop's own dconf cache in it, as every desktop
    // session has one; and a mark to find every process the run starts.
    char home[] = "/tmp/ausweg-home-XXXXXX";
    ASSERT_NE(mkdtemp(home), nullptr);
    (void)run_program(
        {"sh", "-c", std::string("mkdir -p ") + home + "/.cache/dconf && : > " + home + "/.cache/dconf/user"}, {});
    const std::string mark = std::string("AUSWEG_AUDIT=") + audit.name + std::to_string(getpid());
    const std::string trace = std::string(ARTEFACT_DIR) + "/strace-desktop-" + audit.name + ".txt";

    SessionOptions options = desktop_only();
    options.env.insert(options.env.end(), {std::string("HOME=") + home, mark});
    std::vector<std::string> strace = {"/usr/bin/strace",      "-f",         "-qq", "-o", trace, "-e",
                                       "trace=%file,%network", AUSWEG_BINARY};
    if (audit.session_bus) {
        options.program = "/usr/bin/dbus-run-session";
        options.args = {"--"};
    } else {
        options.program = strace.front();
        strace.erase(strace.begin());
    }
    options.args.insert(options.args.end(), strace.begin(), strace.end());
    if (sanitized)
        options.env.emplace_back("ASAN_OPTIONS=detect_leaks=0"); // LeakSanitizer cannot work under strace
    {
        PtySession session(options);
        play(shortest_run());
        expect_exit(session, 1, 10s);
    }

    // Besides the display, the session's buses where it has them: the session bus
    // and the accessibility bus it names, found in the home folder's cache.
    const std::vector<std::string> allowed_sockets = {".X11-unix/X", "/dbus-", std::string(home) + "/.cache/at-spi/"};
    // dconf opens its cache file with O_CREAT; it is there already, so nothing is made.
    std::vector<std::string> problems = touches(read_file(trace), {true, {std::string(home) + "/.cache/dconf/user"}});
    int display_connections = 0;
    for (const std::string &line : succeeded_calls(read_file(trace))) {
        if (line.find("connect(") != std::string::npos) {
            if (line.find(".X11-unix/X") != std::string::npos)
                ++display_connections;
            const bool allowed = std::any_of(allowed_sockets.begin(), allowed_sockets.end(),
                                             [&](const std::string &s) { return line.find(s) != std::string::npos; });
            if (!allowed || (!audit.session_bus && line.find(".X11-unix/X") == std::string::npos))
                problems.push_back(line);
        }
    }
    EXPECT_GE(display_connections, 1);
    for (const std::string &line : problems)
        ADD_FAILURE() << line;

    // Nothing of the run is left: no bus, no daemon. (dbus-run-session ends its own.)
    std::this_thread::sleep_for(300ms);
    for (const std::string &process : processes_marked(mark))
        ADD_FAILURE() << "left running: " << process;
    const std::string made = run_program({"sh", "-c", std::string("cd ") + home + " && find . -mindepth 1"}, {});
    EXPECT_EQ(made, audit.session_bus ? made : "./.cache\n./.cache/dconf\n./.cache/dconf/user\n")
        << "files made in the home folder";
    (void)run_program({"rm", "-rf", home}, {});
}

INSTANTIATE_TEST_SUITE_P(Buses, DesktopAudit,
                         ::testing::Values(Audit{"NoSessionBus", false}, Audit{"SessionBus", true}),
                         [](const ::testing::TestParamInfo<Audit> &info) { return std::string(info.param.name); });

} // namespace
