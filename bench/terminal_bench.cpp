// The shortest conversation (20 boxes) through a pseudo-terminal, each box answered as
// soon as it is drawn: ausweg against the same boxes played by a whiptail script.

#include "dialogs.h"
#include "pty_session.h"
#include "report.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A piece of each box's text, in the order of the shortest run, and the keys that
// answer it: Enter for OK or Yes, Tab and Enter for No.
struct Box {
    std::string text;
    const char *keys;
};

// The first four words of a text, which every box shows on one line.
std::string first_words(const std::string &text)
{
    size_t end = 0;
    for (int word = 0; word < 4 && end != std::string::npos; ++word)
        end = text.find_first_of(" \n", end + 1);
    return text.substr(0, end);
}

std::vector<Box> shortest_run()
{
    std::vector<Box> boxes;
    for (const char *run : {"opening", "closing"}) {
        for (const auto &[dialog, keys] :
             dialogs::keyed_run(run, std::vector<const char *>{"\r"},
                                [](const std::string &key) { return key == "n" ? "\t\r" : "\r"; }))
            boxes.push_back({first_words(dialogs::number(dialog).text_utf8), keys});
    }
    return boxes;
}

// Plays the run once and returns its times.
Measure play(const SessionOptions &options)
{
    Measure m{-1, -1, 0};
    const auto start = Clock::now();
    PtySession session(options);
    size_t seen = 0;
    for (const Box &box : shortest_run()) {
        const bool shown = session.wait_until(
            [&](const Screen &) { return session.output().find(box.text, seen) != std::string::npos; },
            std::chrono::seconds(10));
        if (!shown) {
            (void)std::fprintf(stderr, "terminal_bench: \"%s\" did not appear\n", box.text.c_str());
            return m;
        }
        if (m.first_box_ms < 0)
            m.first_box_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        seen = session.output().size();
        session.type(box.keys);
    }
    if (session.wait_exit(std::chrono::seconds(10)))
        m.total_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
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
    return compare("terminal", "whiptail", runs, [&](int k) {
        return in_own_process(contenders[k]->program.c_str(), [&] { return play(*contenders[k]); });
    });
}
