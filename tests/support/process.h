// The small helpers the tests share for running programs and reading files.
#ifndef AUSWEG_TESTS_PROCESS_H
#define AUSWEG_TESTS_PROCESS_H

#include <string>
#include <vector>

// Runs a program to its end and returns its standard output; `status` gets its exit code.
std::string run_program(const std::vector<std::string> &argv, const std::vector<std::string> &env,
                        int *status = nullptr);

// The strings as an argv or envp: pointers into them, ending with a null one. Made
// before a fork, since the child may only exec.
std::vector<char *> pointers(std::vector<std::string> &strings);

// In a child just forked: standard input, output and error to /dev/null.
void quiet_stdio();

// The whole of a file, as bytes; empty when it cannot be read.
std::string read_file(const std::string &path);

// The lines of a text, without their line feeds.
std::vector<std::string> lines_of(const std::string &text);

// True when `name` is an executable on PATH.
bool have_program(const char *name);

#endif
