// The process's controlling terminal, where the terminal back ends show their boxes,
// and what its terminal description offers.
#ifndef AUSWEG_TTY_H
#define AUSWEG_TTY_H

namespace ausweg {

// A read-write descriptor of the controlling terminal, opened on the first call and
// kept for the life of the process; -1 when the process has none.
int controlling_terminal();

// True when the terminal is lost: it has hung up or gone away.
bool terminal_lost(int fd);

// For the terminal `fd` lost under a box: where it has hung up and nothing of ours
// catches SIGHUP, ends the process by SIGHUP, as the hang-up asks, unless SIGHUP is
// ignored (nohup); otherwise says once on stderr that no box can be shown any more.
void lose_terminal(int fd);

// The current terminal description's string capability `name`, or null when it has
// none.
const char *capability(const char *name);

// The name of the terminal description that the boxes are drawn with on the terminal
// `fd` of the terminal type `term`: its own, or xterm's for a terminal that speaks
// xterm's control sequences and has none (terminal_types.h); null when there is none
// or it cannot move the cursor anywhere on the screen. Prints nothing.
const char *cursor_description(const char *term, int fd);

} // namespace ausweg

#endif
