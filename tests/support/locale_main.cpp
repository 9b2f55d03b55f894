// The main of the tests that read locales in their own process: LOCPATH names the
// locales built for the tests, so that no test takes a locale from the machine.

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv)
{
    if (setenv("LOCPATH", TEST_LOCPATH, 1) != 0)
        return 1;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
