// The controlling terminal as the full-screen boxes hold it: taking it over, the
// signals that end the program while it is held, and leaving it as it was found.
#ifndef AUSWEG_TERMINAL_SESSION_H
#define AUSWEG_TERMINAL_SESSION_H

#include <curses.h>

#include <csignal>
#include <cstdio>

namespace ausweg {

// How long a lone Escape waits for the rest of a key sequence, in milliseconds.
constexpr int escape_delay_ms = 25;

// How long one wait for a key lasts before pending signals are looked at again.
constexpr int key_poll_ms = 100;

// The terminal while the boxes hold it.
struct TerminalSession {
    SCREEN *screen = nullptr; // curses' screen on the terminal; null when not held
    FILE *out = nullptr;      // curses' streams, on copies of the terminal's descriptor
    FILE *in = nullptr;
    bool colour = false; // colours can be used: the terminal has them and NO_COLOR is unset
    bool lost = false;   // the terminal has gone away; no box can be shown any more
};

extern TerminalSession terminal;

// Set by the handlers of the signals that end the program; the key loop acts on it.
extern volatile std::sig_atomic_t pending_signal;

// Takes the controlling terminal over for the boxes, with the terminal restored at
// exit and on SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGTSTP; false, with the terminal
// left alone, when it is missing or cannot address the cursor.
bool open_terminal_session();

// For SIGTSTP (Ctrl-Z): restores the terminal, stops the process, and takes the
// terminal over again once it continues, with a new screen to paint; false when the
// terminal cannot be had again, which then counts as lost.
bool suspend();

// Restores the terminal and ends the process by `signal`.
[[noreturn]] void die_of(int signal);

// True when `signal` ends the program through die_of, that is, was not ignored at start.
bool handles(int signal);

} // namespace ausweg

#endif
