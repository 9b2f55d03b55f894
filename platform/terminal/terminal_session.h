// The controlling terminal as the full-screen boxes hold it: taking it over, the
// signals that end the program while it is held, and leaving it as it was found.
#ifndef AUSWEG_TERMINAL_SESSION_H
#define AUSWEG_TERMINAL_SESSION_H

#include "layout.h"

#include <curses.h>

#include <cstdio>
#include <string>

namespace ausweg {

// How long a lone Escape waits for the rest of a key sequence, in milliseconds.
constexpr int escape_delay_ms = 25;

// How long one wait for a key lasts before pending signals are looked at again.
constexpr int key_poll_ms = 100;

// The key codes curses reports for the start and the end of a bracketed paste, on
// terminals where the session turns bracketed paste on.
constexpr int paste_begins_key = KEY_MAX + 1;
constexpr int paste_ends_key = KEY_MAX + 2;

// The terminal while the boxes hold it.
struct TerminalSession {
    SCREEN *screen = nullptr; // curses' screen on the terminal; null when not held
    FILE *out = nullptr;      // curses' streams, on copies of the terminal's descriptor
    FILE *in = nullptr;
    bool colour = false;   // colours can be used: the terminal has them and NO_COLOR is unset
    bool lost = false;     // the terminal has gone away; no box can be shown any more
    TerminalTraits traits; // how it draws what the layout measures
    // What turns bracketed paste off again, while the session has it on; else null.
    const char *paste_off = nullptr;
    // The terminal description curses draws, reads keys and the mouse with: TERM's,
    // or xterm's for a terminal that speaks xterm's control sequences and has none.
    std::string description;
};

// Takes the controlling terminal over for the boxes into `session`, with the terminal
// restored at exit and on SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGTSTP; false, with
// the terminal left alone, when it is missing or cannot address the cursor. `session`
// must live until the process ends.
bool open_terminal_session(TerminalSession &session);

// What a signal caught since the last look asks of the key loop.
enum class Signalled {
    Nothing, // no signal came
    Resumed, // suspended by Ctrl-Z and continued: a new screen to paint
    Lost,    // suspended, and the terminal could not be had again
};

// Acts on the signal caught since the last call, if any: one that ends the program
// restores the terminal and ends it by that signal; Ctrl-Z restores the terminal,
// stops the process and takes the terminal over again once it continues.
Signalled act_on_signals(TerminalSession &session);

// For the terminal lost under the boxes: where it has hung up, ends the program by
// SIGHUP, with the terminal restored, unless the program was started to ignore it;
// otherwise marks it lost and says so once on stderr.
void lose_terminal(TerminalSession &session);

} // namespace ausweg

#endif
