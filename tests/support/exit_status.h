// How the program under test ended, checked.
#ifndef AUSWEG_TESTS_EXIT_STATUS_H
#define AUSWEG_TESTS_EXIT_STATUS_H

#include "process.h"
#include "pty_session.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <optional>

// Expects the session's program to end by itself within `timeout`, with status `code`.
inline void expect_exit(PtySession &session, int code, std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    const std::optional<int> status = session.wait_exit(timeout);
    ASSERT_TRUE(status) << "the program did not end; the screen:\n" << session.screen().dump();
    EXPECT_EQ(ending(status), exited(code));
}

#endif
