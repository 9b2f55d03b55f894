#include "pty_session.h"

#include "process.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const char *what)
{
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

void ignore(int) {}

// In the leader of the terminal's session: starts the job that runs `argv` with `env`,
// outlives the hang-up's SIGHUP, and ends as the job ends. Never returns.
[[noreturn]] void lead_job(const std::vector<std::string> &argv, const std::vector<std::string> &env)
{
    struct sigaction survive {};
    survive.sa_handler = ignore;
    struct sigaction hangup {};
    if (sigaction(SIGHUP, nullptr, &hangup) == 0 && hangup.sa_handler != SIG_IGN)
        sigaction(SIGHUP, &survive, nullptr); // a handler, which the job's exec resets
    Child job{argv, env};
    job.quiet = false;
    // The leader lasts as long as its job: the session ends the job.
    const std::optional<int> status = wait_child(start_child(job), no_bound);
    if (status && WIFSIGNALED(*status)) {
        (void)std::signal(WTERMSIG(*status), SIG_DFL);
        (void)raise(WTERMSIG(*status));
    }
    _exit(exit_code(status).value_or(127));
}

} // namespace

PtySession::PtySession(const SessionOptions &options) : screen_(options.rows, options.cols)
{
    screen_.has_alternate = options.alternate_screen;
    screen_.ambiguous_wide = options.ambiguous_wide;
    screen_.answers_cursor_report = options.answers_cursor_report;
    if (options.terminal) {
        winsize size{static_cast<unsigned short>(options.rows), static_cast<unsigned short>(options.cols), 0, 0};
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
            fail("openpty");
        fcntl(master_, F_SETFD, FD_CLOEXEC);
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
        tcgetattr(slave_, &modes_before);
    }
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0)
        fail("pipe");

    Child child{{options.program}, options.env};
    child.argv.insert(child.argv.end(), options.args.begin(), options.args.end());
    // The sanitizers' settings go on to the program, so that it reports as the tests do.
    for (const char *name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const std::string prefix = std::string(name) + "=";
        if (const char *value = std::getenv(name); value != nullptr && !names(child.env, name))
            child.env.push_back(prefix + value);
    }
    // ausweg draws on its controlling terminal, so its stdin and stdout go nowhere.
    child.own_session = true;
    child.prepare = [&] {
        if (slave_ >= 0)
            ioctl(slave_, TIOCSCTTY, 0);
        // As a shell starts a job in the foreground, whatever the tests were started with.
        for (int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP})
            (void)std::signal(signal, SIG_DFL);
        if (options.ignore_hangup)
            (void)std::signal(SIGHUP, SIG_IGN);
        // A program ended by SIGQUIT leaves no core file behind.
        const rlimit no_core{0, 0};
        (void)setrlimit(RLIMIT_CORE, &no_core);
        if (options.stdio_on_terminal && slave_ >= 0) {
            dup2(slave_, 0);
            dup2(slave_, 1);
        }
        if (options.error_file.empty())
            dup2(pipe_fds[1], 2);
        else
            dup2(open(options.error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        if (slave_ >= 0)
            close(slave_);
        if (master_ >= 0)
            close(master_); // else a job's leader would keep the terminal from hanging up
        if (options.close_stdio) {
            for (int fd = 0; fd <= 2; ++fd)
                close(fd);
        }
        for (int fd : options.closed_descriptors)
            close(fd);
        if (!options.leads_session)
            lead_job(child.argv, child.env);
    };
    pid_ = start_child(child);
    if (pid_ < 0)
        fail("fork");
    close(pipe_fds[1]);
    error_pipe_ = pipe_fds[0];
    // Readable once the program has ended, so that waiting for its end takes no polling.
    exit_fd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
}

PtySession::~PtySession()
{
    if (!status_ && pid_ > 0)
        end_child(pid_, SIGKILL);
    for (int fd : {master_, slave_, error_pipe_, exit_fd_}) {
        if (fd >= 0)
            close(fd);
    }
}

