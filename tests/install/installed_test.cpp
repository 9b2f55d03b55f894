// The program installed under a prefix, the configured one, another one and /usr:
// every file in its place, and the program playing in a terminal and on the desktop.

#include "install_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using namespace install_fixtures;

// Runs the same three checks on three installed trees: files in place, a run in a terminal, a run
// on the desktop. Each tree is an Install value that the tests read through GetParam(); no test
// here creates a tree.
struct Install {
    const char *name;
    std::string prefix; // where the installed tree is now
    std::string libdir;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Install.
void PrintTo(const Install &install, std::ostream *os)
{
    *os << install.name;
}

class Installed : public ::testing::TestWithParam<Install> {};

TEST_P(Installed, PutsEveryFileInItsPlace)
{
    const Install &install = GetParam();
    for (const std::string &file : installed_files(install.libdir))
        EXPECT_TRUE(exists(install.prefix + "/" + file)) << file;
    EXPECT_TRUE(executable(install.prefix + "/games/ausweg"));
    // Without the desktop build the && stops at DESKTOP_BUILT, and this check passes unseen.
    EXPECT_FALSE(DESKTOP_BUILT && executable(install.prefix + "/" + install.libdir + "/ausweg/ausweg-desktop.so"))
        << "a module that is loaded, never run, has execute bits";
    EXPECT_FALSE(exists(install.prefix + "/LICENSE")) << "the licence belongs in the copyright file";
}

TEST_P(Installed, PlaysTheShortestRunInATerminal)
{
    play_in_terminal(GetParam().prefix + "/games/ausweg");
}

TEST_P(Installed, FindsItsModuleOnTheDesktop)
{
    // GTEST_SKIP returns from the test, so play_on_desktop is not reached.
    if (!DESKTOP_BUILT)
        GTEST_SKIP() << "the desktop dialogs are not built: needs GTK 3 (scripts/install-deps desktop)";
    play_on_desktop(GetParam().prefix + "/games/ausweg");
}

// RELEASE_PREFIX is joined without a slash, so it must bring its own: /opt/x would give staging +
// "/release/opt/x". The names become test name suffixes, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Prefixes, Installed,
                         ::testing::Values(Install{"ConfiguredPrefix", staging + "/release" RELEASE_PREFIX,
                                                   RELEASE_LIBDIR},
                                           Install{"OtherPrefix", staging + "/prefix", RELEASE_LIBDIR},
                                           Install{"Usr", staging + "/usr/usr", USR_LIBDIR}),
                         [](const ::testing::TestParamInfo<Install> &info) { return std::string(info.param.name); });

} // namespace
