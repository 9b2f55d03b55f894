// The platform's pure logic: styles, results, labels, texts, keys and layout.

#include "box.h"
#include "dialogs.h"
#include "keys.h"
#include "layout.h"
#include "text.h"

#include <windows.h>

#include <curses.h>
#include <gtest/gtest.h>

#include <clocale>

namespace {

using namespace ausweg;

/*** Styles and results ***/

TEST(DecodeStyle, AcceptsEachButtonSetWithEachIcon)
{
    // Two button sets by five icons make ten accepted styles. A style joins both parts in one
    // number: MB_YESNO (4) with MB_ICONQUESTION (0x20) is 0x24.
    const struct {
        unsigned style;
        Buttons buttons;
        Icon icon;
    } valid[] = {
        {MB_OK, Buttons::Ok, Icon::None},
        {MB_OK | MB_ICONERROR, Buttons::Ok, Icon::Error},
        {MB_OK | MB_ICONQUESTION, Buttons::Ok, Icon::Question},
        {MB_OK | MB_ICONWARNING, Buttons::Ok, Icon::Warning},
        {MB_OK | MB_ICONINFORMATION, Buttons::Ok, Icon::Information},
        {MB_YESNO, Buttons::YesNo, Icon::None},
        {MB_YESNO | MB_ICONERROR, Buttons::YesNo, Icon::Error},
        {MB_YESNO | MB_ICONQUESTION, Buttons::YesNo, Icon::Question},
        {MB_YESNO | MB_ICONWARNING, Buttons::YesNo, Icon::Warning},
        {MB_YESNO | MB_ICONINFORMATION, Buttons::YesNo, Icon::Information},
    };
    for (const auto &row : valid) {
        const std::optional<Style> style = decode_style(row.style);
        // ASSERT, not EXPECT, since the next lines read the optional, which is undefined when it
        // is empty.
        ASSERT_TRUE(style) << std::hex << row.style;
        EXPECT_EQ(style->buttons, row.buttons) << std::hex << row.style;
        EXPECT_EQ(style->icon, row.icon) << std::hex << row.style;
    }
}

TEST(DecodeStyle, RejectsEveryOtherBit)
{
    // The low four bits number the button set and the next four the icon, so each is one value and
    // not a set of flags: 0x30 is the warning, not error (0x10) plus question (0x20). The last row
    // is a valid 0x24 with one high bit more, which must still be refused.
    const unsigned rejected[] = {
        0x1,     // OK/Cancel
        0x2,     // Abort/Retry/Ignore
        0x3,     // Yes/No/Cancel
        0x5,     // Retry/Cancel
        0x6,     // Cancel/Try/Continue
        0xF,     // no such button set
        0x50,    // no such icon
        0x80,    // user icon
        0xF0,    // no such icon
        0x100,   // second button is the default
        0x1000,  // system modal
        0x4000,  // help button
        0x40000, // topmost
        0x24 | 0x80000000U,
    };
    for (unsigned style : rejected)
        EXPECT_FALSE(decode_style(style)) << std::hex << style;
}

// An ending that is no answer to the box gives stays_open, so the box has to go on asking. Escape
// and Close count as OK where OK is the only button, but a Yes/No box takes neither, as it has no
// button to cancel with. Failed gives 0 for both kinds, the value MessageBox returns on failure.
TEST(ResultFor, MapsEveryEndingOfEveryBox)
{
    const struct {
        Buttons buttons;
        Ending ending;
        int result;
    } rows[] = {
        {Buttons::Ok, Ending::Ok, IDOK},
        {Buttons::Ok, Ending::Escape, IDOK},
        {Buttons::Ok, Ending::Close, IDOK},
        {Buttons::Ok, Ending::Yes, stays_open},
        {Buttons::Ok, Ending::No, stays_open},
        {Buttons::Ok, Ending::Failed, 0},
        {Buttons::YesNo, Ending::Yes, IDYES},
        {Buttons::YesNo, Ending::No, IDNO},
        {Buttons::YesNo, Ending::Escape, stays_open},
        {Buttons::YesNo, Ending::Close, stays_open},
        {Buttons::YesNo, Ending::Ok, stays_open},
        {Buttons::YesNo, Ending::Failed, 0},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(result_for(row.buttons, row.ending), row.result)
            << static_cast<int>(row.buttons) << "/" << static_cast<int>(row.ending);
    }
}

TEST(RingsBell, ForErrorWarningAndInformationOnly)
{
    EXPECT_TRUE(rings_bell(Icon::Error));
    EXPECT_TRUE(rings_bell(Icon::Warning));
    EXPECT_TRUE(rings_bell(Icon::Information));
    EXPECT_FALSE(rings_bell(Icon::Question));
    EXPECT_FALSE(rings_bell(Icon::None));
}

// The order is LC_ALL, LC_MESSAGES, LANG, and the first that is neither null nor empty decides
// alone: "C" in LC_ALL gives Yes even though LANG is German. Languages other than German fall back
// to English, and so does "d", which is too short for a language code.
TEST(YesNoLabels, FollowTheFirstNonEmptyLanguageVariable)
{
    const struct {
        const char *lc_all, *lc_messages, *lang;
        const char *yes;
    } rows[] = {
        {nullptr, nullptr, nullptr, "Yes"},
        {nullptr, nullptr, "de_DE.UTF-8", "Ja"},
        {nullptr, nullptr, "de_AT", "Ja"},
        {nullptr, nullptr, "en_US.UTF-8", "Yes"},
        {"", "", "de_CH.UTF-8", "Ja"},
        {"C", nullptr, "de_DE.UTF-8", "Yes"},
        {nullptr, "de_DE.UTF-8", "en_GB.UTF-8", "Ja"},
        {"de_DE.UTF-8", "en_US.UTF-8", "en_US.UTF-8", "Ja"},
        {nullptr, nullptr, "fr_FR.UTF-8", "Yes"},
        {nullptr, nullptr, "d", "Yes"},
    };
    for (const auto &row : rows) {
        const YesNoLabels labels = yes_no_labels(row.lc_all, row.lc_messages, row.lang);
        EXPECT_STREQ(labels.yes, row.yes) << (row.lang ? row.lang : "(unset)");
        // The No label is derived from the expected Yes, so a pair of mixed languages fails.
        EXPECT_STREQ(labels.no, std::string(row.yes) == "Ja" ? "Nein" : "No");
    }
}

/*** Texts ***/

TEST(DisplayText, ConvertsEveryTextAndCaptionOfTheProgramExactly)
{
    // The expected values come from the table itself, which keeps each text as 1252 bytes and as
    // UTF-8.
    for (const dialogs::Dialog &dialog : dialogs::all) {
        EXPECT_EQ(display_text(dialog.text), dialog.text_utf8) << "dialog " << dialog.number;
        EXPECT_EQ(display_text(dialog.caption), dialog.caption_utf8) << "dialog " << dialog.number;
    }
}

// Bytes are judged by their meaning in 1252, not by their range: 9B, which some terminals take as
// the start of a control sequence, becomes the harmless U+203A, while 81, 8D, 8F, 90 and 9D have
// no character and become U+FFFD. "\r\n" gives one line feed, not two.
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
        EXPECT_EQ(display_text(row.in), row.out) << row.in;
}

