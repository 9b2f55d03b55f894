// How the program under test ended, checked.
#ifndef AUSWEG_TESTS_EXIT_STATUS_H
#define AUSWEG_TESTS_EXIT_STATUS_H

#include "process.h"
#include "pty_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>

// Expects the session's program to end by itself within `timeout`, with status `code`;
// one still running then is ended with SIGTERM.
inline void expect_exit(PtySession &session, int code, std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    const std::optional<int> status = session.wait_exit(timeout);
    EXPECT_EQ(ending(status), exited(code)) << (status ? "" : "the screen:\n" + session.screen().dump());
    if (!status) {
        session.signal(SIGTERM);
        (void)session.wait_exit(std::chrono::seconds(2));
    }
}

#endif
