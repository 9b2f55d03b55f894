// Texts: code page 1252 to UTF-8, and UTF-8 to the terminal's character set.

#include "dialogs.h"
#include "text.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

using namespace ausweg;

/*** Texts ***/

TEST(DisplayText, ConvertsEveryTextAndCaptionOfTheProgramExactly)
{
    for (const dialogs::Dialog &dialog : dialogs::all()) {
        EXPECT_EQ(safe_utf8_from_cp1252(dialog.text), dialog.text_utf8) << "dialog " << dialog.number;
        EXPECT_EQ(safe_utf8_from_cp1252(dialog.caption), dialog.caption_utf8) << "dialog " << dialog.number;
    }
}

TEST(DisplayText, KeepsLineBreaksAndDisarmsControlCharacters)
{
    const struct {
        std::string in;
        std::string out;
    } rows[] = {
        {"", ""},
        {"a\nb", "a\nb"},
        {"a\r\nb", "a\nb"},
        {"a\rb", "a\nb"},
        {"a\tb", "a b"},
        {"\x1b[2J", "\xEF\xBF\xBD[2J"},
        {std::string("a\0b", 3), "a\xEF\xBF\xBD"
                                 "b"},
        {"\x7F", "\xEF\xBF\xBD"},
        {"\x9B"
         "31m",
         "\xE2\x80\xBA"
         "31m"}, // 0x9B is a quotation mark in 1252
        {"\x81\x8D\x8F\x90\x9D", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\x80 \x85 \x99 \x9F", "\xE2\x82\xAC \xE2\x80\xA6 \xE2\x84\xA2 \xC5\xB8"},
        {"\xA0\xFF", "\xC2\xA0\xC3\xBF"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(safe_utf8_from_cp1252(row.in), row.out) << row.in;
}

TEST(ToCharset, TransliteratesWhatTheCharsetLacks)
{
    const char *saved = std::setlocale(LC_CTYPE, nullptr);
    const std::string previous = saved != nullptr ? saved : "C";
    (void)std::setlocale(LC_CTYPE, "C");
    EXPECT_EQ(to_charset("Höchstens Spaß", "ASCII"), "Hochstens Spass");
    EXPECT_EQ(to_charset("\xE2\x82\xAC", "ASCII"), "EUR");
    EXPECT_EQ(to_charset("Höchstens Spaß", "ISO-8859-1"), "H\xF6"
                                                          "chstens Spa\xDF");
    EXPECT_EQ(to_charset("a\xFF"
                         "b",
                         "ASCII"),
              "a?b"); // broken UTF-8
    EXPECT_EQ(to_charset("日本", "ASCII"), "??");
    EXPECT_EQ(to_charset("ü", "NO-SUCH-CHARSET"), "?");
    EXPECT_EQ(to_locale("Gelächter"), "Gelachter"); // the C locale is ASCII
    (void)std::setlocale(LC_CTYPE, previous.c_str());
}

TEST(Widen, DecodesTheLocalesCharacterSet)
{
    (void)std::setlocale(LC_CTYPE, "C.UTF-8");
    EXPECT_EQ(widen("Spaß"), L"Spa\u00DF");
    EXPECT_EQ(widen("a\xFF"
                    "b"),
              L"a?b");
    EXPECT_EQ(widen("\xC3"), L"?");
    (void)std::setlocale(LC_CTYPE, "C");
}

} // namespace
