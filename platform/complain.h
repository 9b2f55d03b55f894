// The program's one line on standard error, for a person: "ausweg: what: why".
#ifndef AUSWEG_COMPLAIN_H
#define AUSWEG_COMPLAIN_H

#include <string_view>

namespace ausweg {

// Writes "ausweg: <what>: <why>" and a line feed to standard error with write(),
// allocating nothing, so that it may be called where the process is in trouble (a lost
// display, a hang-up). A standard error that goes nowhere (closed, or a pipe whose
// reader has gone) is no fault: SIGPIPE is held back while writing and dropped if the
// write raised it.
void complain(std::string_view what, std::string_view why);

} // namespace ausweg

#endif
