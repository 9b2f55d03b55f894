// The shortest conversation (20 boxes) through a pseudo-terminal, each box answered as
// soon as it is drawn: ausweg against the same boxes played by a whiptail script.

#include "pty_session.h"
#include "report.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A piece of each box's text, in the order of the shortest run, and the keys that
// answer it: Enter for OK or Yes, Tab and Enter for No.
struct Box {
    const char *text;
    const char *keys;
};

std::vector<Box> shortest_run()
{
    std::vector<Box> boxes = {{"Es ist ein unbekanter", "\r"},
                              {"Meinst du wirklich", "\t\r"},
                              {"Bist du dir ganz", "\r"},
                              {"Da hast du verdammt", "\r"},
                              {"WAAS WILLST DU TUN", "\r"},
                              {"Nein OK wird hir", "\r"},
                              {"Alles klar?", "\r"}};
    for (int i = 0; i < 12; ++i)
        boxes.push_back({"Bist du dir sicher?", "\r"});
    boxes.push_back({"Ok jetzt reichts", "\r"});
    return boxes;
}

// Plays the run once in a fresh process of its own, so that its peak memory is that of
// this run's processes alone.
Measure measure(const SessionOptions &options)
{
    int fds[2];
    if (pipe(fds) != 0)
        std::exit(1);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Measure m{-1, -1, 0};
        const auto start = Clock::now();
        {
            PtySession session(options);
            size_t seen = 0;
            bool first = true;
            for (const Box &box : shortest_run()) {
                const bool shown = session.wait_until(
                    [&](const Screen &) { return session.output().find(box.text, seen) != std::string::npos; },
                    std::chrono::seconds(10));
                if (!shown) {
                    (void)std::fprintf(stderr, "terminal_bench: \"%s\" did not appear\n", box.text);
                    _exit(2);
                }
                if (first) {
                    m.first_box_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                    first = false;
                }
                seen = session.output().size();
                session.type(box.keys);
            }
            if (!session.wait_exit(std::chrono::seconds(10)))
                _exit(3);
            m.total_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
        rusage usage{};
        getrusage(RUSAGE_CHILDREN, &usage);
        m.peak_kib = usage.ru_maxrss;
        if (write(fds[1], &m, sizeof m) != sizeof m)
            _exit(4);
        _exit(0);
    }
    close(fds[1]);
    Measure m{-1, -1, 0};
    const bool measured = read(fds[0], &m, sizeof m) == sizeof m;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!measured)
        (void)std::fprintf(stderr, "terminal_bench: a run of %s failed (status %d)\n", options.program.c_str(), status);
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = runs_asked(argc, argv);
    SessionOptions ausweg;
    ausweg.stdio_on_terminal = true;
    SessionOptions whiptail;
    whiptail.stdio_on_terminal = true;
    whiptail.program = "/bin/sh";
    whiptail.args = {BENCH_DIR "/whiptail-conversation.sh"};
    whiptail.env = {"TERM=xterm", "LANG=C.UTF-8", "PATH=/usr/bin:/bin"};

    const SessionOptions *contenders[2] = {&ausweg, &whiptail};
    return compare("terminal", "whiptail", runs, [&](int k) { return measure(*contenders[k]); });
}
