// The program's one line on standard error.

#include "complain.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <initializer_list>

namespace ausweg {
namespace {

// Gathers the line in a buffer on the stack, so that it goes out in one write unless it
// is longer than the buffer.
class Line {
  public:
    void add(std::string_view part)
    {
        while (!part.empty()) {
            if (used_ == sizeof buffer_)
                flush();
            const size_t taken = std::min(part.size(), sizeof buffer_ - used_);
            std::memcpy(buffer_ + used_, part.data(), taken);
            used_ += taken;
            part.remove_prefix(taken);
        }
    }

    // Writes what was gathered, as much of it as standard error takes.
    void flush()
    {
        size_t done = 0;
        while (done < used_) {
            const ssize_t n = write(STDERR_FILENO, buffer_ + done, used_ - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        used_ = 0;
    }

  private:
    char buffer_[1024];
    size_t used_ = 0;
};

} // namespace

void complain(std::string_view what, std::string_view why)
{
    const int saved_errno = errno;
    sigset_t pipe_only;
    sigset_t before;
    sigemptyset(&pipe_only);
    sigaddset(&pipe_only, SIGPIPE);
    (void)sigprocmask(SIG_BLOCK, &pipe_only, &before);
    // A SIGPIPE already waiting is not ours to drop.
    sigset_t waiting;
    const bool was_waiting = sigpending(&waiting) == 0 && sigismember(&waiting, SIGPIPE) == 1;

    Line line;
    for (std::string_view part :
         {std::string_view("ausweg: "), what, std::string_view(": "), why, std::string_view("\n")})
        line.add(part);
    line.flush();

    if (!was_waiting) {
        const timespec no_wait{};
        (void)sigtimedwait(&pipe_only, nullptr, &no_wait);
    }
    (void)sigprocmask(SIG_SETMASK, &before, nullptr);
    errno = saved_errno;
}

} // namespace ausweg
