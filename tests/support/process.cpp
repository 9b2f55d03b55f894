/*
 * Starts child processes, waits for them within a time limit, and puts their wait status into
 * words or an exit code. start_child() forks and sets the child up, wait_child() is where children
 * are reaped, and end_child() and run_program() are built on both. A wait status can be collected
 * just once, so a caller must keep what wait_child() returned. The small file and text helpers
 * stand apart from this.
 */
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// In a child just forked: standard input, output and error to /dev/null.
void quiet_stdio()
{
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    // If one of the descriptors 0 to 2 was closed before, open() may have returned that very
    // number, and closing it would undo the dup2().
    if (null > 2)
        close(null);
}

// What is left of `bound` after `start`, never below zero.
std::chrono::milliseconds left_of(Clock::time_point start, std::chrono::milliseconds bound)
{
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    return std::max(bound - spent, std::chrono::milliseconds(0));
}

} // namespace

// The pointers go into the caller's strings, which must outlive the result and stay unchanged
// while it is used.
std::vector<char *> pointers(std::vector<std::string> &strings)
{
    std::vector<char *> out;
    out.reserve(strings.size() + 1);
    for (std::string &s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

bool names(const std::vector<std::string> &env, const std::string &name)
{
    // The "=" belongs to the match, so that "LOCPATH_X=1" does not count as setting LOCPATH.
    return std::any_of(env.begin(), env.end(), [&](const std::string &var) { return var.rfind(name + "=", 0) == 0; });
}

pid_t start_child(const Child &child)
{
    std::vector<std::string> args = child.argv;
    std::vector<std::string> vars = child.env;
    if (!names(vars, "LOCPATH"))
        vars.emplace_back("LOCPATH=" TEST_LOCPATH);
    const std::vector<char *> argv = pointers(args);
    const std::vector<char *> envp = pointers(vars);
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    // The new session comes before `prepare`, since only a session's leader can take a controlling
    // terminal there. /dev/null comes before it too, so that the streams `prepare` sets up are the
    // ones that stay.
    if (child.own_session)
        setsid();
    if (child.quiet)
        quiet_stdio();
    if (child.prepare)
        child.prepare();
    execvpe(argv[0], argv.data(), envp.data());
    // Not exit(), which would run the tests' exit handlers and write out their buffered output a
    // second time from the child.
    _exit(127);
}

std::optional<int> wait_child(pid_t pid, std::chrono::milliseconds bound, rusage *usage)
{
    if (pid <= 0)
        return std::nullopt;
    rusage own{};
    const auto start = Clock::now();
    for (;;) {
        int status = 0;
        // Without a bound the call blocks until the child ends; with one it returns 0 at once
        // while the child runs, and the loop polls.
        const pid_t got = wait4(pid, &status, bound == no_bound ? 0 : WNOHANG, usage != nullptr ? usage : &own);
        if (got == pid)
            return status;
        // An interrupted wait is tried again; another error, such as no such child, gives nothing
        // just as a timeout does.
        if (got < 0 && errno != EINTR)
            return std::nullopt;
        // Looked at after wait4(), so a bound of zero still checks the child once.
        const std::chrono::milliseconds left = bound == no_bound ? bound : left_of(start, bound);
        if (left.count() == 0)
            return std::nullopt;
        if (got == 0)
            std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(10)));
    }
}

void end_child(pid_t pid, int signal, bool group, std::chrono::milliseconds grace)
{
    if (pid <= 0)
        return;
    // A negative id addresses the whole process group, which works only for a child that leads
    // one, as `own_session` makes it.
    kill(group ? -pid : pid, signal);
    if (!wait_child(pid, grace)) {
        // SIGKILL cannot be caught or ignored, so the wait that follows needs no bound.
        kill(group ? -pid : pid, SIGKILL);
        (void)wait_child(pid, no_bound);
    }
}

std::string ending(std::optional<int> wait_status)
{
    if (!wait_status)
        return "still running";
    if (WIFEXITED(*wait_status))
        return "exit status " + std::to_string(WEXITSTATUS(*wait_status));
    if (WIFSIGNALED(*wait_status))
        return "signal " + std::to_string(WTERMSIG(*wait_status)) + " (" + strsignal(WTERMSIG(*wait_status)) + ")";
    return "wait status " + std::to_string(*wait_status);
}

std::string exited(int code)
{
    // The exit code sits in the second byte of a wait status: 1 becomes 256, which ending() words
    // as "exit status 1".
    return ending(code << 8);
}

std::string killed_by(int signal)
{
    // A bare signal number is the wait status of a process it ended without a core dump.
    return ending(signal);
}

std::optional<int> exit_code(std::optional<int> wait_status)
{
    if (!wait_status || !WIFEXITED(*wait_status))
        return std::nullopt;
    return WEXITSTATUS(*wait_status);
}

std::string run_program(const std::vector<std::string> &argv, const std::vector<std::string> &env, int *status)
{
    const std::chrono::milliseconds bound = std::chrono::minutes(10);
    int fds[2];
    if (status != nullptr)
        *status = -1;
    // Both ends close at the exec, while the copy that dup2() makes on descriptor 1 stays open for
    // the program.
    if (pipe2(fds, O_CLOEXEC) != 0)
        return {};
    Child child{argv, env};
    child.env.emplace_back("PATH=/usr/local/bin:/usr/bin:/bin");
    child.prepare = [&] { dup2(fds[1], 1); };
    const auto start = Clock::now();
    const pid_t pid = start_child(child);
    // The parent's write end has to go, or read() would never see the end of the output.
    close(fds[1]);
    std::string out;
    char buffer[4096];
    for (;;) {
        pollfd entry{fds[0], POLLIN, 0};
        if (pid < 0 || poll(&entry, 1, static_cast<int>(left_of(start, bound).count())) <= 0)
            break;
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        out.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (pid < 0)
        return out;
    // The reading and this wait share one limit: what the output took is gone from it, and a
    // program still running at its end is killed.
    std::optional<int> ended = wait_child(pid, left_of(start, bound));
    if (!ended)
        end_child(pid, SIGKILL);
    else if (status != nullptr)
        *status = exit_code(ended).value_or(-1);
    return out;
}

std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> lines_of(const std::string &text)
{
    // A line feed at the end adds no empty line, but one in the middle is kept: "a\n\nb\n" gives
    // "a", "" and "b".
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool have_program(const char *name)
{
    int status = -1;
    // The search uses the fixed PATH that run_program() adds, not the tests' own. `name` goes into
    // the shell command as it is, so it must be a plain word.
    run_program({"sh", "-c", std::string("command -v ") + name}, {}, &status);
    return status == 0;
}
