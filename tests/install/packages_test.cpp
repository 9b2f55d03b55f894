// The Debian package and the tarball as a packager makes them, with the hardening
// flags they are built with.

#include "install_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace std::chrono_literals;
using namespace install_fixtures;

std::string deb_field(const std::string &field)
{
    std::string value = shell("dpkg-deb -f " + deb + " " + field);
    while (!value.empty() && value.back() == '\n')
        value.pop_back();
    return value;
}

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

const std::string dbgsym = packages + "/ausweg-dbgsym_" AUSWEG_VERSION "_" DEB_ARCH ".ddeb";

// Packed under umask 077 (the fixture does), every folder is still open to all, and
// the size is dpkg-gencontrol's, for the program's package and for its debug package,
// which holds a link: each regular file and each link in KiB rounded up (a link's size
// being that of the path it holds), 1 for every other entry (the tree's own folder
// among them), whatever file system it was packed on.
TEST_F(DebianPackage, HasOpenFoldersAndDpkgsInstalledSize)
{
    for (const std::string &package : {deb, dbgsym}) {
        const std::string contents = shell("dpkg-deb -c " + package);
        EXPECT_EQ(closed_folders(contents), std::vector<std::string>{}) << contents;
        long size = 0;
        bool root = false;
        for (const PackedEntry &entry : packed_entries(contents, ".")) {
            root = root || entry.path.empty();
            if (entry.mode[0] == '-')
                size += (entry.size + 1023) / 1024;
            else if (entry.mode[0] == 'l')
                size += (static_cast<long>(entry.target.size()) + 1023) / 1024;
            else
                size += 1;
        }
        EXPECT_EQ(shell("dpkg-deb -f " + package + " Installed-Size"), std::to_string(size + (root ? 0 : 1)) + "\n")
            << package << ":\n"
            << contents;
    }
}

// Every entry is root's, and has the mode of what it is, though packed under umask
// 077: the program runs, the module and everything else is read only, and the debug
// package's documents are a link to the program's.
TEST_F(DebianPackage, GivesEveryEntryItsModeAndOwner)
{
    struct Case {
        std::string package;
        PackedModes modes;
    };
    const Case cases[] = {
        {deb, {{"/usr/games/ausweg"}, {}, {}}},
        {dbgsym, {{}, {"/usr/share/doc/ausweg-dbgsym"}, {}}},
    };
    for (const Case &test : cases) {
        const std::string contents = shell("dpkg-deb -c " + test.package);
        EXPECT_EQ(wrong_modes(packed_entries(contents, "."), test.modes), std::vector<std::string>{})
            << test.package << ":\n"
            << contents;
    }
    for (const PackedEntry &entry : packed_entries(shell("dpkg-deb -c " + dbgsym), "."))
        EXPECT_TRUE(entry.path != "/usr/share/doc/ausweg-dbgsym" || entry.target == "ausweg")
            << entry.path << " -> " << entry.target;
}

// repack.py, run again on the packages it has made (the .tar.gz beside them too),
// leaves them the same bytes: what it reads back of its own output it takes as what it
// wrote.
TEST_F(DebianPackage, IsTheSameOnceRepackedAgain)
{
    char scratch[] = "/tmp/ausweg-repack-XXXXXX";
    ASSERT_NE(mkdtemp(scratch), nullptr);
    const std::string root = scratch;
    for (const std::string &package : {deb, dbgsym, packages + "/ausweg-" AUSWEG_VERSION "-Linux.tar.gz"}) {
        const std::string copy = root + package.substr(package.rfind('/'));
        int status = -1;
        std::string command = "cp ";
        command += package;
        command += " ";
        command += copy;
        command += " && /usr/bin/python3 " SOURCE_DIR "/packaging/repack.py ";
        command += copy;
        command += " && cmp ";
        command += package;
        command += " ";
        command += copy;
        const std::string repacked = shell(command, &status);
        std::string listing = "dpkg-deb -f ";
        listing += copy;
        listing += " Installed-Size; dpkg-deb -c ";
        listing += copy;
        EXPECT_EQ(status, 0) << package << " changed once repacked again: " << repacked << shell(listing);
    }
    (void)shell("rm -rf " + root);
}

// The symbols ship apart, in ausweg-dbgsym, one file for each binary named by its build
// id; the binaries themselves carry no .comment section.
TEST_F(DebianPackage, ShipsItsSymbolsApartByBuildId)
{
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
    const std::string report = run_program({"lintian", "--fail-on", "error,warning", dbgsym}, {}, &status);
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
    EXPECT_EQ(wrong_modes(packed_entries(listing, top), {{"/games/ausweg"}, {}, {}}), std::vector<std::string>{})
        << listing;
}

// Packed by a user other than root (the fixture packs as root), the .tar.gz still
// gives every entry to root: a root who unpacks it would keep that user as the owner.
TEST(TarPackage, IsRootsWhoeverPacksIt)
{
    const std::string tarball = packages + "/ausweg-" AUSWEG_VERSION "-Linux.tar.gz";
    ASSERT_TRUE(exists(tarball)) << "no archive at " << tarball;
    char scratch[] = "/tmp/ausweg-tar-XXXXXX";
    ASSERT_NE(mkdtemp(scratch), nullptr);
    const std::string root = scratch;
    const std::string top = "ausweg-" AUSWEG_VERSION "-Linux";
    const std::string copy = root + "/" + top + ".tar.gz";
    int status = -1;
    const std::string repacked = shell("tar xzf " + tarball + " -C " + root + " && tar czf " + copy + " -C " + root +
                                           " --owner=packer:1000 --group=packer:1000 " + top +
                                           " && /usr/bin/python3 " SOURCE_DIR "/packaging/repack.py " + copy,
                                       &status);
    ASSERT_EQ(status, 0) << repacked;
    const std::string listing = shell("tar tvzf " + copy);
    EXPECT_EQ(wrong_modes(packed_entries(listing, top + "/"), {{"/games/ausweg"}, {}, {}}), std::vector<std::string>{})
        << listing;
    EXPECT_EQ(shell("tar tvzf " + copy + " --numeric-owner | grep -vc ' 0/0 '"), "0\n") << listing;
    (void)shell("rm -rf " + root);
}

} // namespace
