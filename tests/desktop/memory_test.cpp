// A long run on the desktop: the program's memory stays flat over hundreds of passes.
// It takes minutes, and never runs beside the browsers (see CMakeLists.txt).

#include "desktop_fixture.h"
#include "soak.h"

#include <gtest/gtest.h>

namespace {

using namespace desktop_fixtures;

TEST_F(Desktop, ThreeHundredPassesKeepMemoryFlat)
{
    if (sanitized)
        GTEST_SKIP() << "memory figures mean nothing under AddressSanitizer; the release run measures them";
    PtySession session(desktop_only());
    play({{"ERROR", {"Return"}}});
    expect_memory_flat(session, 300, [&] { play({{"Frage", {"y"}}, {"Frage", {"y"}}, {"Aussage", {"Return"}}}); });
}

} // namespace
