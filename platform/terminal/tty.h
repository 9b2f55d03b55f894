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

// True when the terminal type `term` is known and can move the cursor anywhere on the
// screen; prints nothing when it is not.
bool addresses_cursor(const char *term, int fd);

} // namespace ausweg

#endif
