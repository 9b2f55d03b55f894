// The RPM, for Fedora, RHEL and openSUSE, from a build in their layout.

#include "install_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace std::chrono_literals;
using namespace install_fixtures;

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

// A package's entries in the form of tar tv, as packed_entries reads them.
std::vector<PackedEntry> rpm_entries(const std::string &package)
{
    return packed_entries(shell("rpm -qp --queryformat '[%{FILEMODES:perms} %{FILEUSERNAME}/%{FILEGROUPNAME} "
                                "%{FILESIZES} - - %{FILENAMES}%|FILELINKTOS?{ -> %{FILELINKTOS}}|\\n]' " +
                                package),
                          "");
}

// The only folders the package owns are those of its own name, and the ones rpm gives
// every package with binaries, for the links by build id: the others (the manual
// pages' of a language, the icons' of a size) belong to the system, and removing the
// package must not take them.
TEST_F(RpmPackage, OwnsOnlyTheFoldersOfItsName)
{
    const std::vector<PackedEntry> entries = rpm_entries(rpm);
    ASSERT_FALSE(entries.empty());
    for (const PackedEntry &entry : entries)
        if (entry.mode[0] == 'd' && entry.path.find("ausweg") == std::string::npos) {
            EXPECT_EQ(entry.path.rfind("/usr/lib/.build-id", 0), 0U) << "owns " << entry.path;
        }
}

// Every entry is root's, and has the mode of what it is, though packed under umask
// 077: the program runs, the module and everything else is read only, and rpm's
// symbol files read only to their owner too; the links by build id are links.
TEST_F(RpmPackage, GivesEveryEntryItsModeAndOwner)
{
    struct Case {
        std::string package;
        PackedModes modes;
    };
    const Case cases[] = {
        {rpm, {{"/usr/bin/ausweg"}, {"/usr/lib/.build-id/"}, {}}},
        {debuginfo, {{}, {"/usr/lib/debug/.build-id/"}, {"/usr/lib/debug/usr/"}}},
    };
    for (const Case &test : cases) {
        const std::vector<PackedEntry> entries = rpm_entries(test.package);
        ASSERT_FALSE(entries.empty()) << test.package;
        EXPECT_EQ(wrong_modes(entries, test.modes), std::vector<std::string>{}) << test.package << ":\n"
                                                                                << shell("rpm -qplv " + test.package);
        EXPECT_TRUE(
            std::any_of(entries.begin(), entries.end(), [](const PackedEntry &entry) { return entry.mode[0] == 'l'; }))
            << test.package << " has no links by build id";
    }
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

} // namespace
