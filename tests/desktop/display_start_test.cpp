// The desktop boxes starting on an X server that resets whenever its last client
// leaves, as Xvfb and Xephyr do by default: the program never leaves it without a
// client between its first look at the display and GTK's own connection, since a
// connection made while the server resets is dropped.

#include "process.h"
#include "pty_session.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <map>
#include <regex>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// An Xvfb that resets when its last client leaves and writes every connection and
// disconnection to `log`, stopped with the object.
class ResettingServer {
  public:
    explicit ResettingServer(const std::string &log)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            quiet_stdio();
            const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (out >= 0)
                dup2(out, STDERR_FILENO);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-audit", "4",
                   static_cast<char *>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        pollfd entry{fds[0], POLLIN, 0};
        char ch = 0;
        while (poll(&entry, 1, 10000) > 0 && read(fds[0], &ch, 1) == 1 && ch != '\n')
            name_ += ch;
        close(fds[0]);
    }
    ~ResettingServer()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    ResettingServer(const ResettingServer &) = delete;
    ResettingServer &operator=(const ResettingServer &) = delete;

    // DISPLAY=:N, empty when the server did not start.
    std::string env() const { return name_.empty() ? "" : "DISPLAY=:" + name_; }

  private:
    pid_t pid_ = -1;
    std::string name_;
};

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
        const ResettingServer server(log);
        ASSERT_FALSE(server.env().empty()) << "Xvfb did not start";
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
