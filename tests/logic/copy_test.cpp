// What Ctrl+C copies from a box.

#include "copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace ausweg;

struct CopyCase {
    const char *caption;
    const char *text;
    std::vector<std::string> labels;
    const char *line_end;
    const char *copied;
};

TEST(CopiedBox, IsTheCaptionTextAndLabelsBetweenDashedLines)
{
    const CopyCase cases[] = {
        {"Frage", "Meinst du wirklich das du so leicht davon kommst?", {"Ja", "Nein"}, "\n",
         "---------------------------\nFrage\n---------------------------\n"
         "Meinst du wirklich das du so leicht davon kommst?\n---------------------------\n"
         "Ja   Nein\n---------------------------\n"},
        // GTK's labels carry mnemonic marks; a doubled one is a plain underscore.
        {"Frage", "Alles klar?", {"_Yes", "_No"}, "\n",
         "---------------------------\nFrage\n---------------------------\nAlles klar?\n"
         "---------------------------\nYes   No\n---------------------------\n"},
        {"a__b", "x", {"_O_K", "a__b_"}, "\n",
         "---------------------------\na__b\n---------------------------\nx\n"
         "---------------------------\nOK   a_b_\n---------------------------\n"},
        // Each line break of the text is a line end of the medium.
        {"ERROR", "Es ist ein unbekanter fehler aufgetreten:\nDer Auftrag wurde ausgefürt", {"OK"}, "\r\n",
         "---------------------------\r\nERROR\r\n---------------------------\r\n"
         "Es ist ein unbekanter fehler aufgetreten:\r\nDer Auftrag wurde ausgefürt\r\n"
         "---------------------------\r\nOK\r\n---------------------------\r\n"},
        {"", "", {"はい", "いいえ"}, "\n",
         "---------------------------\n\n---------------------------\n\n"
         "---------------------------\nはい   いいえ\n---------------------------\n"},
    };
    for (const CopyCase &row : cases)
        EXPECT_EQ(copied_box(row.caption, row.text, row.labels, row.line_end), row.copied) << row.caption;
}

} // namespace
