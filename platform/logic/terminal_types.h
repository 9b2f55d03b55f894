// Terminal types, as TERM names them, and the terminal description the boxes are
// drawn with for each.
#ifndef AUSWEG_TERMINAL_TYPES_H
#define AUSWEG_TERMINAL_TYPES_H

#include <string_view>

namespace ausweg {

// The description that a terminal speaking xterm's control sequences is drawn with
// where its own is missing; every system has it in its base package.
inline constexpr const char xterm_description[] = "xterm-256color";

// True when the terminal type `term` names a terminal known to speak xterm's control
// sequences, its bracketed paste and its SGR mouse (1006) among them, whatever its own
// description says.
bool speaks_xterm(std::string_view term);

// The terminal description to draw the terminal type `term` with, given whether this
// system has one of that name (`described`): `term` itself when it has, else xterm's
// where `term` speaks xterm's control sequences; null when there is none, or `term`
// is null or empty.
const char *description_for(const char *term, bool described);

} // namespace ausweg

#endif
