// The shortest conversation (20 boxes) on a virtual X display, each box answered as soon
// as its window maps: ausweg against the same boxes played by a zenity script.

#include "x_display.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <spawn.h>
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

struct Contender {
    const char *name;
    std::vector<std::string> argv;
    KeySym no; // the key that answers No to a question
};

struct Measure {
    double total_ms;
    double first_box_ms;
    long peak_kib;
};

void press(Display *x, KeySym key)
{
    const KeyCode code = XKeysymToKeycode(x, key);
    XTestFakeKeyEvent(x, code, True, CurrentTime);
    XTestFakeKeyEvent(x, code, False, CurrentTime);
    XFlush(x);
}

// Plays one run in a process of its own, so that its peak memory is this run's alone.
Measure measure(const std::string &display, const Contender &contender)
{
    int fds[2];
    if (pipe(fds) != 0)
        std::exit(1);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Display *x = XOpenDisplay(display.c_str());
        if (x == nullptr)
            _exit(2);
        XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask);
        XSync(x, False);

        std::vector<std::string> args = contender.argv;
        std::vector<char *> argv;
        argv.reserve(args.size() + 1);
        for (std::string &arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::string display_var = "DISPLAY=" + display;
        std::string lang = "LANG=C.UTF-8";
        std::string path = "PATH=/usr/bin:/bin";
        char *envp[] = {display_var.data(), lang.data(), path.data(), nullptr};

        Measure m{-1, -1, 0};
        const auto start = Clock::now();
        pid_t child = -1;
        if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), envp) != 0)
            _exit(3);
        for (int box = 0; box < 20;) {
            XEvent event;
            XNextEvent(x, &event);
            if (event.type != MapNotify || event.xmap.override_redirect)
                continue;
            if (box == 0)
                m.first_box_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            XSetInputFocus(x, event.xmap.window, RevertToPointerRoot, CurrentTime);
            press(x, box == 1 ? contender.no : XK_Return); // the shortest run: No, then Yes
            ++box;
        }
        int status = 0;
        waitpid(child, &status, 0);
        m.total_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        rusage usage{};
        getrusage(RUSAGE_CHILDREN, &usage);
        m.peak_kib = usage.ru_maxrss;
        XCloseDisplay(x);
        if (write(fds[1], &m, sizeof m) != sizeof m)
            _exit(4);
        _exit(0);
    }
    close(fds[1]);
    Measure m{-1, -1, 0};
    const bool measured = read(fds[0], &m, sizeof m) == sizeof m;
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    if (!measured)
        (void)std::fprintf(stderr, "desktop_bench: a run of %s failed\n", contender.name);
    return m;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? static_cast<int>(std::strtol(argv[1], nullptr, 10)) : 11;
    XDisplay server;
    if (!server.running()) {
        (void)std::fprintf(stderr, "desktop_bench: Xvfb did not start\n");
        return 1;
    }
    const Contender contenders[] = {
        {"ausweg", {AUSWEG_BINARY}, XK_n},
        {"zenity", {"/bin/sh", BENCH_DIR "/zenity-conversation.sh"}, XK_Escape},
    };

    std::vector<double> total[2], first[2], peak[2];
    for (int i = 0; i < runs; ++i) {
        for (int k = 0; k < 2; ++k) {
            const Measure m = measure(server.name(), contenders[k]);
            if (m.total_ms < 0)
                return 1;
            total[k].push_back(m.total_ms);
            first[k].push_back(m.first_box_ms);
            peak[k].push_back(static_cast<double>(m.peak_kib));
        }
    }
    (void)std::printf("desktop: shortest conversation, 20 boxes under Xvfb, %d runs each, medians\n", runs);
    (void)std::printf("%-10s %12s %14s %12s\n", "", "total ms", "first box ms", "peak KiB");
    for (int k = 0; k < 2; ++k)
        (void)std::printf("%-10s %12.1f %14.1f %12.0f\n", contenders[k].name, median(total[k]), median(first[k]),
                          median(peak[k]));
    // Rows for bench/run's table: what, ausweg, rival.
    (void)std::printf("row|desktop: 20 boxes, median ms|%.1f|%.1f\n", median(total[0]), median(total[1]));
    (void)std::printf("row|desktop: first box, median ms|%.1f|%.1f\n", median(first[0]), median(first[1]));
    (void)std::printf("row|desktop: peak memory, KiB|%.0f|%.0f\n", median(peak[0]), median(peak[1]));
    (void)std::printf("zenity / ausweg: total %.1fx, first box %.2fx, peak memory %.2fx\n",
                      median(total[1]) / median(total[0]), median(first[1]) / median(first[0]),
                      median(peak[1]) / median(peak[0]));
    return 0;
}
