// Long runs: the program's memory must stay flat.
#ifndef AUSWEG_TESTS_SOAK_H
#define AUSWEG_TESTS_SOAK_H

#include "pty_session.h"

#include <gtest/gtest.h>

#include <functional>

// Plays `passes` passes with `pass`, then expects the program's resident memory to
// have grown by less than 1 MiB between the 100th pass and the last.
inline void expect_memory_flat(PtySession &session, int passes, const std::function<void()> &pass)
{
    long at_hundred = -1;
    for (int done = 1; done <= passes; ++done) {
        pass();
        if (::testing::Test::HasFatalFailure())
            return;
        if (done == 100)
            at_hundred = session.resident_kib();
    }
    const long at_end = session.resident_kib();
    ASSERT_GT(at_hundred, 0);
    EXPECT_LT(at_end - at_hundred, 1024) << "resident memory grew from " << at_hundred << " KiB to " << at_end;
}

#endif