TEST(ToCharset, TransliteratesWhatTheCharsetLacks)
{
    // The name is copied into a string because the pointer may no longer hold it after the next
    // setlocale call. The locale is fixed to "C" because transliteration can depend on it.
    const char *saved = std::setlocale(LC_CTYPE, nullptr);
    const std::string previous = saved != nullptr ? saved : "C";
    (void)std::setlocale(LC_CTYPE, "C");
    EXPECT_EQ(to_charset("Höchstens Spaß", "ASCII"), "Hochstens Spass");
    EXPECT_EQ(to_charset("\xE2\x82\xAC", "ASCII"), "EUR");
    // Latin-1 has both letters, so they become the single bytes F6 and DF and nothing is spelled
    // out.
    EXPECT_EQ(to_charset("Höchstens Spaß", "ISO-8859-1"), "H\xF6"
                                                          "chstens Spa\xDF");
    EXPECT_EQ(to_charset("a\xFF"
                         "b",
                         "ASCII"),
              "a?b"); // broken UTF-8
    // One question mark stands for one character, not for one byte: six bytes of UTF-8 give two.
    EXPECT_EQ(to_charset("日本", "ASCII"), "??");
    EXPECT_EQ(to_charset("ü", "NO-SUCH-CHARSET"), "?");
    EXPECT_EQ(to_locale("Gelächter"), "Gelachter"); // the C locale is ASCII
    (void)std::setlocale(LC_CTYPE, previous.c_str());
}

