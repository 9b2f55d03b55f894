// The platform's pure logic: styles, results, labels, texts, keys and layout.

#include "box.h"
#include "curses_keys.h"
#include "dialogs.h"
#include "environment.h"
#include "keys.h"
#include "layout.h"
#include "text.h"

#include <windows.h>

#include <curses.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <cstring>

namespace {

using namespace ausweg;

/*** Styles and results ***/

TEST(DecodeStyle, AcceptsEachButtonSetWithEachIcon)
{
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
        ASSERT_TRUE(style) << std::hex << row.style;
        EXPECT_EQ(style->buttons, row.buttons) << std::hex << row.style;
        EXPECT_EQ(style->icon, row.icon) << std::hex << row.style;
    }
}

TEST(DecodeStyle, RejectsEveryOtherBit)
{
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

TEST(ResultFor, MapsEveryEndingOfEveryBox)
{
    const struct {
        Buttons buttons;
        Ending ending;
        std::optional<int> result; // nothing: the box stays open
    } rows[] = {
        {Buttons::Ok, Ending::Ok, IDOK},
        {Buttons::Ok, Ending::Escape, IDOK},
        {Buttons::Ok, Ending::Close, IDOK},
        {Buttons::Ok, Ending::Yes, std::nullopt},
        {Buttons::Ok, Ending::No, std::nullopt},
        {Buttons::Ok, Ending::Failed, 0},
        {Buttons::YesNo, Ending::Yes, IDYES},
        {Buttons::YesNo, Ending::No, IDNO},
        {Buttons::YesNo, Ending::Escape, std::nullopt},
        {Buttons::YesNo, Ending::Close, std::nullopt},
        {Buttons::YesNo, Ending::Ok, std::nullopt},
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
        EXPECT_STREQ(labels.no, std::string(row.yes) == "Ja" ? "Nein" : "No");
    }
}

/*** Texts ***/

TEST(DisplayText, ConvertsEveryTextAndCaptionOfTheProgramExactly)
{
    for (const dialogs::Dialog &dialog : dialogs::all) {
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

/*** A box on a terminal screen ***/

// The box of a dialog as the terminal shows it, in a UTF-8 locale.
BoxContents contents(int dialog, bool german = false)
{
    const dialogs::Dialog &d = dialogs::number(dialog);
    const Icon icon = (d.style & 0xF0) == 0x10   ? Icon::Error
                      : (d.style & 0xF0) == 0x20 ? Icon::Question
                      : (d.style & 0xF0) == 0x30 ? Icon::Warning
                                                 : Icon::Information;
    const char *mark = icon_mark(icon);
    BoxContents box{widen(d.caption_utf8), std::wstring(mark, mark + std::strlen(mark)), widen(d.text_utf8), {}, true};
    if ((d.style & 0xF) == MB_YESNO)
        box.labels = german ? std::vector<std::wstring>{L"Ja", L"Nein"} : std::vector<std::wstring>{L"Yes", L"No"};
    else
        box.labels = {L"OK"};
    return box;
}

// The words of a text, in order.
std::vector<std::wstring> words(const std::wstring &text)
{
    std::vector<std::wstring> out;
    std::wstring word;
    for (wchar_t ch : text + L" ") {
        if (ch == L' ' || ch == L'\n') {
            if (!word.empty())
                out.push_back(word);
            word.clear();
        } else {
            word += ch;
        }
    }
    return out;
}

// Checks what must hold of a box laid out on a screen it fits.
void expect_whole(const BoxContents &box, const BoxLayout &layout, int rows, int cols, const std::string &what)
{
    SCOPED_TRACE(what);
    const int right = layout.left + layout.width - 1;
    const int bottom = layout.top + layout.height - 1;
    const int shadow = layout.shadow ? box_size::shadow : 0;
    EXPECT_GE(layout.top, 0);
    EXPECT_GE(layout.left, 0);
    EXPECT_LT(bottom + shadow, rows) << "frame or shadow below the screen";
    EXPECT_LT(right + shadow, cols) << "frame or shadow right of the screen";

    // The caption in the top edge, the text inside, then a blank row and the buttons.
    EXPECT_LE(layout.caption_at.col + text_width(layout.caption), right - 1) << "caption over the corner";
    const int button_row = layout.buttons.at(0).row;
    EXPECT_EQ(button_row, bottom - 1);
    ASSERT_FALSE(layout.lines.empty());
    EXPECT_GT(layout.text_at.row, layout.top);
    EXPECT_LT(layout.text_at.row + static_cast<int>(layout.lines.size()), button_row) << "no blank row";
    for (const std::wstring &line : layout.lines)
        EXPECT_LE(layout.text_at.col + text_width(line), right - 1) << "a text line over the frame";
    for (size_t i = 0; i < layout.faces.size(); ++i) {
        EXPECT_EQ(layout.buttons[i].row, button_row);
        EXPECT_GT(layout.buttons[i].col, layout.left);
        EXPECT_LE(layout.buttons[i].col + text_width(layout.faces[i]), right) << "a button over the frame";
    }

    // The text's words in order, each whole unless longer than a line; "…" where cut.
    const int room = right - layout.text_at.col;
    std::vector<std::wstring> shown;
    for (const std::wstring &line : layout.lines) {
        for (const std::wstring &word : words(line))
            shown.push_back(word);
    }
    const std::vector<std::wstring> all = words(box.text);
    const bool cut = !layout.lines.back().empty() && layout.lines.back().back() == L'\u2026';
    if (cut) {
        shown.back().pop_back();
        if (shown.back().empty())
            shown.pop_back();
    }
    for (size_t i = 0, j = 0; i < shown.size() && j < all.size(); ++j) {
        if (text_width(all[j]) > room) {
            // Split over lines: its pieces, joined, are the word.
            std::wstring pieces;
            while (i < shown.size() && pieces.size() < all[j].size())
                pieces += shown[i++];
            EXPECT_TRUE(all[j].rfind(pieces, 0) == 0) << "a long word garbled";
        } else {
            const bool last = i + 1 == shown.size();
            EXPECT_TRUE(shown[i] == all[j] || (cut && last && all[j].rfind(shown[i], 0) == 0)) << "a word split";
            ++i;
        }
    }
    if (!cut) {
        std::wstring joined;
        for (const std::wstring &line : layout.lines)
            joined += line;
        std::wstring text = box.text;
        text.erase(std::remove_if(text.begin(), text.end(), [](wchar_t ch) { return ch == L' ' || ch == L'\n'; }),
                   text.end());
        joined.erase(std::remove(joined.begin(), joined.end(), L' '), joined.end());
        EXPECT_EQ(joined, text) << "text lost without a mark";
    }
}

TEST(LayOutBox, EveryBoxOnEveryScreenItFits)
{
    (void)std::setlocale(LC_CTYPE, "C.UTF-8");
    const std::pair<int, int> screens[] = {{6, 20}, {10, 40}, {8, 60}, {5, 19}, {24, 80}, {100, 300}, {7, 25}};
    for (const bool german : {false, true}) {
        for (const auto &[rows, cols] : screens) {
            for (const dialogs::Dialog &dialog : dialogs::all) {
                const BoxContents box = contents(dialog.number, german);
                const BoxLayout layout = lay_out_box(box, rows, cols);
                const std::string what = "dialog " + std::to_string(dialog.number) + " on " + std::to_string(cols) +
                                         "x" + std::to_string(rows) + (german ? " (German)" : "");
                const int least = box.labels.size() == 2 ? (german ? 20 : 19) : 10;
                EXPECT_EQ(layout.fits, rows >= 5 && cols >= least) << what;
                if (layout.fits)
                    expect_whole(box, layout, rows, cols, what);
            }
        }
    }
    (void)std::setlocale(LC_CTYPE, "C");
}

TEST(LayOutBox, GivesWayInTheRightOrder)
{
    (void)std::setlocale(LC_CTYPE, "C.UTF-8");
    const struct {
        const char *name;
        int dialog, rows, cols;
        bool shadow;
        int padding;    // columns between the frame and the mark
        bool pad_row;   // a blank row above the text
        bool cut;       // the text ends with "…"
        bool shortened; // the caption ends with "…"
    } rows[] = {
        {"RoomyScreenShowsAll", 1, 24, 80, true, 2, true, false, false},
        {"HugeScreenCentres", 6, 100, 300, true, 2, true, false, false},
        {"NarrowScreenLosesShadowAndPadding", 2, 6, 20, false, 1, false, true, false},
        {"LowScreenLosesThePadRowFirst", 1, 7, 80, true, 2, false, false, false},
        {"LowerScreenLosesTheShadowNext", 6, 7, 80, false, 2, false, false, false},
        {"LowestScreenCutsTheText", 6, 6, 80, false, 2, false, true, false},
        {"LongCaptionShortened", 6, 24, 40, true, 2, true, false, true},
    };
    for (const auto &row : rows) {
        const BoxLayout layout = lay_out_box(contents(row.dialog), row.rows, row.cols);
        EXPECT_EQ(layout.shadow, row.shadow) << row.name;
        EXPECT_EQ(layout.mark_at.col - layout.left - box_size::frame, row.padding) << row.name;
        EXPECT_EQ(layout.text_at.row - layout.top - box_size::frame, row.pad_row ? 1 : 0) << row.name;
        EXPECT_EQ(layout.lines.back().back() == L'\u2026', row.cut) << row.name;
        EXPECT_EQ(layout.caption.find(L'\u2026') != std::wstring::npos, row.shortened) << row.name;
        EXPECT_LE(std::abs(layout.left - (row.cols - layout.left - layout.width)), 1) << row.name << ": not centred";
        EXPECT_LE(std::abs(layout.top - (row.rows - layout.top - layout.height)), 1) << row.name << ": not centred";
    }
    (void)std::setlocale(LC_CTYPE, "C");
}

TEST(LayOutBox, BelowTheMinimumKeepsTheMinimumFromTheCorner)
{
    (void)std::setlocale(LC_CTYPE, "C.UTF-8");
    for (const auto &[rows, cols] : {std::pair{1, 1}, std::pair{1, 2}, std::pair{2, 2}, std::pair{4, 80}}) {
        const BoxLayout layout = lay_out_box(contents(2), rows, cols);
        EXPECT_FALSE(layout.fits);
        EXPECT_EQ(layout.top, rows < 5 ? 0 : layout.top);
        EXPECT_EQ(layout.height, 5) << rows;
        EXPECT_GE(layout.width, 19) << cols;
        EXPECT_FALSE(layout.shadow);
        EXPECT_EQ(layout.faces.size(), 2U);
    }
    (void)std::setlocale(LC_CTYPE, "C");
}

/*** Marks and keys on a terminal ***/

// Relative luminance of an sRGB colour, and the contrast ratio of two (WCAG 2).
double luminance(const std::array<int, 3> &rgb)
{
    double sum = 0;
    const double weights[] = {0.2126, 0.7152, 0.0722};
    for (size_t i = 0; i < 3; ++i) {
        const double c = rgb[i] / 255.0;
        sum += weights[i] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return sum;
}

double contrast(const std::array<int, 3> &a, const std::array<int, 3> &b)
{
    const double la = luminance(a) + 0.05;
    const double lb = luminance(b) + 0.05;
    return std::max(la, lb) / std::min(la, lb);
}

TEST(MarkColours, ReadOnAnyBackgroundAndMarksDifferByShape)
{
    // The standard colours of xterm, read as text (4.5:1), and of the Linux console,
    // whose dimmer colours still read as a mark (3:1).
    const struct {
        std::array<std::array<int, 3>, 8> colours;
        double least;
    } palettes[] = {
        {{{{0, 0, 0},
           {205, 0, 0},
           {0, 205, 0},
           {205, 205, 0},
           {0, 0, 238},
           {205, 0, 205},
           {0, 205, 205},
           {229, 229, 229}}},
         4.5},
        {{{{0, 0, 0},
           {170, 0, 0},
           {0, 170, 0},
           {170, 85, 0},
           {0, 0, 170},
           {170, 0, 170},
           {0, 170, 170},
           {170, 170, 170}}},
         3.0},
    };
    std::vector<std::string> marks;
    for (Icon icon : {Icon::Error, Icon::Question, Icon::Warning, Icon::Information}) {
        const MarkColours colours = mark_colours(icon);
        EXPECT_NE(colours.text, colours.cell);
        // Both colours are set, so the screen's own background does not matter.
        for (const auto &palette : palettes) {
            const double ratio = contrast(palette.colours[static_cast<size_t>(colours.text)],
                                          palette.colours[static_cast<size_t>(colours.cell)]);
            EXPECT_GE(ratio, palette.least) << icon_mark(icon);
        }
        marks.emplace_back(icon_mark(icon));
    }
    std::sort(marks.begin(), marks.end());
    EXPECT_EQ(std::unique(marks.begin(), marks.end()), marks.end()) << "two icons share a mark";
}

TEST(EscapeSequence, ReadsKeySequencesWholeAndOnlyALoneEscapeIsEscape)
{
    using Verdict = EscapeSequence::Verdict;
    constexpr int none = EscapeSequence::nothing;
    const struct {
        const char *name;
        std::vector<int> following;
        Verdict verdict; // after the last of them; all before ask for more
    } rows[] = {
        {"LoneEscape", {none}, Verdict::Escape},
        {"TwoEscapes", {0x1B}, Verdict::EscapeAndAnother},
        {"F5", {'[', '1', '5', '~'}, Verdict::Ignored},
        {"CtrlRight", {'[', '1', ';', '5', 'C'}, Verdict::Ignored},
        {"BracketedPaste", {'[', '2', '0', '0', '~'}, Verdict::Ignored},
        {"CsiCutShort", {'[', '1', none}, Verdict::Ignored},
        {"Ss3Key", {'O', 'Z'}, Verdict::Ignored},
        {"AltO", {'O', none}, Verdict::Ignored},
        {"AltX", {'x'}, Verdict::Ignored},
        {"AltY", {'y'}, Verdict::Ignored},
        {"CsiThenControl", {'[', '1', '\r'}, Verdict::Ignored},
    };
    for (const auto &row : rows) {
        EscapeSequence sequence;
        for (size_t i = 0; i + 1 < row.following.size(); ++i)
            EXPECT_EQ(sequence.feed(row.following[i]), Verdict::More) << row.name << " byte " << i;
        EXPECT_EQ(sequence.feed(row.following.back()), row.verdict) << row.name;
    }

    // Nothing is read without end.
    EscapeSequence endless;
    (void)endless.feed('[');
    int read = 0;
    while (endless.feed('1') == Verdict::More)
        ASSERT_LT(++read, 100);
}

/*** Keys ***/

TEST(KeyFromCurses, NamesTheKeysABoxTakes)
{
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
        int focus = 0;
        for (int round = 0; round < 50; ++round) {
            for (Key key : keys) {
                const std::optional<Ending> ending = press_key(buttons, focus, key);
                ASSERT_GE(focus, 0);
                ASSERT_LT(focus, button_count(buttons));
                if (!ending)
                    continue;
                const std::optional<int> result = result_for(buttons, *ending);
                if (buttons == Buttons::Ok)
                    EXPECT_TRUE(!result || *result == IDOK);
                else
                    EXPECT_TRUE(!result || *result == IDYES || *result == IDNO);
            }
        }
    }
}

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
    for (const auto &row : rows)
        EXPECT_EQ(wrap(row.text, row.width), row.lines) << "width " << row.width;
}

TEST(Wrap, NeverExceedsTheWidthForTheProgramsTexts)
{
    (void)std::setlocale(LC_CTYPE, "C.UTF-8");
    for (const dialogs::Dialog &dialog : dialogs::all) {
        const std::wstring text = widen(dialog.text_utf8);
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
    EXPECT_EQ(widen("Spaß"), L"Spa\u00DF");
    EXPECT_EQ(widen("a\xFF"
                    "b"),
              L"a?b");
    EXPECT_EQ(widen("\xC3"), L"?");
    (void)std::setlocale(LC_CTYPE, "C");
}

} // namespace
