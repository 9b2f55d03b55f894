// The controlling terminal as the full-screen boxes hold it.

#include "terminal_session.h"

#include "ambiguous_probe.h"
#include "environment.h"
#include "tty.h"

#include <unistd.h>

#include <cstdlib>
#include <initializer_list>

namespace ausweg {

TerminalSession terminal;

volatile std::sig_atomic_t pending_signal = 0;

namespace {

// The signals that end the program with the terminal restored, and the one that
// suspends it (Ctrl-Z) with the terminal restored until it continues.
constexpr int handled_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};

void on_signal(int signal)
{
    pending_signal = signal;
}

// Has `signal` caught by on_signal.
void catch_signal(int signal)
{
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    (void)sigaction(signal, &action, nullptr);
}

// A stream of its own on a copy of `fd`, or null.
FILE *open_stream(int fd, const char *mode)
{
    const int copy = dup(fd);
    FILE *stream = copy >= 0 ? fdopen(copy, mode) : nullptr;
    if (stream == nullptr && copy >= 0)
        close(copy);
    return stream;
}

void close_streams()
{
    for (FILE **stream : {&terminal.out, &terminal.in}) {
        if (*stream != nullptr)
            (void)std::fclose(*stream);
        *stream = nullptr;
    }
}

void start_colours()
{
    if (!has_colors() || environment("NO_COLOR") != nullptr)
        return;
    if (start_color() != OK)
        return;
    use_default_colors();
    terminal.colour = true;
}

// Opens curses on the terminal in the modes the boxes use; false, with nothing left
// open, when it cannot.
bool take_over(int fd, const char *term)
{
    terminal.out = open_stream(fd, "w");
    terminal.in = open_stream(fd, "r");
    if (terminal.out != nullptr && terminal.in != nullptr)
        terminal.screen = newterm(term, terminal.out, terminal.in);
    if (terminal.screen == nullptr) {
        close_streams();
        return false;
    }
    cbreak();
    typeahead(-1); // paint each box whole, even while keys are waiting
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    set_escdelay(escape_delay_ms);
    wtimeout(stdscr, key_poll_ms);
    curs_set(0);
    mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON1_CLICKED, nullptr);
    mouseinterval(0);
    // curses flushes its output after every cursor move until the screen has been
    // suspended once; suspending it now lets each box go out in one write. Colours
    // start after that: curses resets the terminal's whole palette whenever it
    // resumes a screen with colours on, undoing the user's own palette.
    endwin();
    refresh();
    start_colours();
    return true;
}

// Leaves the terminal as it was found: screen contents, modes and cursor. Runs at exit.
void restore_terminal()
{
    if (terminal.screen == nullptr)
        return;
    // Cleared first: a terminal that ignores the alternate screen (GNU screen, by
    // default) would keep the last box on show.
    erase();
    refresh();
    endwin();
    delscreen(terminal.screen);
    terminal.screen = nullptr;
    close_streams();
}

void release_signals()
{
    for (int signal : handled_signals) {
        if (handles(signal))
            (void)std::signal(signal, SIG_DFL);
    }
}

} // namespace

bool handles(int signal)
{
    struct sigaction current {};
    return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == on_signal;
}

[[noreturn]] void die_of(int signal)
{
    restore_terminal();
    (void)std::signal(signal, SIG_DFL);
    (void)std::raise(signal);
    std::_Exit(128 + signal);
}

bool open_terminal_session()
{
    const int fd = controlling_terminal();
    const char *term = std::getenv("TERM");
    if (fd < 0 || !addresses_cursor(term, fd))
        return false;

    // Signals the process was started to ignore (nohup, a background job) stay ignored.
    for (int signal : handled_signals) {
        struct sigaction previous {};
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
            catch_signal(signal);
    }

    if (!take_over(fd, term) || std::atexit(restore_terminal) != 0) {
        restore_terminal();
        release_signals();
        return false;
    }
    probe_ambiguous_width(fd);
    return true;
}

bool suspend()
{
    restore_terminal();
    // Stop as the shell asked; a shell that cannot stop us never delivers it.
    (void)std::signal(SIGTSTP, SIG_DFL);
    (void)std::raise(SIGTSTP);
    catch_signal(SIGTSTP);
    // Continued: a new screen, since resuming the old one would reset the palette.
    terminal.colour = false;
    if (!take_over(controlling_terminal(), std::getenv("TERM"))) {
        terminal.lost = true;
        return false;
    }
    return true;
}

} // namespace ausweg
