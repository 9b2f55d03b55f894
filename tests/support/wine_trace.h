// Reading the message box calls out of Wine's relay trace (WINEDEBUG=+relay).
#ifndef AUSWEG_TESTS_WINE_TRACE_H
#define AUSWEG_TESTS_WINE_TRACE_H

#include <string>
#include <vector>

// One traced call: MessageBoxW or MessageBoxA, its four arguments (the texts as UTF-8
// from MessageBoxW, as bytes from MessageBoxA), what it returned, and the ANSI code
// page the program's thread was told last.
struct TracedCall {
    bool wide;
    std::string owner;
    std::string text;
    std::string caption;
    unsigned style;
    int result;
    unsigned code_page;
};

// The message box calls of a relay trace, in order. (Wine cuts a string of more than a
// few hundred characters short, with "..." after it.)
std::vector<TracedCall> traced_calls(const std::string &trace);

#endif
