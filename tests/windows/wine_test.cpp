// The whole Windows program played under Wine, every kind of pass, each message box
// call traced.

#include "windows_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using namespace windows_fixtures;

TEST_F(UnderWine, EveryKindOfPassCallsMessageBoxAExactly)
{
    const std::vector<WineStep> steps = join({{1, {"space"}},
                                              {2, {"y"}},
                                              {3, {"Return"}},
                                              {5, {"Return"}}, // Yes, Yes
                                              {2, {"Return"}},
                                              {3, {"n"}},
                                              {4, {"Return"}}, // Yes, No
                                              {2, {"Tab", "space"}},
                                              {3, {"n"}},
                                              {4, {"Return"}}, // No, No
                                              {2, {"n"}},
                                              {3, {"y"}}}, // No, Yes
                                             run("closing", {{"y"}}));
    expect_calls(play(steps, 1), steps);
}

} // namespace
