// The controlling terminal as the full-screen boxes hold it.

#include "terminal_session.h"

#include "ambiguous_probe.h"
#include "environment.h"
#include "terminal_types.h"
#include "tty.h"

#include <term.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <initializer_list>

namespace ausweg {
namespace {

// Set by the handlers of the signals that end the program; the key loop acts on it.
volatile std::sig_atomic_t pending_signal = 0;

// The session that is restored at exit, which atexit cannot pass.
TerminalSession *restored_at_exit = nullptr;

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

void close_streams(TerminalSession &session)
{
    for (FILE **stream : {&session.out, &session.in}) {
        if (*stream != nullptr)
            (void)std::fclose(*stream);
        *stream = nullptr;
    }
}

void start_colours(TerminalSession &session)
{
    if (!has_colors() || environment("NO_COLOR") != nullptr)
        return;
    if (start_color() != OK)
        return;
    use_default_colors();
    session.colour = true;
}

// Writes `sequence` to the session's terminal now, after what curses has sent.
void send(TerminalSession &session, const char *sequence)
{
    (void)std::fputs(sequence, session.out);
    (void)std::fflush(session.out);
}

// Turns bracketed paste on where the terminal description knows it (BE, BD, and the
// brackets PS and PE) or the terminal speaks xterm's control sequences, so that a
// paste comes between two keys of its own that the key loop reads past.
void start_bracketed_paste(TerminalSession &session)
{
    const char *on = capability("BE");
    const char *off = capability("BD");
    const char *begins = capability("PS");
    const char *ends = capability("PE");
    if (on == nullptr || off == nullptr) {
        if (!speaks_xterm(session.description))
            return;
        on = "\x1b[?2004h";
        off = "\x1b[?2004l";
    }
    if (define_key(begins != nullptr ? begins : "\x1b[200~", paste_begins_key) != OK ||
        define_key(ends != nullptr ? ends : "\x1b[201~", paste_ends_key) != OK)
        return;
    send(session, on);
    session.paste_off = off;
}

// Turns bracketed paste off again, if the session turned it on.
void stop_bracketed_paste(TerminalSession &session)
{
    if (session.paste_off == nullptr)
        return;
    send(session, session.paste_off);
    session.paste_off = nullptr;
}

// Opens curses on the terminal with the session's description, in the modes the boxes
// use; false, with nothing left open, when it cannot.
bool take_over(TerminalSession &session, int fd)
{
    session.out = open_stream(fd, "w");
    session.in = open_stream(fd, "r");
    if (session.out != nullptr && session.in != nullptr)
        session.screen = newterm(session.description.c_str(), session.out, session.in);
    if (session.screen == nullptr) {
        close_streams(session);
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
    start_bracketed_paste(session);
    start_colours(session);
    return true;
}

// Leaves the terminal as it was found: screen contents, modes and cursor.
void restore_terminal(TerminalSession &session)
{
    if (session.screen == nullptr)
        return;
    // Cleared first: a terminal that ignores the alternate screen (GNU screen, by
    // default) would keep the last box on show.
    erase();
    refresh();
    stop_bracketed_paste(session);
    endwin();
    delscreen(session.screen);
    session.screen = nullptr;
    close_streams(session);
}

// Restores the session held, if any. Runs at exit.
void restore_at_exit()
{
    if (restored_at_exit != nullptr)
        restore_terminal(*restored_at_exit);
}

// True when `signal` ends the program through die_of, that is, was not ignored at start.
bool handles(int signal)
{
    struct sigaction current {};
    return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == on_signal;
}

// Gives the signals caught back to their default action.
void release_signals()
{
    for (int signal : handled_signals) {
        if (handles(signal))
            (void)std::signal(signal, SIG_DFL);
    }
}

// Restores the terminal and ends the process by `signal`.
[[noreturn]] void die_of(TerminalSession &session, int signal)
{
    restore_terminal(session);
    (void)std::signal(signal, SIG_DFL);
    (void)std::raise(signal);
    std::_Exit(128 + signal);
}

// For SIGTSTP (Ctrl-Z): restores the terminal, stops the process, and takes the
// terminal over again once it continues, with a new screen to paint; false when the
// terminal cannot be had again, which then counts as lost.
bool suspend(TerminalSession &session)
{
    restore_terminal(session);
    // Stop as the shell asked; a shell that cannot stop us never delivers it.
    (void)std::signal(SIGTSTP, SIG_DFL);
    (void)std::raise(SIGTSTP);
    catch_signal(SIGTSTP);
    // Continued: a new screen, since resuming the old one would reset the palette.
    session.colour = false;
    if (!take_over(session, controlling_terminal())) {
        lose_terminal(session);
        return false;
    }
    return true;
}

} // namespace

bool open_terminal_session(TerminalSession &session)
{
    const int fd = controlling_terminal();
    const char *description = fd >= 0 ? cursor_description(std::getenv("TERM"), fd) : nullptr;
    if (description == nullptr)
        return false;
    session.description = description;

    // Signals the process was started to ignore (nohup, a background job) stay ignored.
    for (int signal : handled_signals) {
        struct sigaction previous {};
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
            catch_signal(signal);
    }

    restored_at_exit = &session;
    if (!take_over(session, fd) || std::atexit(restore_at_exit) != 0) {
        restore_terminal(session);
        restored_at_exit = nullptr;
        release_signals();
        return false;
    }
    session.traits = probe_ambiguous_width(fd);
    return true;
}

Signalled act_on_signals(TerminalSession &session)
{
    const int signal = pending_signal;
    if (signal == 0)
        return Signalled::Nothing;
    pending_signal = 0;
    if (signal != SIGTSTP)
        die_of(session, signal);
    return suspend(session) ? Signalled::Resumed : Signalled::Lost;
}

void lose_terminal(TerminalSession &session)
{
    const int fd = controlling_terminal();
    // Its SIGHUP may not have arrived yet: end by it now, unless the program was
    // started to ignore it.
    if (terminal_lost(fd) && handles(SIGHUP))
        die_of(session, SIGHUP);
    session.lost = true;
    lose_terminal(fd);
}

} // namespace ausweg