/*** Keys ***/

TEST(KeyFromCurses, NamesTheKeysABoxTakes)
{
    // Enter can arrive as a carriage return, a line feed or KEY_ENTER, depending on the terminal
    // and its mode. Both y and j mean Yes here, without asking for a language. Whatever a box does
    // not take must come out as Other, including ERR, which is negative and means that no key was
    // read, and bytes above ASCII such as 0xFC.
    const struct {
        int key;
        Key expected;
    } rows[] = {
        {'\r', Key::Enter},   {'\n', Key::Enter},       {KEY_ENTER, Key::Enter}, {' ', Key::Space},
        {'\t', Key::Tab},     {KEY_BTAB, Key::BackTab}, {KEY_LEFT, Key::Left},   {KEY_RIGHT, Key::Right},
        {0x1B, Key::Escape},  {'y', Key::Yes},          {'Y', Key::Yes},         {'j', Key::Yes},
        {'J', Key::Yes},      {'n', Key::No},           {'N', Key::No},          {'x', Key::Other},
        {'o', Key::Other},    {0x03, Key::Other},       {0xFC, Key::Other},      {0xB9, Key::Other},
        {KEY_UP, Key::Other}, {KEY_F(1), Key::Other},   {KEY_MOUSE, Key::Other}, {KEY_RESIZE, Key::Other},
        {ERR, Key::Other},    {0x179, Key::Other},
    };
    for (const auto &row : rows)
        EXPECT_EQ(key_from_curses(row.key), row.expected) << row.key;
}

