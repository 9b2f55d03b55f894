// Process start-up (platform/startup.cpp) with standard descriptors closed: each is
// /dev/null while a box is shown, and the run plays as ever, or ends at once where no
// box can be shown.

#include "pty_session.h"
#include "terminal_driver.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

using namespace terminal_driver;

TEST(Hostile, ClosedStandardDescriptorsChangeNothing)
{
    SessionOptions options;
    options.close_stdio = true;
    PtySession session(options);
    Boxes boxes(session);
    play(boxes, shortest_run());
    expect_exit(session, 1);
    expect_terminal_restored(session);
}

struct Closed {
    const char *name;
    std::vector<int> descriptors;
};

void PrintTo(const Closed &closed, std::ostream *os)
{
    *os << closed.name;
}

class ClosedDescriptors : public ::testing::TestWithParam<Closed> {};

// Started with standard descriptors closed (as `2>&-` does), the program holds
// /dev/null on each while it shows a box, so that no file it opens later is taken for
// one, and plays the run as ever.
TEST_P(ClosedDescriptors, AreDevNullWhileABoxIsShownAndTheRunPlays)
{
    SessionOptions options;
    options.closed_descriptors = GetParam().descriptors;
    PtySession session(options);
    Boxes boxes(session);
    const std::vector<Step> steps = shortest_run();
    boxes.expect(steps.front().dialog);
    for (int fd : GetParam().descriptors)
        EXPECT_EQ(session.descriptor(fd), "/dev/null") << "descriptor " << fd;
    session.type(steps.front().keys);
    play(boxes, {steps.begin() + 1, steps.end()});
    expect_exit(session, 1);
    expect_terminal_restored(session);
}

const Closed closed_descriptors[] = {
    {"Input", {0}},
    {"Output", {1}},
    {"Error", {2}},
    {"InputAndError", {0, 2}},
};

INSTANTIATE_TEST_SUITE_P(Hostile, ClosedDescriptors, ::testing::ValuesIn(closed_descriptors),
                         [](const ::testing::TestParamInfo<Closed> &info) { return info.param.name; });

TEST(Hostile, ClosedStandardDescriptorsWithoutATerminalEndAtOnce)
{
    SessionOptions options;
    options.terminal = false;
    options.close_stdio = true;
    PtySession session(options);
    expect_exit(session, 0, 2s);
}

} // namespace
