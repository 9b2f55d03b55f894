// What Ctrl+C copies from a box.

#include "copy.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace ausweg;

struct CopyCase {
    const char *caption;
    const char *text;
    const char *first_label;
    const char *second_label; // none for an OK box
    const char *line_end;
    const char *copied;
};

// What the box of a row copies.
std::string copied(const CopyCase &row)
{
    if (row.second_label == nullptr)
        return copied_box(row.caption, row.text, {row.first_label}, row.line_end);
    return copied_box(row.caption, row.text, {row.first_label, row.second_label}, row.line_end);
}

TEST(CopiedBox, IsTheCaptionTextAndLabelsBetweenDashedLines)
{
    const CopyCase cases[] = {
        {"Frage", "Meinst du wirklich das du so leicht davon kommst?", "Ja", "Nein", "\n",
         "---------------------------\nFrage\n---------------------------\n"
         "Meinst du wirklich das du so leicht davon kommst?\n---------------------------\n"
         "Ja   Nein\n---------------------------\n"},
        // GTK's labels carry mnemonic marks; a doubled one is a plain underscore.
        {"Frage", "Alles klar?", "_Yes", "_No", "\n",
         "---------------------------\nFrage\n---------------------------\nAlles klar?\n"
         "---------------------------\nYes   No\n---------------------------\n"},
        {"a__b", "x", "_O_K", "a__b_", "\n",
         "---------------------------\na__b\n---------------------------\nx\n"
         "---------------------------\nOK   a_b_\n---------------------------\n"},
        // Each line break of the text is a line end of the medium.
        {"ERROR", "Es ist ein unbekanter fehler aufgetreten:\nDer Auftrag wurde ausgefürt", "OK", nullptr, "\r\n",
         "---------------------------\r\nERROR\r\n---------------------------\r\n"
         "Es ist ein unbekanter fehler aufgetreten:\r\nDer Auftrag wurde ausgefürt\r\n"
         "---------------------------\r\nOK\r\n---------------------------\r\n"},
        {"", "", "はい", "いいえ", "\n",
         "---------------------------\n\n---------------------------\n\n"
         "---------------------------\nはい   いいえ\n---------------------------\n"},
    };
    for (const CopyCase &row : cases)
        EXPECT_EQ(copied(row), row.copied) << row.caption;
}

} // namespace
