// The program as its users get it: installed under a prefix, packaged for Debian, with
// its manual page, desktop entry and icons; installed into the system only under CI.

#include "desktop_driver.h"
#include "process.h"
#include "pty_session.h"
#include "terminal_driver.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

using namespace std::chrono_literals;

const std::string staging = STAGING_DIR;
const std::string packages = PACKAGE_DIR;
const std::string deb = packages + "/ausweg_" AUSWEG_VERSION "_" DEB_ARCH ".deb";

bool exists(const std::string &path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

bool executable(const std::string &path)
{
    return access(path.c_str(), X_OK) == 0;
}

// Runs a shell command; its standard output and error together, and its exit code.
std::string shell(const std::string &command, int *status = nullptr)
{
    return run_program({"sh", "-c", command + " 2>&1"}, {"LANG=C.UTF-8"}, status);
}

// Plays the shortest run in a terminal with the program at `program`.
void play_in_terminal(const std::string &program)
{
    SessionOptions options;
    options.program = program;
    PtySession session(options);
    terminal_driver::Boxes boxes(session);
    terminal_driver::play(boxes, terminal_driver::shortest_run());
    if (::testing::Test::HasFatalFailure())
        return;
    expect_exit(session, 1);
    EXPECT_EQ(session.error_output(), "");
}

// Plays the shortest run on a virtual display, with no terminal to fall back on.
void play_on_desktop(const std::string &program)
{
    XDisplay display;
    ASSERT_TRUE(display.running()) << "Xvfb did not start";
    SessionOptions options;
    options.program = program;
    options.terminal = false;
    options.env = {display.env(), "LANG=C.UTF-8"};
    PtySession session(options);
    std::vector<std::string> answered;
    desktop_driver::play(display, desktop_driver::shortest_run(), answered);
    if (::testing::Test::HasFatalFailure())
        return;
    expect_exit(session, 1, 10s);
    EXPECT_EQ(session.error_output(), "");
}

// The users' pages and their pictures, installed below the README as they lie beside
// it in the source, so that its links hold.
const char *const doc_pages[] = {"benchmarks.md", "desktop.md",      "install.md",       "terminal.md", "web.md",
                                 "windows.md",    "desktop-box.png", "terminal-box.png", "web-box.png", "wine-box.png"};

// What an install puts where, below its prefix.
std::vector<std::string> installed_files(const std::string &libdir)
{
    std::vector<std::string> files = {
        "games/ausweg",
        "share/man/man6/ausweg.6.gz",
        "share/man/de/man6/ausweg.6.gz",
        "share/icons/hicolor/scalable/apps/ausweg.svg",
        "share/doc/ausweg/README.md",
        "share/doc/ausweg/copyright",
        "share/doc/ausweg/changelog.gz",
    };
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        files.push_back("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                        "/apps/ausweg.png");
    for (const char *page : doc_pages)
        files.push_back(std::string("share/doc/ausweg/docs/") + page);
    // The desktop dialogs, and with them the menu entry: a menu entry must never start
    // a program that has nowhere to show its boxes.
    if (DESKTOP_BUILT)
        files.insert(files.end(), {libdir + "/ausweg/ausweg-desktop.so", "share/applications/ausweg.desktop",
                                   "share/metainfo/" APPSTREAM_ID ".metainfo.xml"});
    return files;
}

/*** The set-up script ***/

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

/*** Installed under a prefix ***/

struct Install {
    const char *name;
    std::string prefix; // where the installed tree is now
    std::string libdir;
};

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
    if (!DESKTOP_BUILT)
        GTEST_SKIP() << "the desktop dialogs are not built: needs GTK 3 (scripts/install-deps desktop)";
    play_on_desktop(GetParam().prefix + "/games/ausweg");
}

INSTANTIATE_TEST_SUITE_P(Prefixes, Installed,
                         ::testing::Values(Install{"ConfiguredPrefix", staging + "/release" RELEASE_PREFIX,
                                                   RELEASE_LIBDIR},
                                           Install{"OtherPrefix", staging + "/prefix", RELEASE_LIBDIR},
                                           Install{"Usr", staging + "/usr/usr", USR_LIBDIR}),
                         [](const ::testing::TestParamInfo<Install> &info) { return std::string(info.param.name); });

/*** What it is installed with ***/

TEST(ManualPage, RendersWithoutAWarning)
{
    int status = -1;
    EXPECT_EQ(shell("groff -man -ww -z " MANUAL_PAGE, &status), "");
    EXPECT_EQ(status, 0);
    const std::string page = shell("MANWIDTH=80 man -l " MANUAL_PAGE " | col -b", &status);
    EXPECT_EQ(status, 0);
    for (const char *part : {"ausweg - a joke told in message boxes", "KEYS", "ENVIRONMENT", "NO_COLOR", "EXIT STATUS",
                             "FILES", MODULE_FULL_PATH, "SEE ALSO"})
        EXPECT_NE(page.find(part), std::string::npos) << part;
}

// The same sections in the same order, named in the page's language.
TEST(ManualPage, InGermanRendersWithoutAWarningWithTheSameSections)
{
    int status = -1;
    EXPECT_EQ(shell("groff -man -ww -z " GERMAN_MANUAL_PAGE, &status), "");
    EXPECT_EQ(status, 0);
    for (const char *page : {MANUAL_PAGE, GERMAN_MANUAL_PAGE}) {
        EXPECT_EQ(shell(std::string("mandoc -Tlint ") + page, &status), "") << page;
        EXPECT_EQ(status, 0) << page;
    }
    auto sections = [](const std::string &page) {
        std::vector<std::string> found;
        for (const std::string &line : lines_of(read_file(page)))
            if (line.rfind(".SH ", 0) == 0 || line.rfind(".SS ", 0) == 0)
                found.push_back(line.substr(0, 3));
        return found;
    };
    EXPECT_EQ(sections(GERMAN_MANUAL_PAGE), sections(MANUAL_PAGE));
    const std::string page = shell("MANWIDTH=80 man -l " GERMAN_MANUAL_PAGE " | col -b", &status);
    EXPECT_EQ(status, 0);
    for (const char *part : {"ausweg - ein Scherz in Meldungsfenstern", "ÜBERSICHT", "TASTEN", "UMGEBUNG", "NO_COLOR",
                             "EXIT-STATUS", "DATEIEN", "zwölfmal", "schließt", MODULE_FULL_PATH, "SIEHE AUCH"})
        EXPECT_NE(page.find(part), std::string::npos) << part;
}

// Printed as man -Tps and -Tpdf print it (through preconv), every letter has a glyph,
// the Russian example letters too; the terminal keeps them as they are.
TEST(ManualPage, PrintsWithoutAWarning)
{
    for (const char *device : {"ps", "pdf"})
        for (const char *page : {MANUAL_PAGE, GERMAN_MANUAL_PAGE}) {
            int status = -1;
            EXPECT_EQ(shell(std::string("{ groff -k -man -ww -T") + device + " " + page + " >/dev/null; }", &status),
                      "")
                << device << ": " << page;
            EXPECT_EQ(status, 0) << device << ": " << page;
        }
    const std::string page = shell("MANWIDTH=80 man -l " MANUAL_PAGE " | col -b");
    for (const char *letter : {"Russian д,", "н,"})
        EXPECT_NE(page.find(letter), std::string::npos) << letter << " missing from:\n" << page;
}

// man -L de finds the German page of an install, and the English one stays the default.
TEST(ManualPage, IsFoundInGermanAndInEnglish)
{
    const std::string manpath = "MANPATH=" + staging + "/prefix/share/man ";
    EXPECT_EQ(shell(manpath + "man -w 6 ausweg"), staging + "/prefix/share/man/man6/ausweg.6.gz\n");
    EXPECT_EQ(shell(manpath + "man -L de -w 6 ausweg"), staging + "/prefix/share/man/de/man6/ausweg.6.gz\n");
}

TEST(DesktopEntry, ValidatesWithoutAWarning)
{
    int status = -1;
    EXPECT_EQ(shell("desktop-file-validate " DESKTOP_ENTRY, &status), "");
    EXPECT_EQ(status, 0);
    const std::string entry = read_file(DESKTOP_ENTRY);
    for (const char *line : {"Exec=" RELEASE_PREFIX "/games/ausweg", "TryExec=" RELEASE_PREFIX "/games/ausweg",
                             "Icon=ausweg", "Terminal=false", "Categories=Game;Amusement;"})
        EXPECT_NE(entry.find(std::string("\n") + line + "\n"), std::string::npos) << line;
    EXPECT_NE(entry.find("\nComment[de]="), std::string::npos);
    EXPECT_EQ(entry.find('%'), std::string::npos) << "the command line is ignored: no field codes";
}

// The value of a key of the desktop entry's group; empty when it has none.
std::string entry_value(const std::string &entry, const std::string &key)
{
    for (const std::string &line : lines_of(entry))
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    return {};
}

// As a desktop session starts it, with a PATH that does not hold the program's folder:
// gio launches the entry found through XDG_DATA_DIRS, and the boxes play on the display.
TEST(DesktopEntry, StartsTheProgramWhateverThePath)
{
    if (!DESKTOP_BUILT)
        GTEST_SKIP() << "the desktop dialogs are not built: needs GTK 3 (scripts/install-deps desktop)";
    if (!have_program("gio"))
        GTEST_SKIP() << "needs gio (Debian: libglib2.0-bin)";
    const std::string program = ENTRY_PREFIX "/games/ausweg";
    const std::string entry = read_file(ENTRY_PREFIX "/share/applications/ausweg.desktop");
    ASSERT_FALSE(entry.empty());
    EXPECT_EQ(entry_value(entry, "Exec"), program);
    EXPECT_EQ(entry_value(entry, "TryExec"), program);

    XDisplay display;
    ASSERT_TRUE(display.running()) << "Xvfb did not start";
    SessionOptions options;
    options.program = "/usr/bin/gio";
    options.args = {"launch", ENTRY_PREFIX "/share/applications/ausweg.desktop"};
    options.terminal = false;
    options.env = {display.env(), "LANG=C.UTF-8", "PATH=/usr/bin:/bin",
                   "XDG_DATA_DIRS=" ENTRY_PREFIX "/share:/usr/local/share:/usr/share"};
    PtySession session(options);
    std::vector<std::string> answered;
    desktop_driver::play(display, desktop_driver::shortest_run(), answered);
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(session.wait_exit(10s)) << "gio did not end";
    EXPECT_EQ(session.error_output(), "");
    // The program is gio's child, not ours: it has ended when its last box has gone.
    EXPECT_TRUE(display.all_windows().empty());
}

TEST(AppStreamMetadata, ValidatesPedanticallyAndNamesTheMenuEntry)
{
    const std::string metainfo = METAINFO;
    int status = -1;
    const std::string report = shell("appstreamcli validate --pedantic --no-net " + metainfo, &status);
    EXPECT_EQ(status, 0) << report;
    EXPECT_NE(report.find("Validation was successful"), std::string::npos) << report;
    EXPECT_EQ(report.find("I:"), std::string::npos) << report;
    const std::string text = read_file(metainfo);
    for (const char *part :
         {"<id>" APPSTREAM_ID "</id>", "<launchable type=\"desktop-id\">ausweg.desktop</launchable>",
          "<project_license>MIT</project_license>", "<content_rating type=\"oars-1.1\"/>", "<summary xml:lang=\"de\">",
          "<p xml:lang=\"de\">", "<release version=\"" AUSWEG_VERSION "\" date=\"" AUSWEG_RELEASE_DATE "\">"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
}

TEST(Icons, AreMadeFromTheirSourceAsCommitted)
{
    char scratch[] = "/tmp/ausweg-icons-XXXXXX";
    ASSERT_NE(mkdtemp(scratch), nullptr);
    int status = -1;
    const std::string output = shell(std::string(SOURCE_DIR "/scripts/make-icons ") + scratch, &status);
    ASSERT_EQ(status, 0) << output;
    for (const char *name : {"ausweg-16.png", "ausweg-24.png", "ausweg-32.png", "ausweg-48.png", "ausweg-64.png",
                             "ausweg-128.png", "ausweg-256.png", "ausweg.ico"}) {
        const std::string made = read_file(std::string(scratch) + "/" + name);
        ASSERT_FALSE(made.empty()) << name;
        EXPECT_TRUE(made == read_file(std::string(SOURCE_DIR "/data/icons/") + name))
            << name << " is not what scripts/make-icons makes of data/icons/ausweg.svg: run it and commit";
        EXPECT_EQ(made.find("tIME"), std::string::npos) << name << " carries a date";
    }
    (void)shell(std::string("rm -rf ") + scratch);
}

/*** The packages ***/

std::string deb_field(const std::string &field)
{
    std::string value = shell("dpkg-deb -f " + deb + " " + field);
    while (!value.empty() && value.back() == '\n')
        value.pop_back();
    return value;
}

// The folders a listing of a package (tar tv, dpkg-deb -c, rpm -qlv) holds whose mode
// is not drwxr-xr-x.
std::vector<std::string> closed_folders(const std::string &listing)
{
    std::vector<std::string> closed;
    for (const std::string &line : lines_of(listing))
        if (!line.empty() && line[0] == 'd' && line.rfind("drwxr-xr-x ", 0) != 0)
            closed.push_back(line);
    return closed;
}

// The build id of an ELF file, as readelf shows it, or "".
std::string build_id(const std::string &path)
{
    const std::string notes = shell("readelf -n " + path);
    const size_t at = notes.find("Build ID: ");
    return at == std::string::npos ? "" : notes.substr(at + 10, notes.find('\n', at) - at - 10);
}

// Where a debug package puts the symbols of the binary with build id ID.
std::string symbol_file(const std::string &id)
{
    return "/usr/lib/debug/.build-id/" + id.substr(0, 2) + "/" + id.substr(2) + ".debug";
}

// In a fixture's set-up: skips the test where the build makes no package (`why` says
// what it needs), and stops it where the package `path` it makes is missing.
void need_package(bool made, const std::string &path, const char *why)
{
    if (!made)
        GTEST_SKIP() << why;
    ASSERT_TRUE(exists(path)) << "no package at " << path;
}

// The Debian package is made only with the desktop dialogs, which its menu entry needs.
class DebianPackage : public ::testing::Test {
  protected:
    void SetUp() override
    {
        need_package(DESKTOP_BUILT, deb,
                     "no Debian package without the desktop dialogs: needs GTK 3 (scripts/install-deps desktop)");
    }
};

TEST_F(DebianPackage, HasTheControlFieldsOfAGame)
{
    EXPECT_EQ(deb_field("Package"), "ausweg");
    EXPECT_EQ(deb_field("Version"), AUSWEG_VERSION);
    EXPECT_EQ(deb_field("Section"), "games");
    EXPECT_NE(deb_field("Maintainer"), "");
    const std::string depends = deb_field("Depends");
    for (const char *library : {"libc6", "libncursesw6", "libgtk-3-0"})
        EXPECT_NE(depends.find(library), std::string::npos) << library << " missing from: " << depends;
    EXPECT_EQ(deb_field("Recommends"), "ncurses-term");
    const std::vector<std::string> description = lines_of(deb_field("Description"));
    ASSERT_GE(description.size(), 3U) << "no extended description";
    for (size_t i = 1; i < description.size(); ++i)
        EXPECT_LE(description[i].size(), 80U) << description[i];
}

TEST_F(DebianPackage, HoldsTheInstalledTreeUnderUsr)
{
    const std::string contents = shell("dpkg-deb -c " + deb);
    for (const std::string &file : installed_files(USR_LIBDIR))
        EXPECT_NE(contents.find(" ./usr/" + file + "\n"), std::string::npos) << file;
    EXPECT_EQ(contents.find("/usr/local"), std::string::npos);
    EXPECT_EQ(contents.find("LICENSE"), std::string::npos);
}

// The Debian package, and the packages `more` beside it, unpacked into a new folder,
// which the caller removes; empty when none could be made.
std::string unpacked_deb(const std::vector<std::string> &more = {})
{
    char scratch[] = "/tmp/ausweg-deb-XXXXXX";
    if (mkdtemp(scratch) == nullptr)
        return {};
    (void)shell(std::string("dpkg-deb -x ") + deb + " " + scratch);
    for (const std::string &package : more)
        (void)shell("dpkg-deb -x " + package + " " + scratch);
    return scratch;
}

// The binaries in the Debian package.
const char *const packaged_binaries[] = {"/usr/games/ausweg", "/usr/" USR_LIBDIR "/ausweg/ausweg-desktop.so"};

TEST_F(DebianPackage, CarriesStrippedBinariesAndItsCopyright)
{
    const std::string root = unpacked_deb();
    ASSERT_FALSE(root.empty()) << "no folder to unpack the package into";
    for (const char *binary : packaged_binaries) {
        const std::string path = root + binary;
        const std::string sections = shell("readelf -S " + path);
        EXPECT_NE(sections.find(".text"), std::string::npos) << binary << ": " << sections;
        EXPECT_EQ(sections.find(".symtab"), std::string::npos) << binary << " is not stripped";
    }
    const std::string copyright = read_file(root + "/usr/share/doc/ausweg/copyright");
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0U);
    EXPECT_NE(copyright.find("\nCopyright: 2026 the ausweg authors\n"), std::string::npos) << copyright;
    EXPECT_NE(copyright.find("\nLicense: Expat\n Permission is hereby granted"), std::string::npos) << copyright;
    EXPECT_NE(shell("zcat " + root + "/usr/share/doc/ausweg/changelog.gz").find("ausweg (" AUSWEG_VERSION ")"),
              std::string::npos);
    (void)shell("rm -rf " + root);
}

// Packed under umask 077 (the fixture does), every folder is still open to all, and
// the size is dpkg's: each regular file in KiB rounded up, 1 for every other entry
// (the tree's own folder among them), whatever file system it was packed on.
TEST_F(DebianPackage, HasOpenFoldersAndDpkgsInstalledSize)
{
    const std::string contents = shell("dpkg-deb -c " + deb);
    EXPECT_EQ(closed_folders(contents), std::vector<std::string>{}) << contents;
    long size = 0;
    bool root = false;
    for (const std::string &line : lines_of(contents)) {
        std::istringstream fields(line);
        std::string mode, owner, name;
        long bytes = 0;
        fields >> mode >> owner >> bytes;
        root = root || line.substr(line.size() - 2) == "./";
        size += mode[0] == '-' ? (bytes + 1023) / 1024 : 1;
    }
    EXPECT_EQ(deb_field("Installed-Size"), std::to_string(size + (root ? 0 : 1)));
}

// The symbols ship apart, in ausweg-dbgsym, one file for each binary named by its build
// id; the binaries themselves carry no .comment section.
TEST_F(DebianPackage, ShipsItsSymbolsApartByBuildId)
{
    const std::string dbgsym = packages + "/ausweg-dbgsym_" AUSWEG_VERSION "_" DEB_ARCH ".ddeb";
    ASSERT_TRUE(exists(dbgsym)) << "no debug package at " << dbgsym;
    const std::string root = unpacked_deb({dbgsym});
    ASSERT_FALSE(root.empty()) << "no folder to unpack the packages into";
    std::vector<std::string> ids;
    for (const char *binary : packaged_binaries) {
        const std::string path = root + binary;
        EXPECT_EQ(shell("readelf -S " + path).find(".comment"), std::string::npos) << binary << " has a .comment";
        const std::string id = build_id(path);
        ASSERT_GT(id.size(), 2U) << binary << " has no build id";
        ids.push_back(id);
        const std::string symbols = root + symbol_file(id);
        ASSERT_TRUE(exists(symbols)) << "no symbols of " << binary << " at " << symbols;
        EXPECT_EQ(build_id(symbols), id);
        EXPECT_NE(shell("readelf -S " + symbols).find(".debug_info"), std::string::npos) << symbols;
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(shell("dpkg-deb -f " + dbgsym + " Build-Ids"), ids[0] + " " + ids[1] + "\n");
    EXPECT_EQ(shell("dpkg-deb -f " + dbgsym + " Depends"), "ausweg (= " AUSWEG_VERSION ")\n");
    (void)shell("rm -rf " + root);
}

TEST_F(DebianPackage, PassesLintian)
{
    int status = -1;
    // Lintian only advises against running as root; it says so on stderr.
    const std::string report = run_program({"lintian", "--fail-on", "error,warning", deb}, {}, &status);
    EXPECT_EQ(status, 0) << report;
    EXPECT_EQ(report.find("E: "), std::string::npos) << report;
    EXPECT_EQ(report.find("W: "), std::string::npos) << report;
    EXPECT_EQ(report.find("binary-has-unneeded-section"), std::string::npos) << report;
}

TEST_F(DebianPackage, ItsDebugPackagePassesLintian)
{
    int status = -1;
    const std::string report = run_program(
        {"lintian", "--fail-on", "error,warning", packages + "/ausweg-dbgsym_" AUSWEG_VERSION "_" DEB_ARCH ".ddeb"}, {},
        &status);
    EXPECT_EQ(status, 0) << report;
    EXPECT_EQ(report.find("E: "), std::string::npos) << report;
    EXPECT_EQ(report.find("W: "), std::string::npos) << report;
}

// The packaged binaries are built as Debian builds them and use the system's C++
// runtime, not a copy of their own.
TEST_F(DebianPackage, CarriesHardenedBinariesOnTheSystemsCppRuntime)
{
    EXPECT_NE(deb_field("Depends").find("libstdc++6"), std::string::npos) << deb_field("Depends");
    const std::string root = unpacked_deb();
    ASSERT_FALSE(root.empty()) << "no folder to unpack the package into";
    for (const char *binary : packaged_binaries) {
        const std::string path = root + binary;
        const std::string dynamic = shell("readelf -d " + path);
        EXPECT_NE(dynamic.find("[libstdc++.so.6]"), std::string::npos) << binary << ":\n" << dynamic;
        EXPECT_NE(dynamic.find("BIND_NOW"), std::string::npos) << binary << ":\n" << dynamic;
        EXPECT_NE(shell("readelf -lW " + path).find("GNU_RELRO"), std::string::npos) << binary;
        EXPECT_NE(shell("readelf --dyn-syms -W " + path).find(" __stack_chk_fail"), std::string::npos)
            << binary << " has no stack protector";
        // A statically linked runtime would carry its own copy of the C++ exception machinery.
        EXPECT_EQ(shell("readelf --dyn-syms -W " + path + " | grep -v ' UND ' | grep -c ' __cxa_throw'"), "0\n")
            << binary << " carries its own C++ runtime";
    }
    EXPECT_NE(shell("readelf -h " + root + "/usr/games/ausweg").find("DYN (Position-Independent Executable"),
              std::string::npos);
    if (have_program("hardening-check")) {
        // Control-flow protection reads "no" for anything linked against Debian 12's
        // start-up files; the module's only copies are the C++ strings' own memcpy calls,
        // into buffers whose size no compiler sees.
        int status = -1;
        const std::string report = shell("hardening-check --nocfprotection " + root + "/usr/games/ausweg " + root +
                                             "/usr/" USR_LIBDIR "/ausweg/ausweg-desktop.so",
                                         &status);
        std::string module;
        for (const std::string &line : lines_of(report)) {
            if (line.find("ausweg-desktop.so:") != std::string::npos)
                module = line;
            const bool allowed =
                line.find("Control flow integrity: no") != std::string::npos ||
                line.find("Position Independent Executable: no, regular shared library") != std::string::npos ||
                (!module.empty() && line.find("Fortify Source functions: no") != std::string::npos);
            EXPECT_TRUE(line.find(": no") == std::string::npos || allowed) << line << "\n" << report;
        }
    }
    (void)shell("rm -rf " + root);
}

// The configured flags, as a distribution's CXXFLAGS and the option ask, on the
// compile line of main.cpp in a fresh configuration.
std::string compile_line(const std::string &cxxflags, const std::string &option)
{
    const std::string build = std::string(ARTEFACT_DIR) + "/flags-build";
    (void)shell("rm -rf " + build);
    (void)shell("env CXXFLAGS='" + cxxflags + "' '" CMAKE_COMMAND "' -S '" SOURCE_DIR "' -B " + build +
                " -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DAUSWEG_DESKTOP=OFF "
                "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON " +
                option);
    for (const std::string &line : lines_of(read_file(build + "/compile_commands.json")))
        if (line.find("\"command\"") != std::string::npos && line.find("main.cpp") != std::string::npos)
            return line + " ";
    return "";
}

struct FlagsCase {
    const char *name;
    const char *cxxflags;
    const char *option;
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

// Our hardening flags are added only where the given flags do not set them, so that a
// distribution's choice (here a higher fortify level, or no control-flow protection)
// stands; the option leaves ours out.
TEST(HardeningFlags, GiveWayToTheDistributionsAndToTheOption)
{
    const std::vector<FlagsCase> cases = {
        {"none given",
         "",
         "",
         {"-fstack-protector-strong ", "-Wformat ", "-Werror=format-security ", "-D_FORTIFY_SOURCE=2 ",
          "-fstack-clash-protection ", "-fcf-protection ", "-fPIE "},
         {}},
        {"a distribution's",
         "-D_FORTIFY_SOURCE=3 -fstack-protector-all -fcf-protection=none",
         "",
         {"-D_FORTIFY_SOURCE=3 ", "-fstack-protector-all ", "-fcf-protection=none ", "-Werror=format-security "},
         {"-D_FORTIFY_SOURCE=2 ", "-fstack-protector-strong ", "-fcf-protection "}},
        {"turned off",
         "",
         "-DAUSWEG_HARDENING=OFF",
         {},
         {"-fstack-protector-strong ", "-D_FORTIFY_SOURCE", "-fstack-clash-protection ", "-fcf-protection "}},
    };
    for (const FlagsCase &test : cases) {
        const std::string line = compile_line(test.cxxflags, test.option);
        ASSERT_FALSE(line.empty()) << test.name << ": no compile line for main.cpp";
        for (const std::string &flag : test.present)
            EXPECT_NE(line.find(flag), std::string::npos) << test.name << ": no " << flag << " in " << line;
        for (const std::string &flag : test.absent)
            EXPECT_EQ(line.find(flag), std::string::npos) << test.name << ": " << flag << " in " << line;
    }
}

TEST(TarPackage, HoldsTheSameTreeAndTheLicence)
{
    const std::string tarball = packages + "/ausweg-" AUSWEG_VERSION "-Linux.tar.gz";
    ASSERT_TRUE(exists(tarball)) << "no archive at " << tarball;
    const std::string contents = shell("tar tzf " + tarball);
    const std::string top = "ausweg-" AUSWEG_VERSION "-Linux/";
    EXPECT_NE(contents.find(top + "LICENSE\n"), std::string::npos) << contents;
    for (const std::string &file : installed_files(USR_LIBDIR))
        EXPECT_NE(contents.find(top + file + "\n"), std::string::npos) << file;
    const std::string listing = shell("tar tvzf " + tarball);
    EXPECT_EQ(closed_folders(listing), std::vector<std::string>{}) << listing;
}

/*** The RPM, for Fedora, RHEL and openSUSE ***/

const std::string rpm = RPM_DIR "/ausweg-" AUSWEG_VERSION "-1.x86_64.rpm";
const std::string debuginfo = RPM_DIR "/ausweg-debuginfo-" AUSWEG_VERSION "-1.x86_64.rpm";

// The RPM is made where rpmbuild is, and only with the desktop dialogs.
class RpmPackage : public ::testing::Test {
  protected:
    void SetUp() override
    {
        need_package(RPM_BUILT, rpm, "no RPM: needs rpmbuild and GTK 3 (scripts/install-deps packaging desktop)");
    }
};

TEST_F(RpmPackage, PutsEveryFileWhereFedoraAndOpenSuseLookForIt)
{
    const std::vector<std::string> listed = lines_of(shell("rpm -qlp " + rpm));
    auto holds = [&](const std::string &path) { return std::find(listed.begin(), listed.end(), path) != listed.end(); };
    std::vector<std::string> files = {"/usr/bin/ausweg", "/usr/lib64/ausweg/ausweg-desktop.so"};
    for (const std::string &file : installed_files("lib64"))
        if (file.rfind("games/", 0) != 0)
            files.push_back("/usr/" + file);
    for (const std::string &file : files)
        EXPECT_TRUE(holds(file)) << file;
    for (const std::string &path : listed) {
        EXPECT_EQ(path.rfind("/usr/", 0), 0U) << path << " is outside /usr";
        EXPECT_EQ(path.find("/games"), std::string::npos) << path;
    }
    // Folders other packages own too are not the package's own.
    for (const char *shared : {"/usr/share/icons", "/usr/share/icons/hicolor/48x48/apps", "/usr/share/man/man6",
                               "/usr/share/man/de/man6", "/usr/share/applications", "/usr/share/metainfo"})
        EXPECT_FALSE(holds(shared)) << shared;
}

TEST_F(RpmPackage, HasItsFieldsAndFindsItsDependencies)
{
    EXPECT_EQ(shell("rpm -qp --queryformat '%{NAME} %{VERSION} %{LICENSE}\\n' " + rpm),
              "ausweg " AUSWEG_VERSION " MIT\n");
    EXPECT_NE(shell("rpm -qp --queryformat '%{PACKAGER}' " + rpm).find('@'), std::string::npos);
    EXPECT_EQ(shell("rpm -qp --recommends " + rpm), "(ncurses-term or terminfo)\n");
    EXPECT_GE(lines_of(shell("rpm -qp --queryformat '%{DESCRIPTION}' " + rpm)).size(), 3U);
    EXPECT_NE(shell("rpm -qp --changelog " + rpm).find("- " AUSWEG_VERSION "-1\n"), std::string::npos);
    const std::string requires_ = shell("rpm -qRp " + rpm);
    for (const char *library : {"libc.so.6", "libncursesw.so.6", "libgtk-3.so.0"})
        EXPECT_NE(requires_.find(library), std::string::npos) << library << " missing from:\n" << requires_;
    EXPECT_EQ(shell("rpm -qp --provides " + rpm).find("ausweg-desktop.so"), std::string::npos)
        << "the module is the program's own, not a library for others";
}

// Installed at /usr only, with its licence and documents marked as such, and every
// folder open to all though it was packed under umask 077.
TEST_F(RpmPackage, IsNotRelocatableAndMarksItsLicenceAndDocuments)
{
    EXPECT_EQ(shell("rpm -qp --queryformat '%{PREFIXES}\\n' " + rpm), "(none)\n");
    EXPECT_EQ(shell("rpm -qpL " + rpm), "/usr/share/doc/ausweg/copyright\n");
    const std::string documents = shell("rpm -qpd " + rpm);
    EXPECT_NE(documents.find("/usr/share/doc/ausweg/README.md\n"), std::string::npos) << documents;
    for (const char *page : doc_pages)
        EXPECT_NE(documents.find(std::string("/usr/share/doc/ausweg/docs/") + page + "\n"), std::string::npos)
            << page << " is not marked as a document:\n"
            << documents;
    const std::string listing = shell("rpm -qplv " + rpm + " " + debuginfo);
    EXPECT_EQ(closed_folders(listing), std::vector<std::string>{}) << listing;
}

// The symbols ship apart in ausweg-debuginfo, found by each binary's build id, with the
// sources they name below /usr/src/debug; the binaries are stripped, with no .comment.
TEST_F(RpmPackage, ShipsItsSymbolsAndSourcesApart)
{
    ASSERT_TRUE(exists(debuginfo)) << "no debug package at " << debuginfo;
    char scratch[] = "/tmp/ausweg-rpm-XXXXXX";
    ASSERT_NE(mkdtemp(scratch), nullptr);
    const std::string root = scratch;
    int status = -1;
    const std::string unpacked = shell(
        "cd " + root + " && for p in " + rpm + " " + debuginfo + "; do rpm2cpio $p | cpio -idm --quiet; done", &status);
    ASSERT_EQ(status, 0) << unpacked;
    for (const char *binary : {"/usr/bin/ausweg", "/usr/lib64/ausweg/ausweg-desktop.so"}) {
        const std::string path = root + binary;
        const std::string sections = shell("readelf -S " + path);
        EXPECT_EQ(sections.find(".symtab"), std::string::npos) << binary << " is not stripped";
        EXPECT_EQ(sections.find(".comment"), std::string::npos) << binary << " has a .comment";
        const std::string id = build_id(path);
        ASSERT_GT(id.size(), 2U) << binary << " has no build id";
        const std::string symbols = root + symbol_file(id);
        ASSERT_TRUE(exists(symbols)) << "no symbols of " << binary << " at " << symbols;
        EXPECT_NE(shell("readelf -S " + symbols).find(".debug_info"), std::string::npos) << symbols;
    }
    EXPECT_TRUE(exists(root + "/usr/src/debug/ausweg-" AUSWEG_VERSION "/src_0/main.cpp"));
    (void)shell("rm -rf " + root);
}

TEST_F(RpmPackage, PassesRpmlintButForItsSignature)
{
    int status = -1;
    const std::string report =
        shell("rpmlint -c " SOURCE_DIR "/packaging/rpmlint.toml -r " SOURCE_DIR "/packaging/ausweg.rpmlintrc " + rpm +
                  " " + debuginfo,
              &status);
    EXPECT_EQ(status, 0) << report;
    EXPECT_NE(report.find(" 0 errors, 0 warnings,"), std::string::npos) << report;
    EXPECT_EQ(report.find(": E: "), std::string::npos) << report;
}

// Unpacked as rpm2cpio and cpio do, the program finds its module from its own folder.
TEST_F(RpmPackage, UnpackedFindsItsModuleOnTheDesktop)
{
    char scratch[] = "/tmp/ausweg-rpm-XXXXXX";
    ASSERT_NE(mkdtemp(scratch), nullptr);
    const std::string root = scratch;
    int status = -1;
    const std::string unpacked = shell("cd " + root + " && rpm2cpio " + rpm + " | cpio -idm --quiet", &status);
    ASSERT_EQ(status, 0) << unpacked;
    EXPECT_EQ(entry_value(read_file(root + "/usr/share/applications/ausweg.desktop"), "Exec"), "/usr/bin/ausweg");
    play_on_desktop(root + "/usr/bin/ausweg");
    (void)shell("rm -rf " + root);
}

/*** Installed into the system, under CI only ***/

class SystemInstall : public DebianPackage {
  protected:
    void SetUp() override
    {
        DebianPackage::SetUp();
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
        struct stat info {};
        // Folders such as /usr/share are shared with other packages; ours have our name.
        if (stat(path.c_str(), &info) == 0 && (!S_ISDIR(info.st_mode) || path.find("ausweg") != std::string::npos))
            ADD_FAILURE() << path << " is left after removing the package";
    }
}

} // namespace
