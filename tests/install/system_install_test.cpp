// The Debian package installed into the system, played and removed: under CI only.

#include "install_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

using namespace std::chrono_literals;
using namespace install_fixtures;

// Installs the built Debian package with apt-get, plays the installed program, purges it and then
// looks on the disk for anything left behind. The base fixture's set-up runs first and the check
// for CI and root after it, so the test body is reached only where changing the system is allowed.
class SystemInstall : public DebianPackage {
  protected:
    void SetUp() override
    {
        DebianPackage::SetUp();
        // A skip or fatal failure returns only from the function it happens in, so the base set-up
        // comes back here and this one must stop by itself.
        if (IsSkipped() || HasFatalFailure())
            return;
        const char *ci = std::getenv("CI");
        if (ci == nullptr || std::string(ci) != "true" || geteuid() != 0)
            GTEST_SKIP() << "installs into the system only under CI (CI=true, as root), so that no developer's "
                            "own copy is replaced or removed";
    }

    // apt-get and dpkg, with the PATH they expect of root.
    static std::string apt(const std::string &arguments, int *status)
    {
        return shell("PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive apt-get -y -qq " + arguments,
                     status);
    }
};

TEST_F(SystemInstall, InstallsPlaysAndRemovesCleanly)
{
    int status = -1;
    const std::string installed = apt("install --reinstall " + deb, &status);
    ASSERT_EQ(status, 0) << installed;
    // Taken while the package is installed: after the purge dpkg no longer knows its files, and
    // the last loop needs this list.
    const std::vector<std::string> listed = lines_of(shell("dpkg -L ausweg"));
    ASSERT_FALSE(listed.empty());

    play_in_terminal("/usr/games/ausweg");
    EXPECT_EQ(shell("man -w 6 ausweg"), "/usr/share/man/man6/ausweg.6.gz\n");
    EXPECT_TRUE(exists("/usr/share/applications/ausweg.desktop"));
    EXPECT_TRUE(exists("/usr/share/icons/hicolor/scalable/apps/ausweg.svg"));
    EXPECT_TRUE(exists("/usr/share/icons/hicolor/48x48/apps/ausweg.png"));

    const std::string removed = apt("purge ausweg", &status);
    ASSERT_EQ(status, 0) << removed;
    for (const std::string &path : listed) {
        // A successful stat means the path still exists.
        struct stat info {};
        // Folders such as /usr/share are shared with other packages; ours have our name.
        if (stat(path.c_str(), &info) == 0 && (!S_ISDIR(info.st_mode) || path.find("ausweg") != std::string::npos))
            ADD_FAILURE() << path << " is left after removing the package";
    }
}

} // namespace
