// The program's one line on standard error (platform/complain.cpp), where standard error
// has no reader.

#include "exit_status.h"
#include "process.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <optional>

namespace {

using namespace std::chrono_literals;

// Where its standard error is a pipe whose reader has gone, the program's line about
// the box it cannot show is no fault: SIGPIPE does not end it, and it ends as ever.
TEST(Hostile, StandardErrorWithoutAReaderEndsAsEver)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);
    Child child({AUSWEG_BINARY}, {"TERM=xterm", "LANG=C.UTF-8"});
    child.own_session = true; // no controlling terminal, and no display: no box can be shown
    child.prepare = [&] { dup2(fds[1], 2); };
    const pid_t pid = start_child(child);
    close(fds[1]);
    ASSERT_GT(pid, 0);
    const std::optional<int> status = wait_child(pid, 5s);
    if (!status)
        end_child(pid);
    EXPECT_EQ(ending(status), exited(0));
}

} // namespace
