// Texts: code page 1252 to UTF-8, and UTF-8 to the terminal's character set.

#include "dialogs.h"
#include "text.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <iconv.h>

#include <clocale>
#include <string>

namespace {

using namespace ausweg;

/*** Texts ***/

TEST(DisplayText, ConvertsEveryTextAndCaptionOfTheProgramExactly)
{
    // The table holds each text and caption in both encodings, so its UTF-8 copies are the
    // expected values here, and a wording changed in one must be changed in the other.
    for (const dialogs::Dialog &dialog : dialogs::all()) {
        EXPECT_EQ(safe_utf8_from_cp1252(dialog.text), dialog.text_utf8) << "dialog " << dialog.number;
        EXPECT_EQ(safe_utf8_from_cp1252(dialog.caption), dialog.caption_utf8) << "dialog " << dialog.number;
    }
}

// Each kind of line end becomes one line feed and a tab one space; the other control bytes here
// become U+FFFD, written EF BF BD. "\x1b[2J" thus shows as text and cannot clear a terminal's
// screen.
TEST(DisplayText, KeepsLineBreaksAndDisarmsControlCharacters)
{
    const struct {
        // A std::string rather than a char pointer, since a pointer would end the text at the NUL
        // byte and that row would test only "a".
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

// The C library's own conversion of one code page 1252 byte to UTF-8; empty when it
// knows no character for the byte.
std::string iconv_cp1252(unsigned char byte)
{
    iconv_t cd = iconv_open("UTF-8", "CP1252");
    // The bracketed text equals no converted character, so a missing converter fails the caller's
    // comparison instead of passing as an unassigned byte.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return "(no CP1252 converter)";
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char *in_ptr = in;
    char *out_ptr = out;
    size_t in_left = 1;
    size_t out_left = sizeof out;
    const size_t done = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    iconv_close(cd);
    // iconv moves out_ptr past what it wrote, so the difference is the length: 3 for byte 0x80,
    // the euro sign.
    return done == static_cast<size_t>(-1) ? std::string() : std::string(out, static_cast<size_t>(out_ptr - out));
}

TEST(DisplayText, AgreesWithTheCLibraryOnEveryPrintableByte)
{
    const std::string replacement = "\xEF\xBF\xBD";
    for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<unsigned char>(value);
        const std::string ours = safe_utf8_from_cp1252(std::string(1, static_cast<char>(byte)));
        if (byte == '\t' || byte == '\n' || byte == '\r')
            continue; // a space and line feeds, checked above
        // iconv passes control bytes through unchanged, so they are held against U+FFFD and not
        // against its answer.
        if (byte < 0x20 || byte == 0x7F) {
            EXPECT_EQ(ours, replacement) << "control byte " << value;
            continue;
        }
        const std::string theirs = iconv_cp1252(byte);
        // A byte the C library knows no character for is unassigned: it shows as U+FFFD.
        EXPECT_EQ(ours, theirs.empty() ? replacement : theirs) << "byte 0x" << std::hex << value;
    }
}

TEST(ToCharset, TransliteratesWhatTheCharsetLacks)
{
    const char *saved = std::setlocale(LC_CTYPE, nullptr);
    const std::string previous = saved != nullptr ? saved : "C";
    (void)std::setlocale(LC_CTYPE, "C");
    EXPECT_EQ(to_charset("Höchstens Spaß", "ASCII"), "Hoechstens Spass");
    EXPECT_EQ(to_charset("\xE2\x82\xAC", "ASCII"), "EUR");
    EXPECT_EQ(to_charset("Höchstens Spaß", "ISO-8859-1"), "H\xF6"
                                                          "chstens Spa\xDF");
    EXPECT_EQ(to_charset("a\xFF"
                         "b",
                         "ASCII"),
              "a?b"); // broken UTF-8: one '?' for each of its maximal subparts, as decoding has it
    EXPECT_EQ(to_charset("a\xED\xA0\x80"
                         "b\xE2\x82"
                         "c",
                         "ASCII"),
              "a???b?c");
    EXPECT_EQ(to_charset("a\xED\xA0\x80"
                         "b\xE2\x82"
                         "c",
                         "NO-SUCH-CHARSET"),
              "a???b?c");
    EXPECT_EQ(to_charset("日本", "ASCII"), "??");
    EXPECT_EQ(to_charset("ü", "NO-SUCH-CHARSET"), "ue");
    EXPECT_EQ(to_charset("é à ñ", "ASCII"), "e a n");
    EXPECT_EQ(to_locale("Gelächter"), "Gelaechter"); // the C locale is ASCII
    (void)std::setlocale(LC_CTYPE, previous.c_str());
}

// Each German letter, where the character set has it and where it has not.
TEST(ToCharset, WritesTheGermanLettersItLacksAsGermanDoes)
{
    const struct {
        const char *letter;
        const char *c_locale; // to_locale in the C locale, whose character set is ASCII
        const char *latin_9;  // in ISO-8859-15
        const char *ascii;
    } rows[] = {
        {"ä", "ae", "\xE4", "ae"}, {"ö", "oe", "\xF6", "oe"}, {"ü", "ue", "\xFC", "ue"}, {"Ä", "Ae", "\xC4", "Ae"},
        {"Ö", "Oe", "\xD6", "Oe"}, {"Ü", "Ue", "\xDC", "Ue"}, {"ß", "ss", "\xDF", "ss"},
    };
    (void)std::setlocale(LC_CTYPE, "C");
    for (const auto &row : rows) {
        EXPECT_EQ(to_locale(row.letter), row.c_locale) << row.letter;
        EXPECT_EQ(to_charset(row.letter, "ISO-8859-15"), row.latin_9) << row.letter;
        EXPECT_EQ(to_charset(row.letter, "ASCII"), row.ascii) << row.letter;
    }
}

// Letter by letter: only those the character set lacks, whatever the locale, in
// words of capitals too; every other character as before.
TEST(ToCharset, SpellsOnlyTheLettersTheCharsetLacks)
{
    const struct {
        const char *locale;
        const char *charset;
        const char *in;
        const char *out;
    } rows[] = {
        {"C", "ISO-8859-2", "Grüße",
         "Gr\xFC\xDF"
         "e"},
        {"C", "CP1256", "Grüße aus Köln", "Gr\xFCsse aus Koeln"}, // it has ü alone of them
        {"C", "KOI8-R", "Gelächter", "Gelaechter"},
        {"C", "ASCII", "ÄRGER ÜBER ÖL", "AeRGER UeBER OeL"},
        {"C", "ASCII", "Café für 5 €", "Cafe fuer 5 EUR"},
        {"fr_FR.UTF-8", "ASCII", "mit bösem Gelächter", "mit boesem Gelaechter"},
        {"ru_RU.KOI8-R", "KOI8-R", "Höchstens", "Hoechstens"},
        {"de_DE.UTF-8", "ASCII", "Spaß", "Spass"},
    };
    for (const auto &row : rows) {
        ASSERT_NE(std::setlocale(LC_CTYPE, row.locale), nullptr) << row.locale;
        EXPECT_EQ(to_charset(row.in, row.charset), row.out) << row.locale << ", " << row.charset << ": " << row.in;
    }
    (void)std::setlocale(LC_CTYPE, "C");
    ASSERT_NE(std::setlocale(LC_CTYPE, "ru_RU.KOI8-R"), nullptr);
    EXPECT_EQ(to_locale("mit bösem Gelächter"), "mit boesem Gelaechter");
    (void)std::setlocale(LC_CTYPE, "C");
}

TEST(Widen, DecodesTheLocalesCharacterSet)
{
    (void)std::setlocale(LC_CTYPE, "C.UTF-8");
    EXPECT_EQ(widen("Spaß"), L"Spa\u00DF");
    EXPECT_EQ(widen("a\xFF"
                    "b"),
              L"a?b");
    // A lead byte with nothing after it still gives one question mark.
    EXPECT_EQ(widen("\xC3"), L"?");
    (void)std::setlocale(LC_CTYPE, "C");
}

} // namespace
