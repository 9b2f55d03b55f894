// Access to the controlling terminal and its terminal description.

#include "tty.h"

#include "complain.h"
#include "environment.h"
#include "terminal_types.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>

#include <curses.h>
#include <term.h>

namespace ausweg {

int controlling_terminal()
{
    static const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    return fd;
}

bool terminal_lost(int fd)
{
    pollfd entry{fd, POLLIN, 0};
    if (poll(&entry, 1, 0) < 0)
        return false;
    return (entry.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

namespace {

// Says once on stderr that the terminal is lost.
void say_terminal_lost()
{
    static bool said = false;
    if (said)
        return;
    said = true;
    complain("cannot show a message box", "lost the terminal");
}

// Ends the process by SIGHUP where SIGHUP has its default action.
void end_by_hang_up()
{
    struct sigaction current {};
    if (sigaction(SIGHUP, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        (void)std::raise(SIGHUP);
}

} // namespace

void lose_terminal(int fd)
{
    if (terminal_lost(fd))
        end_by_hang_up();
    say_terminal_lost();
}

const char *capability(const char *name)
{
    const char *value = tigetstr(name);
    return value == nullptr || value == reinterpret_cast<const char *>(-1) ? nullptr : value;
}

const char *cursor_description(const char *term, int fd)
{
    if (!is_set(term))
        return nullptr;
    int error = 0;
    int found = setupterm(term, fd, &error);
    // A hard-copy terminal is described, though setupterm takes it for none.
    const bool described = found == OK || error == 1;
    const char *description = description_for(term, described);
    if (description != nullptr && !described)
        found = setupterm(description, fd, &error);
    if (found != OK)
        return nullptr;
    const bool addressable = capability("cup") != nullptr && !hard_copy && !generic_type;
    del_curterm(cur_term);
    return addressable ? description : nullptr;
}

} // namespace ausweg