// The arrows stop at the first and last button, while Tab and BackTab go round: from button 1,
// Right stays at 1 but Tab goes to 0. A letter answers without moving the focus, so Yes at focus 1
// leaves it at 1. In an OK box the Yes key still returns Ending::Yes, which result_for then turns
// into stays_open.
TEST(PressKey, MovesFocusAndEndsBoxes)
{
    const struct {
        Buttons buttons;
        int focus;
        Key key;
        int focus_after;
        std::optional<Ending> ending;
    } rows[] = {
        {Buttons::YesNo, 0, Key::Enter, 0, Ending::Yes},     {Buttons::YesNo, 1, Key::Enter, 1, Ending::No},
        {Buttons::YesNo, 0, Key::Space, 0, Ending::Yes},     {Buttons::YesNo, 1, Key::Space, 1, Ending::No},
        {Buttons::YesNo, 0, Key::Right, 1, std::nullopt},    {Buttons::YesNo, 1, Key::Right, 1, std::nullopt},
        {Buttons::YesNo, 1, Key::Left, 0, std::nullopt},     {Buttons::YesNo, 0, Key::Left, 0, std::nullopt},
        {Buttons::YesNo, 0, Key::Tab, 1, std::nullopt},      {Buttons::YesNo, 1, Key::Tab, 0, std::nullopt},
        {Buttons::YesNo, 0, Key::BackTab, 1, std::nullopt},  {Buttons::YesNo, 1, Key::BackTab, 0, std::nullopt},
        {Buttons::YesNo, 1, Key::Yes, 1, Ending::Yes},       {Buttons::YesNo, 0, Key::No, 0, Ending::No},
        {Buttons::YesNo, 0, Key::Escape, 0, Ending::Escape}, {Buttons::YesNo, 0, Key::Other, 0, std::nullopt},
        {Buttons::Ok, 0, Key::Enter, 0, Ending::Ok},         {Buttons::Ok, 0, Key::Space, 0, Ending::Ok},
        {Buttons::Ok, 0, Key::Tab, 0, std::nullopt},         {Buttons::Ok, 0, Key::Right, 0, std::nullopt},
        {Buttons::Ok, 0, Key::BackTab, 0, std::nullopt},     {Buttons::Ok, 0, Key::Escape, 0, Ending::Escape},
        {Buttons::Ok, 0, Key::Yes, 0, Ending::Yes},          {Buttons::Ok, 0, Key::Other, 0, std::nullopt},
    };
    for (const auto &row : rows) {
        // press_key changes the focus it is given, so it works on a copy of the row's value.
        int focus = row.focus;
        EXPECT_EQ(press_key(row.buttons, focus, row.key), row.ending)
            << static_cast<int>(row.buttons) << " focus " << row.focus << " key " << static_cast<int>(row.key);
        EXPECT_EQ(focus, row.focus_after);
    }
}

TEST(PressKey, OnlyEverEndsABoxWithAButtonItHas)
{
    const Key keys[] = {Key::Enter,   Key::Space,  Key::Left, Key::Right, Key::Tab,
                        Key::BackTab, Key::Escape, Key::Yes,  Key::No,    Key::Other};
    for (Buttons buttons : {Buttons::Ok, Buttons::YesNo}) {
        // The focus is carried from key to key and round to round. In the Yes/No box Left, Right,
        // Tab and BackTab take it to 0, 1, 0, 1, so the first round presses Enter on Yes and the
        // later ones on No.
        int focus = 0;
        for (int round = 0; round < 50; ++round) {
            for (Key key : keys) {
                const std::optional<Ending> ending = press_key(buttons, focus, key);
                // A focus out of range stops the test here, before it is handed to the next call.
                ASSERT_GE(focus, 0);
                ASSERT_LT(focus, button_count(buttons));
                if (!ending)
                    continue;
                // The ending alone may name a button the box lacks, such as Yes in an OK box; what
                // counts is that result_for makes it stays_open. The 0 of a failed box is not
                // accepted from any key.
                const int result = result_for(buttons, *ending);
                if (buttons == Buttons::Ok)
                    EXPECT_TRUE(result == IDOK || result == stays_open);
                else
                    EXPECT_TRUE(result == IDYES || result == IDNO || result == stays_open);
            }
        }
    }
}

// Blanks around the line, a trailing carriage return and the case of letters do not matter, but
// the rest must match as a whole: " ja " is Yes, "yn" is nothing. A blank line takes the first
// button, Yes or OK. No value means the line was not understood, which differs from "y" in an OK
// box: that is read as Yes and left to result_for to refuse.
TEST(LineEnding, ReadsAnswersTypedAtThePlainPrompt)
{
    const struct {
        Buttons buttons;
        const char *line;
        std::optional<Ending> ending;
    } rows[] = {
        {Buttons::YesNo, "", Ending::Yes},       {Buttons::YesNo, "  \r", Ending::Yes},
        {Buttons::YesNo, "y", Ending::Yes},      {Buttons::YesNo, "J", Ending::Yes},
        {Buttons::YesNo, " ja ", Ending::Yes},   {Buttons::YesNo, "Yes", Ending::Yes},
        {Buttons::YesNo, "n", Ending::No},       {Buttons::YesNo, "NEIN", Ending::No},
        {Buttons::YesNo, "no", Ending::No},      {Buttons::YesNo, "\x1b", Ending::Escape},
        {Buttons::YesNo, "maybe", std::nullopt}, {Buttons::YesNo, "yn", std::nullopt},
        {Buttons::Ok, "", Ending::Ok},           {Buttons::Ok, "ok", Ending::Ok},
        {Buttons::Ok, "OK", Ending::Ok},         {Buttons::Ok, "\x1b", Ending::Escape},
        {Buttons::Ok, "y", Ending::Yes},         {Buttons::Ok, "what", std::nullopt},
    };
    for (const auto &row : rows)
        EXPECT_EQ(line_ending(row.buttons, row.line), row.ending) << '"' << row.line << '"';
}

