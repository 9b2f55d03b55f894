// The .zip a Windows user downloads: the program and the texts for Notepad beside it.

#include "windows_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace std::chrono_literals;
using namespace windows_fixtures;

const std::string zip = std::string(WINDOWS_DIR) + "/packages/ausweg-" AUSWEG_VERSION "-win64.zip";
// Ends in a slash because file names are appended to it directly: zip_top + "README.txt" is the
// entry's full path in the archive.
const std::string zip_top = "ausweg-" AUSWEG_VERSION "-win64/";

// What a Windows user opens in the .zip, beside the program: text files for Notepad.
const char *const zip_texts[] = {"LIESMICH.txt", "README.txt", "LICENSE.txt"};

TEST_F(WindowsExe, PacksAZipWithTheReadmeAndLicence)
{
    // One entry per line, so an entry for the folder itself would count as an extra one and fail
    // the comparison.
    const std::vector<std::string> listing = lines_of(run_program({CMAKE_COMMAND, "-E", "tar", "tf", zip}, {}));
    std::vector<std::string> expected = {zip_top + "ausweg.exe"};
    for (const char *text : zip_texts)
        expected.push_back(zip_top + text);
    // Both lists are sorted, so the order of packing does not matter, while a missing, additional
    // or doubled entry still shows.
    std::vector<std::string> sorted = listing;
    std::sort(sorted.begin(), sorted.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected)
        << "the program in the archive's one folder, and only what a Windows user opens beside it";
}

TEST_F(WindowsExe, ZipsTextsForNotepadThatSayWhatItIsAndHowToRunIt)
{
    // A writable array, since mkdtemp replaces the six X in place and the commands below use the
    // resulting name.
    char scratch[] = "/tmp/ausweg-zip-XXXXXX";
    ASSERT_NE(mkdtemp(scratch), nullptr);
    (void)run_program({"sh", "-c", std::string("cd ") + scratch + " && " CMAKE_COMMAND " -E tar xf " + zip}, {});
    for (const char *name : zip_texts) {
        const std::string text = read_file(std::string(scratch) + "/" + zip_top + name);
        // Ends the test before text.back(), which is undefined on an empty string.
        ASSERT_FALSE(text.empty()) << name;
        // With position 0, rfind tries only the start of the text, so a mark further in does not
        // count.
        EXPECT_EQ(text.rfind("\xEF\xBB\xBF", 0), 0U) << name << " has no byte order mark: Notepad misreads umlauts";
        EXPECT_EQ(text.back(), '\n') << name;
        // The check of `at` comes first, as a line feed at byte 0 has no byte before it.
        for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
            ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << name << ": a line end without CR at byte " << at;
        // Line ends converted twice, "\r\r\n", pass the loop above, because a CR still precedes
        // each line feed.
        EXPECT_EQ(text.find("\r\r"), std::string::npos) << name;
    }
    const std::string german = read_file(std::string(scratch) + "/" + zip_top + "LIESMICH.txt");
    for (const char *part : {"harmlos", "Abschiedsfenster", "SmartScreen", "Trotzdem ausführen", "LICENSE.txt"})
        EXPECT_NE(german.find(part), std::string::npos) << part;
    const std::string english = read_file(std::string(scratch) + "/" + zip_top + "README.txt");
    for (const char *part : {"harmless", "farewell", "SmartScreen", "Run anyway", "LICENSE.txt", AUSWEG_VERSION})
        EXPECT_NE(english.find(part), std::string::npos) << part;
    EXPECT_NE(read_file(std::string(scratch) + "/" + zip_top + "LICENSE.txt").find("MIT License\r\n"),
              std::string::npos);
    (void)run_program({"rm", "-rf", scratch}, {});
}

} // namespace
