// Reading an strace log of the program: the calls that change the system around it.
#ifndef AUSWEG_TESTS_STRACE_LOG_H
#define AUSWEG_TESTS_STRACE_LOG_H

#include <string>
#include <vector>

// What a run may touch besides reading: Unix sockets (a display, a bus) and files
// it may open to write because they are there already.
struct Allowed {
    bool unix_sockets = false;
    std::vector<std::string> written_files;
};

// The lines of a log whose call succeeded: a call that failed touched nothing.
std::vector<std::string> succeeded_calls(const std::string &log);

// The lines of a log that write or change a file outside /dev, or open a socket,
// apart from what `allowed` lets through.
std::vector<std::string> touches(const std::string &log, const Allowed &allowed);

#endif