/*** Layout ***/

TEST(Wrap, BreaksAtLineFeedsThenSpaces)
{
    using Lines = std::vector<std::wstring>;
    // A line may fill the width exactly: "one two" is 7 wide and fits in 7, and at 8 "three" still
    // has to go to the next line. Spaces at a break are dropped, those inside a line are kept. A
    // word longer than the width starts on its own line and is cut, so "abcdefghij" at 4 gives
    // pieces of 4, 4 and 2. Two line feeds in a row keep the empty line between them, and empty
    // text gives one empty line, not none.
    const struct {
        const wchar_t *text;
        int width;
        Lines lines;
    } rows[] = {
        {L"", 10, {L""}},
        {L"short", 10, {L"short"}},
        {L"a\nb", 10, {L"a", L"b"}},
        {L"a\n\nb", 10, {L"a", L"", L"b"}},
        {L"one two three", 7, {L"one two", L"three"}},
        {L"one two three", 8, {L"one two", L"three"}},
        {L"one two three", 13, {L"one two three"}},
        {L"one  two", 20, {L"one  two"}},
        {L"one   two", 4, {L"one", L"two"}},
        {L"abcdefghij", 4, {L"abcd", L"efgh", L"ij"}},
        {L"ab abcdefghij", 4, {L"ab", L"abcd", L"efgh", L"ij"}},
        {L"Höchstens träumen", 9, {L"Höchstens", L"träumen"}},
        {L"x y", 0, {L"x", L"y"}},
    };
    // The width of 0 in the last row is treated like 1, so each line still takes a character and
    // wrapping comes to an end.
    for (const auto &row : rows)
        EXPECT_EQ(wrap(row.text, row.width), row.lines) << "width " << row.width;
}

TEST(Wrap, NeverExceedsTheWidthForTheProgramsTexts)
{
    (void)std::setlocale(LC_CTYPE, "C.UTF-8");
    for (const dialogs::Dialog &dialog : dialogs::all) {
        // widen decodes by the current locale, so the UTF-8 locale must be set before this call or
        // the umlauts would be lost.
        const std::wstring text = widen(dialog.text_utf8);
        // Starting at 1 also demands that no character of these texts is two columns wide, since
        // such a character could not fit.
        for (int width = 1; width <= 70; ++width) {
            for (const std::wstring &line : wrap(text, width))
                EXPECT_LE(text_width(line), width) << "dialog " << dialog.number;
        }
    }
    (void)std::setlocale(LC_CTYPE, "C");
}

TEST(Widen, DecodesTheLocalesCharacterSet)
{
    (void)std::setlocale(LC_CTYPE, "C.UTF-8");
    // The source text is UTF-8, so the two bytes of the last letter must become one wide
    // character.
    EXPECT_EQ(widen("Spaß"), L"Spa\u00DF");
    EXPECT_EQ(widen("a\xFF"
                    "b"),
              L"a?b");
    // A character cut off by the end of the text gives one question mark and is not dropped
    // silently.
    EXPECT_EQ(widen("\xC3"), L"?");
    (void)std::setlocale(LC_CTYPE, "C");
}

} // namespace
