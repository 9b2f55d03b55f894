// What the program is installed with: its manual pages in English and German (docs/),
// its menu entry, the entry's AppStream metadata and the icons (data/).

#include "install_fixture.h"

#include "desktop_driver.h"
#include "pty_session.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

using namespace std::chrono_literals;
using namespace install_fixtures;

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
    desktop_driver::launch_and_play(display, ENTRY_PREFIX "/share/applications/ausweg.desktop",
                                    ENTRY_PREFIX "/share:/usr/local/share:/usr/share");
    if (HasFatalFailure())
        return;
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

// The release date the build gives the metadata and the manual pages is the day of the
// changelog's latest entry, as date(1) reads its line.
TEST(ReleaseDate, IsTheDayOfTheChangelogsLatestEntry)
{
    const std::string day =
        shell("date -u -d \"$(sed -n 's/^ -- .*>  //p' " SOURCE_DIR "/packaging/changelog | head -1)\" +%Y-%m-%d");
    EXPECT_EQ(day, AUSWEG_RELEASE_DATE "\n");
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

} // namespace
