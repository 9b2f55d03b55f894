// Runs the built program on a pseudo-terminal of its own, as a person at a terminal
// would: reads what it draws, types keys, sends signals, and collects the exit status.
#ifndef AUSWEG_TESTS_PTY_SESSION_H
#define AUSWEG_TESTS_PTY_SESSION_H

#include "screen.h"

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct SessionOptions {
    // The program to run; the built ausweg unless told otherwise.
    std::string program = AUSWEG_BINARY;
    // Environment of the program, as NAME=value; nothing else is passed on.
    std::vector<std::string> env = {"TERM=xterm", "LANG=C.UTF-8"};
    std::vector<std::string> args;
    int rows = 24;
    int cols = 80;
    // False starts the program with no controlling terminal at all.
    bool terminal = true;
    // True connects standard input and output to the terminal too, not to /dev/null.
    bool stdio_on_terminal = false;
    // A file for standard error instead of the pipe that error_output() reads.
    std::string error_file;
    // Starts the program with standard input, output and error closed.
    bool close_stdio = false;
    // Starts the program with these of its standard descriptors (0, 1, 2) closed.
    std::vector<int> closed_descriptors;
    // Starts the program with SIGHUP ignored, as nohup does.
    bool ignore_hangup = false;
    // False runs the program as a job of the terminal's session, as a shell runs it:
    // the session's leader then gets the hang-up's SIGHUP and the program does not.
    // The leader ends as the program does.
    bool leads_session = true;
    // False makes the terminal ignore the alternate screen, as GNU screen does.
    bool alternate_screen = true;
    // True makes characters of ambiguous width take two columns, as xterm -cjk_width.
    bool ambiguous_wide = false;
    // False makes the terminal leave a cursor position request unanswered.
    bool answers_cursor_report = true;
};

class PtySession {
  public:
    explicit PtySession(const SessionOptions &options = {});
    ~PtySession();
    PtySession(const PtySession &) = delete;
    PtySession &operator=(const PtySession &) = delete;

    // Types bytes on the terminal's keyboard.
    void type(const std::string &keys);
    void resize(int rows, int cols);
    void signal(int number);
    // Hangs the terminal up, as when its window is closed: nobody holds it open any more.
    void hang_up();
    // The program's resident memory now, in KiB; -1 once it has ended.
    long resident_kib() const;
    // What the program's descriptor `fd` is open on now, as /proc names it; empty when
    // it is not open.
    std::string descriptor(int fd) const;
    // CPU time the program used, in seconds, once it has ended.
    double cpu_seconds() const { return cpu_seconds_; }

    // Reads the program's output until `done` holds for the screen or the time is up.
    bool wait_until(const std::function<bool(const Screen &)> &done,
                    std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Reads output for a while, for checking that something does not happen.
    void idle(std::chrono::milliseconds duration);

    // Waits for the process to end; its wait status, or nothing when it did not end in time.
    std::optional<int> wait_exit(std::chrono::milliseconds timeout = std::chrono::seconds(5));

    const Screen &screen() const { return screen_; }
    const std::string &output() const { return output_; }
    std::string error_output();

    // The terminal's modes before the program started and now.
    termios modes_before{};
    termios modes_now();

  private:
    // Reads what the program wrote, waiting up to `timeout` for it, or with `until_exit`
    // until the program ends; false when nothing came.
    bool pump(std::chrono::milliseconds timeout, bool until_exit = false);

    pid_t pid_ = -1;
    int master_ = -1;
    int slave_ = -1;
    int error_pipe_ = -1;
    int exit_fd_ = -1;
    std::optional<int> status_;
    double cpu_seconds_ = 0;
    Screen screen_;
    std::string output_;
    std::string errors_;
};

// True in a build with AddressSanitizer, whose own bookkeeping makes memory figures
// meaningless and which cannot run under valgrind.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

// True when two sets of terminal modes are the same, as `stty -g` would print them.
bool same_modes(const termios &a, const termios &b);

#endif
