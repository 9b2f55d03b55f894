// The helpers the tests share for starting programs, waiting for them and reading how
// they ended, and for reading files.
#ifndef AUSWEG_TESTS_PROCESS_H
#define AUSWEG_TESTS_PROCESS_H

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A program for the tests to start: its arguments (the first its path, or a name looked
// up on the tests' own PATH), its whole environment, and how the child is set up. Its
// locales are those built for the tests (LOCPATH), unless the environment names others.
struct Child {
    Child(std::vector<std::string> argv_, std::vector<std::string> env_) : argv(std::move(argv_)), env(std::move(env_))
    {
    }

    std::vector<std::string> argv;
    std::vector<std::string> env;
    // In a session and process group of its own, so that it can be ended with whatever
    // it starts.
    bool own_session = false;
    // Standard input, output and error to /dev/null, before `prepare`; false keeps the
    // tests' own.
    bool quiet = true;
    // Run in the child just before the exec: its streams, signals, terminal. Only what
    // a forked child may do.
    std::function<void()> prepare;
};

// True when the environment `env` sets the variable `name`.
bool names(const std::vector<std::string> &env, const std::string &name);

// Starts `child`; its process id, or -1 when it could not be forked. A program that
// cannot be run ends with status 127.
pid_t start_child(const Child &child);

// No bound: a wait that lasts as long as the child does.
inline constexpr std::chrono::milliseconds no_bound = std::chrono::milliseconds::max();

// Waits up to `bound` for the child `pid` to end and reaps it; its wait status, or
// nothing while it still runs. `usage` gets the CPU time it used.
std::optional<int> wait_child(pid_t pid, std::chrono::milliseconds bound, rusage *usage = nullptr);

// Sends `signal` to the child `pid` (to its process group with `group`) and reaps it,
// with SIGKILL when it has not ended after `grace`.
void end_child(pid_t pid, int signal = SIGTERM, bool group = false,
               std::chrono::milliseconds grace = std::chrono::seconds(2));

// How a process ended, from its wait status, in words a failure message can show:
// "exit status 1", "signal 15 (Terminated)", or "still running" for none.
std::string ending(std::optional<int> wait_status);

// The ending of a process that exited with `code`, as ending() words it.
std::string exited(int code);

// The ending of a process ended by `signal`, as ending() words it.
std::string killed_by(int signal);

// The exit code in a wait status; nothing for a process ended by a signal, or none.
std::optional<int> exit_code(std::optional<int> wait_status);

// Runs a program to its end, for at most ten minutes, and returns its standard output;
// `status` gets its exit code, -1 when it did not exit by itself.
std::string run_program(const std::vector<std::string> &argv, const std::vector<std::string> &env,
                        int *status = nullptr);

// The strings as an argv or envp: pointers into them, ending with a null one. Made
// before a fork, since the child may only exec.
std::vector<char *> pointers(std::vector<std::string> &strings);

// The whole of a file, as bytes; empty when it cannot be read.
std::string read_file(const std::string &path);

// The lines of a text, without their line feeds.
std::vector<std::string> lines_of(const std::string &text);

// True when `name` is an executable on PATH.
bool have_program(const char *name);

#endif
