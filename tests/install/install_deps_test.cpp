// The set-up script, scripts/install-deps: what it says without apt, what it installs
// with it, and the groups it knows.

#include "install_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace std::chrono_literals;
using namespace install_fixtures;

// Runs scripts/install-deps with only `tools` on PATH, as on a system without apt-get.
std::string install_deps_without_apt(const std::vector<std::string> &tools, const std::string &groups, int *status)
{
    char scratch[] = "/tmp/ausweg-path-XXXXXX";
    if (mkdtemp(scratch) == nullptr)
        return {};
    std::string links = "true";
    for (const std::string &tool : tools)
        links.append(" && ln -s \"$(command -v ").append(tool).append(")\" ").append(scratch).append("/").append(tool);
    (void)shell(links);
    std::string command = std::string("PATH=") + scratch;
    command.append(" " SOURCE_DIR "/scripts/install-deps ").append(groups).append(" 2>&1");
    std::string output = run_program({"/bin/sh", "-c", command}, {}, status);
    (void)shell(std::string("rm -rf ") + scratch);
    return output;
}

TEST(SetUpScript, WithoutAptSaysWhatIsThereOrWhatIsMissing)
{
    const std::vector<std::string> shell_tools = {"bash", "env", "grep", "awk", "locale"};
    std::vector<std::string> build_tools = shell_tools;
    build_tools.insert(build_tools.end(), {"g++", "cmake", "make", "ninja", "pkg-config"});

    int status = -1;
    std::string output = install_deps_without_apt(build_tools, "build", &status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output, "install-deps: everything needed is there\n");

    // The test group: GoogleTest is found through pkg-config, Xvfb and the rest are not.
    output = install_deps_without_apt(build_tools, "build test", &status);
    EXPECT_EQ(status, 1) << output;
    for (const char *line : {"xvfb", "a virtual display for the desktop tests", "strace", "valgrind"})
        EXPECT_NE(output.find(line), std::string::npos) << line << " not named in:\n" << output;
    for (const char *found : {"libgtest-dev", "libncurses-dev", "cmake "})
        EXPECT_EQ(output.find(found), std::string::npos) << found << " is there but named in:\n" << output;
}

TEST(SetUpScript, InstallsWithAptOnlyWhatIsMissing)
{
    // dpkg-query knows cmake only as not installed (and fails, as it does then);
    // apt-get and sudo stand in for the real ones and write down what they were asked.
    char scratch[] = "/tmp/ausweg-apt-XXXXXX";
    ASSERT_NE(mkdtemp(scratch), nullptr);
    const std::string dir = scratch;
    const std::string stubs =
        "cd " + dir +
        " && printf '#!/bin/sh\nfor p; do case $p in -*) ;; cmake) echo \"cmake unknown ok not-installed\" ;; *) echo "
        "\"$p install ok installed\" ;; esac; done\nexit 1\n' > dpkg-query"
        " && printf '#!/bin/sh\necho \"$*\" >> " +
        dir + "/apt.log\n' > apt-get && printf '#!/bin/sh\nexec \"$@\"\n' > sudo && chmod +x dpkg-query apt-get sudo";
    int status = -1;
    ASSERT_EQ(shell(stubs, &status), "");
    std::string command = "PATH=" + dir;
    command.append(":/usr/bin:/bin " SOURCE_DIR "/scripts/install-deps build 2>&1");
    const std::string output = run_program({"/bin/sh", "-c", command}, {}, &status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output, "install-deps: installing cmake\n");
    const std::vector<std::string> asked = lines_of(read_file(dir + "/apt.log"));
    ASSERT_EQ(asked.size(), 2U) << read_file(dir + "/apt.log");
    EXPECT_EQ(asked[0], "update -qq");
    EXPECT_NE(asked[1].find("install -y"), std::string::npos) << asked[1];
    EXPECT_EQ(asked[1].substr(asked[1].size() - 6), " cmake") << asked[1];
    (void)shell("rm -rf " + dir);
}

TEST(SetUpScript, RefusesAnUnknownGroup)
{
    int status = -1;
    const std::string output = shell(SOURCE_DIR "/scripts/install-deps build gamess", &status);
    EXPECT_EQ(status, 2);
    EXPECT_NE(output.find("usage: scripts/install-deps"), std::string::npos) << output;
}

} // namespace
