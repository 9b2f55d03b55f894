// The install at a prefix given only to `cmake --install`, below DESTDIR or not: its
// menu entry names the program there, so that GIO finds the entry and starts it, and
// its manual pages name the module there. The packages keep the paths they install at.

#include "desktop_driver.h"
#include "process.h"
#include "pty_session.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

const std::string given = STAGING_DIR "/given";

bool executable(const std::string &path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Runs a shell command; its standard output and error together, and its exit code.
std::string shell(const std::string &command, int *status = nullptr)
{
    return run_program({"sh", "-c", command + " 2>&1"}, {"LANG=C.UTF-8", "PATH=/usr/bin:/bin"}, status);
}

// `text` as one word of a shell command.
std::string quoted(const std::string &text)
{
    std::string word = "'";
    for (char c : text)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

// Installs the tests' own build (configured for RELEASE_PREFIX) at `prefix`, below
// `destdir` unless it is empty, into an empty folder; cmake's output when it fails.
std::string install_at(const std::string &prefix, const std::string &destdir)
{
    std::filesystem::remove_all(destdir.empty() ? prefix : destdir);
    std::vector<std::string> env = {"LANG=C.UTF-8", "PATH=/usr/bin:/bin"};
    if (!destdir.empty())
        env.push_back("DESTDIR=" + destdir);
    int status = -1;
    const std::string output = run_program(
        {"sh", "-c", "exec \"$0\" --install \"$1\" --prefix \"$2\" 2>&1", CMAKE_COMMAND, PROJECT_BINARY_DIR, prefix},
        env, &status);
    return status == 0 ? "" : "cmake --install failed:\n" + output;
}

// What GIO reads in a menu entry: with `lookup`, the entry of the desktop id
// ausweg.desktop found through XDG_DATA_DIRS=`where`, with TryExec checked as a menu
// checks it; otherwise the entry in the file `where`. The first line is "found" or
// "not found", then TryExec's value, then the words of Exec, one a line, as GIO's
// launch splits them.
std::string read_entry(const std::string &where, bool lookup)
{
    static const char *const script = R"(
import sys
import gi
gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib
where, lookup = sys.argv[1], sys.argv[2] == "lookup"
entry = GLib.KeyFile()
if lookup:
    try:
        info = Gio.DesktopAppInfo.new("ausweg.desktop")
    except TypeError:
        info = None
    if info is None:
        print("not found")
        sys.exit(0)
    entry.load_from_file(info.get_filename(), GLib.KeyFileFlags.NONE)
else:
    entry.load_from_file(where, GLib.KeyFileFlags.NONE)
print("found")
print(entry.get_string("Desktop Entry", "TryExec"))
command = entry.get_string("Desktop Entry", "Exec").replace("%%", "%")
for word in GLib.shell_parse_argv(command)[1]:
    print(word)
)";
    char home[] = "/tmp/ausweg-home-XXXXXX";
    if (mkdtemp(home) == nullptr)
        return "no scratch folder";
    // An empty home, so that no entry of the tester's own hides the one looked for.
    std::vector<std::string> env = {"LANG=C.UTF-8", std::string("HOME=") + home,
                                    std::string("XDG_DATA_HOME=") + home + "/share"};
    if (lookup)
        env.push_back("XDG_DATA_DIRS=" + where);
    std::string read = run_program({"/usr/bin/python3", "-c", script, where, lookup ? "lookup" : "file"}, env);
    std::filesystem::remove_all(home);
    return read;
}

// The paths a manual page (gzipped) names, as `man` shows it: each line that starts
// with a slash, without its indent, wide enough for any path to stay on one line.
std::vector<std::string> named_paths(const std::string &page)
{
    std::vector<std::string> paths;
    for (const std::string &line : lines_of(shell("zcat " + quoted(page) + " | MANWIDTH=400 man -l - | col -b"))) {
        const size_t start = line.find_first_not_of(' ');
        if (start != std::string::npos && line[start] == '/')
            paths.push_back(line.substr(start));
    }
    return paths;
}

// `paths` as a failure message shows them.
std::string listed(const std::vector<std::string> &paths)
{
    std::string list;
    for (const std::string &path : paths)
        list += "\n  " + path;
    return list.empty() ? " none" : list;
}

bool among(const std::vector<std::string> &paths, const std::string &path)
{
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

/*** An install at a prefix given to `cmake --install` ***/

struct GivenPrefix {
    const char *name;
    std::string prefix;  // given to `cmake --install --prefix`
    std::string destdir; // DESTDIR, or empty
};

void PrintTo(const GivenPrefix &install, std::ostream *os)
{
    *os << install.name;
}

class InstalledAtGivenPrefix : public ::testing::TestWithParam<GivenPrefix> {};

// The entry names the program, and the pages name the module, at the prefix given, not
// below DESTDIR; a path that needs it is quoted as the entry's Exec quotes.
TEST_P(InstalledAtGivenPrefix, NamesThePathsOfThatPrefix)
{
    const GivenPrefix &install = GetParam();
    ASSERT_EQ(install_at(install.prefix, install.destdir), "");
    const std::string root = install.destdir + install.prefix;
    const std::string program = install.prefix + "/games/ausweg";
    EXPECT_TRUE(executable(root + "/games/ausweg"));

    const std::string module = install.prefix + "/" RELEASE_LIBDIR "/ausweg/ausweg-desktop.so";
    for (const char *page : {"/share/man/man6/ausweg.6.gz", "/share/man/de/man6/ausweg.6.gz"}) {
        const std::vector<std::string> paths = named_paths(root + page);
        EXPECT_TRUE(among(paths, module)) << page << " names" << listed(paths);
        int status = -1;
        EXPECT_EQ(shell("zcat " + quoted(root + page) + " | groff -man -ww -z", &status), "") << page;
        EXPECT_EQ(status, 0) << page;
        // Compressed as at build time: no name, no time stamp, the same bytes every time.
        const std::string head = read_file(root + page).substr(0, 8);
        EXPECT_EQ(head, std::string("\x1f\x8b\x08\0\0\0\0\0", 8)) << page;
    }

    if (!DESKTOP_BUILT)
        GTEST_SKIP() << "no menu entry without the desktop dialogs: needs GTK 3 (scripts/install-deps desktop)";
    const std::string entry = root + "/share/applications/ausweg.desktop";
    int status = -1;
    EXPECT_EQ(shell("desktop-file-validate " + quoted(entry), &status), "");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read_entry(entry, false), "found\n" + program + "\n" + program + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Installs, InstalledAtGivenPrefix,
    ::testing::Values(GivenPrefix{"InAHomeFolder", given + "/home/it's $HOME/.local", ""},
                      GivenPrefix{"BelowDestdir", "/opt/ausweg's games & more", given + "/destdir"}),
    [](const ::testing::TestParamInfo<GivenPrefix> &info) { return std::string(info.param.name); });

// As a menu finds it: GIO looks the entry up by its desktop id through XDG_DATA_DIRS,
// keeps it only where TryExec names a program, and starts it, from its own folder.
TEST(MenuEntry, AtAGivenPrefixIsFoundAndStartsTheProgram)
{
    if (!DESKTOP_BUILT)
        GTEST_SKIP() << "no menu entry without the desktop dialogs: needs GTK 3 (scripts/install-deps desktop)";
    if (!have_program("gio"))
        GTEST_SKIP() << "needs gio (Debian: libglib2.0-bin)";
    const std::string prefix = given + "/menu/a prefix with spaces and 'quotes'";
    ASSERT_EQ(install_at(prefix, ""), "");
    const std::string program = prefix + "/games/ausweg";
    ASSERT_EQ(read_entry(prefix + "/share", true), "found\n" + program + "\n" + program + "\n");
    EXPECT_TRUE(executable(program));

    XDisplay display;
    ASSERT_TRUE(display.running()) << "Xvfb did not start";
    // GTK finds its MIME types and icons in the system's folders.
    desktop_driver::launch_and_play(display, prefix + "/share/applications/ausweg.desktop",
                                    prefix + "/share:/usr/share");
}

/*** The packages ***/

// A package, and the command that writes one of its files (its path inside the
// package put in for {}) to standard output.
struct Package {
    const char *name;
    bool made;
    std::string path;
    std::string extract; // a shell command with {} for the file
    std::string root;    // the package's installed tree, inside it
    std::string program; // where its menu entry names the program
    std::string module;  // where its manual pages name the module
};

void PrintTo(const Package &package, std::ostream *os)
{
    *os << package.name;
}

// The file `file` (below the installed tree) of `package`, as bytes.
std::string packed_file(const Package &package, const std::string &file)
{
    std::string command = package.extract;
    command.replace(command.find("{}"), 2, package.root + file);
    return run_program({"sh", "-c", command}, {"LANG=C.UTF-8", "PATH=/usr/bin:/bin"});
}

class PackagedAt : public ::testing::TestWithParam<Package> {};

// The .deb and the RPM are installed at /usr; the archive, whose tree cpack installs
// at a staging folder of its own, names the prefix its build was configured for, where
// its tree is meant to be unpacked.
TEST_P(PackagedAt, NamesThePathsItIsInstalledAt)
{
    const Package &package = GetParam();
    if (!package.made)
        GTEST_SKIP() << "this build makes no such package";
    ASSERT_EQ(access(package.path.c_str(), R_OK), 0) << "no package at " << package.path;
    char scratch[] = "/tmp/ausweg-page-XXXXXX";
    ASSERT_NE(mkdtemp(scratch), nullptr);
    const std::string page = std::string(scratch) + "/ausweg.6.gz";
    for (const char *file : {"/share/man/man6/ausweg.6.gz", "/share/man/de/man6/ausweg.6.gz"}) {
        std::ofstream(page, std::ios::binary) << packed_file(package, file);
        const std::vector<std::string> paths = named_paths(page);
        EXPECT_TRUE(among(paths, package.module)) << file << " names" << listed(paths);
    }
    std::filesystem::remove_all(scratch);
    const std::string entry = packed_file(package, "/share/applications/ausweg.desktop");
    EXPECT_NE(entry.find("\nTryExec=" + package.program + "\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nExec=" + package.program + "\n"), std::string::npos) << entry;
}

const std::string tarball_top = "ausweg-" AUSWEG_VERSION "-Linux";

INSTANTIATE_TEST_SUITE_P(
    Packages, PackagedAt,
    ::testing::Values(Package{"Debian", DESKTOP_BUILT, PACKAGE_DIR "/ausweg_" AUSWEG_VERSION "_" DEB_ARCH ".deb",
                              "dpkg-deb --fsys-tarfile " PACKAGE_DIR "/ausweg_" AUSWEG_VERSION "_" DEB_ARCH
                              ".deb | tar xOf - .{}",
                              "/usr", "/usr/games/ausweg", "/usr/" USR_LIBDIR "/ausweg/ausweg-desktop.so"},
                      Package{"Archive", DESKTOP_BUILT, PACKAGE_DIR "/" + tarball_top + ".tar.gz",
                              "tar xzOf " PACKAGE_DIR "/" + tarball_top + ".tar.gz {}", tarball_top,
                              "/usr/games/ausweg", "/usr/" USR_LIBDIR "/ausweg/ausweg-desktop.so"},
                      Package{"Rpm", RPM_BUILT, RPM_DIR "/ausweg-" AUSWEG_VERSION "-1.x86_64.rpm",
                              "rpm2cpio " RPM_DIR "/ausweg-" AUSWEG_VERSION
                              "-1.x86_64.rpm | cpio -i --quiet --to-stdout .{}",
                              "/usr", "/usr/bin/ausweg", "/usr/lib64/ausweg/ausweg-desktop.so"}),
    [](const ::testing::TestParamInfo<Package> &info) { return std::string(info.param.name); });

} // namespace
