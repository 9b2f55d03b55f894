// The shortest conversation (20 boxes) on a virtual X display, each box answered as soon
// as its window maps: ausweg against the same boxes played by a zenity script.

#include "report.h"
#include "x_display.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Contender {
    const char *name;
    std::vector<std::string> argv;
    KeySym no; // the key that answers No to a question
};

void press(Display *x, KeySym key)
{
    const KeyCode code = XKeysymToKeycode(x, key);
    XTestFakeKeyEvent(x, code, True, CurrentTime);
    XTestFakeKeyEvent(x, code, False, CurrentTime);
    // After the last box play() goes straight to waitpid, so without this flush the final key
    // could stay in Xlib's buffer and the child would wait for it forever.
    XFlush(x);
}

// Plays one run and returns its times.
Measure play(const std::string &display, const Contender &contender)
{
    Measure m{-1, -1, 0};
    Display *x = XOpenDisplay(display.c_str());
    if (x == nullptr)
        return m;
    // Selected and synced before the child starts, so that the server already reports mapped
    // windows when the first box appears; a map missed here would never be counted.
    XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask);
    XSync(x, False);

    std::vector<std::string> args = contender.argv;
    std::vector<char *> argv;
    // The pointers lead into the strings of args, which must stay alive and unchanged until
    // posix_spawn has returned.
    argv.reserve(args.size() + 1);
    for (std::string &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::string display_var = "DISPLAY=" + display;
    std::string lang = "LANG=C.UTF-8";
    std::string path = "PATH=/usr/bin:/bin";
    char *envp[] = {display_var.data(), lang.data(), path.data(), nullptr};

    const auto start = Clock::now();
    pid_t child = -1;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), envp) == 0) {
        // Only an answered box advances the count: 1 opening message, 2 questions and their reply,
        // 3 boxes, 12 repeats and 1 farewell make 20.
        for (int box = 0; box < 20;) {
            XEvent event;
            XNextEvent(x, &event);
            if (event.type != MapNotify || event.xmap.override_redirect)
                continue;
            if (box == 0)
                m.first_box_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            // XTest keys go to whichever window has the focus, so the new box must get it before
            // the key is sent.
            XSetInputFocus(x, event.xmap.window, RevertToPointerRoot, CurrentTime);
            press(x, box == 1 ? contender.no : XK_Return); // the shortest run: No, then Yes
            ++box;
        }
        // Waiting puts the child's exit into the total and lets in_own_process see its peak
        // memory, as RUSAGE_CHILDREN covers only children already waited for.
        waitpid(child, nullptr, 0);
        m.total_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    XCloseDisplay(x);
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = runs_asked(argc, argv);
    XDisplay server;
    if (!server.running()) {
        (void)std::fprintf(stderr, "desktop_bench: Xvfb did not start\n");
        return 1;
    }
    const Contender contenders[] = {
        {"ausweg", {AUSWEG_BINARY}, XK_n},
        {"zenity", {"/bin/sh", BENCH_DIR "/zenity-conversation.sh"}, XK_Escape},
    };

    return compare("desktop", "zenity", runs, [&](int k) {
        return in_own_process(contenders[k].name, [&] { return play(server.name(), contenders[k]); });
    });
}
