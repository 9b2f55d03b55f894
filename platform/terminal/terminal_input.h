// Reading the input of a box from the terminal the boxes hold.
#ifndef AUSWEG_TERMINAL_INPUT_H
#define AUSWEG_TERMINAL_INPUT_H

#include "keys.h"
#include "terminal_session.h"

#include <curses.h>

namespace ausweg {

// What one wait for input brought.
enum class InputKind {
    Key,    // a key, a mouse event or a byte, in `ch`
    Redraw, // a new screen: resized, or back from a suspension
    Lost,   // the terminal has gone away
};

// One input for the box, and the key it brought.
struct Input {
    InputKind kind = InputKind::Key;
    int ch = ERR; // what wgetch reported, for a key

    static Input key(int ch) { return {InputKind::Key, ch}; }
    static Input redraw() { return {InputKind::Redraw, ERR}; }
    static Input lost() { return {InputKind::Lost, ERR}; }
};

// Reads what follows an Escape: the Escape key when it came alone, Other for a key
// sequence or an Alt key, read whole.
Key read_after_escape();

// Waits for the next input of the box on `terminal`. Signals that end the program end
// it here, Ctrl-Z suspends it, a terminal that has hung up ends the program by SIGHUP
// unless that is ignored, and a bracketed paste is read past; what is left for the
// box is a key, a redraw or a lost terminal.
Input next_input(TerminalSession &terminal);

} // namespace ausweg

#endif
