// Access to the controlling terminal.

#include "tty.h"

#include <fcntl.h>
#include <poll.h>

#include <curses.h>
#include <term.h>

namespace ausweg {

int controlling_terminal()
{
    // Opened on the first call only; when that open fails, every later call returns the same -1.
    static const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    return fd;
}

bool terminal_gone(int fd)
{
    pollfd entry{fd, POLLIN, 0};
    if (poll(&entry, 1, 0) < 0)
        return false;
    return (entry.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool addresses_cursor(const char *term, int fd)
{
    if (term == nullptr || *term == '\0')
        return false;
    int error = 0;
    if (setupterm(term, fd, &error) != OK)
        return false;
    const char *move = tigetstr("cup");
    // tigetstr gives -1 for a name that is no string capability. hard_copy and generic_type read
    // cur_term, so they must be evaluated before del_curterm frees it.
    const bool addressable =
        move != nullptr && move != reinterpret_cast<const char *>(-1) && !hard_copy && !generic_type;
    del_curterm(cur_term);
    return addressable;
}

} // namespace ausweg
