// The desktop boxes starting on an X server that resets whenever its last client
// leaves, as Xvfb and Xephyr do by default: the program never leaves it without a
// client between its first look at the display and GTK's own connection, since a
// connection made while the server resets is dropped.

#include "process.h"
#include "pty_session.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <csignal>
#include <regex>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The connections made to the server, and whether it was ever left without a client
// after the first, from its audit log.
struct Connections {
    int made = 0;
    bool left_alone = false;
};

Connections connections_in(const std::string &log)
{
    static const std::regex connected(R"(client (\d+) connected from)");
    static const std::regex disconnected(R"(client (\d+) disconnected)");
    Connections seen;
    int open_now = 0;
    for (const std::string &line : lines_of(log)) {
        if (std::regex_search(line, connected)) {
            ++seen.made;
            ++open_now;
        } else if (std::regex_search(line, disconnected) && --open_now == 0) {
            seen.left_alone = true;
        }
    }
    return seen;
}

TEST(DesktopStart, TheProgramNeverLeavesTheServerWithoutAClientBeforeItsFirstBox)
{
    if (!have_program("Xvfb"))
        GTEST_SKIP() << "needs Xvfb (Debian: xvfb)";
    char folder[] = "/tmp/ausweg-reset-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string log = std::string(folder) + "/xvfb.log";
    {
        const XDisplay server(log);
        ASSERT_TRUE(server.running()) << "Xvfb did not start";
        SessionOptions options;
        options.terminal = false;
        options.env = {server.env(), "LANG=C.UTF-8", std::string("HOME=") + folder};
        PtySession session(options);
        // The box is up once the program has stayed connected a while.
        Connections seen;
        for (int i = 0; i < 250 && seen.made == 0; ++i) {
            std::this_thread::sleep_for(20ms);
            seen = connections_in(read_file(log));
        }
        std::this_thread::sleep_for(500ms);
        EXPECT_FALSE(session.wait_exit(0ms)) << "the program ended: " << session.error_output();
        seen = connections_in(read_file(log));
        EXPECT_GE(seen.made, 1) << read_file(log);
        EXPECT_FALSE(seen.left_alone) << read_file(log);
        session.signal(SIGTERM);
        session.wait_exit();
    }
    (void)run_program({"rm", "-rf", folder}, {});
}

} // namespace