void PtySession::type(const std::string &keys)
{
    // Reads what the program draws while typing, so that neither side blocks the other
    // when a long input fills the terminal's buffers.
    size_t done = 0;
    while (done < keys.size()) {
        pollfd entry{master_, POLLIN | POLLOUT, 0};
        if (poll(&entry, 1, 5000) <= 0)
            fail("typing on the terminal");
        if ((entry.revents & POLLIN) != 0)
            pump(std::chrono::milliseconds(0));
        if ((entry.revents & POLLOUT) != 0) {
            const size_t chunk = std::min<size_t>(keys.size() - done, 256);
            const ssize_t n = write(master_, keys.data() + done, chunk);
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                fail("write to terminal");
            done += n > 0 ? static_cast<size_t>(n) : 0;
        }
    }
}

void PtySession::resize(int rows, int cols)
{
    winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(cols), 0, 0};
    ioctl(master_, TIOCSWINSZ, &size);
    screen_.resize(rows, cols);
}

void PtySession::signal(int number)
{
    kill(pid_, number);
}

void PtySession::hang_up()
{
    for (int *fd : {&master_, &slave_}) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
}

long PtySession::resident_kib() const
{
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

std::string PtySession::descriptor(int fd) const
{
    const std::string link = "/proc/" + std::to_string(pid_) + "/fd/" + std::to_string(fd);
    char target[4096];
    const ssize_t length = readlink(link.c_str(), target, sizeof target);
    return length > 0 ? std::string(target, static_cast<size_t>(length)) : std::string();
}

bool PtySession::pump(std::chrono::milliseconds timeout, bool until_exit)
{
    pollfd entries[2] = {{master_, POLLIN, 0}, {until_exit ? exit_fd_ : -1, POLLIN, 0}};
    if (poll(entries, 2, static_cast<int>(timeout.count())) <= 0 || (entries[0].revents & POLLIN) == 0)
        return false;
    char buffer[65536];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0)
        return false;
    output_.append(buffer, static_cast<size_t>(n));
    screen_.feed(std::string_view(buffer, static_cast<size_t>(n)));
    if (!screen_.replies.empty()) {
        // The terminal's answers, as the keyboard's bytes are, come in on the terminal.
        if (write(master_, screen_.replies.data(), screen_.replies.size()) < 0)
            fail("answering on the terminal");
        screen_.replies.clear();
    }
    return true;
}

bool PtySession::wait_until(const std::function<bool(const Screen &)> &done, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (!done(screen_)) {
        if (Clock::now() >= deadline)
            return false;
        pump(std::chrono::milliseconds(20));
    }
    return true;
}

void PtySession::idle(std::chrono::milliseconds duration)
{
    const auto deadline = Clock::now() + duration;
    while (Clock::now() < deadline)
        pump(std::chrono::milliseconds(10));
}

std::optional<int> PtySession::wait_exit(std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (!status_) {
        rusage usage{};
        if (const std::optional<int> status = wait_child(pid_, std::chrono::milliseconds(0), &usage)) {
            status_ = status;
            cpu_seconds_ = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        pump(std::min(left, std::chrono::milliseconds(100)), true);
    }
    // Whatever the program wrote last is waiting on the terminal already.
    while (pump(std::chrono::milliseconds(0))) {
    }
    return status_;
}

std::string PtySession::error_output()
{
    char buffer[4096];
    for (;;) {
        pollfd entry{error_pipe_, POLLIN, 0};
        if (poll(&entry, 1, status_ ? 100 : 0) <= 0)
            break;
        const ssize_t n = read(error_pipe_, buffer, sizeof buffer);
        if (n <= 0)
            break;
        errors_.append(buffer, static_cast<size_t>(n));
    }
    return errors_;
}

termios PtySession::modes_now()
{
    termios modes{};
    tcgetattr(slave_, &modes);
    return modes;
}

bool same_modes(const termios &a, const termios &b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 && cfgetispeed(&a) == cfgetispeed(&b) &&
           cfgetospeed(&a) == cfgetospeed(&b);
}
