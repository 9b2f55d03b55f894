// A box laid out on a terminal screen of any size, and its text wrapped.

#include "dialogs.h"
#include "layout.h"
#include "marks.h"
#include "text.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace ausweg;

// The two kinds of terminal: one that draws characters of East Asian ambiguous width
// in one column, and one that draws them in two (xterm -cjk_width).
constexpr TerminalTraits narrow{false};
constexpr TerminalTraits wide{true};

/*** A box on a terminal screen ***/

// The box of a dialog as the terminal shows it, in a UTF-8 locale.
BoxContents contents(int dialog, bool german = false)
{
    const dialogs::Dialog &d = dialogs::number(dialog);
    // The mark is widened byte by byte, which is right only for ASCII; the caption and text may
    // hold other characters and go through widen.
    const char *mark = icon_mark(decode_style(d.style).value().icon);
    BoxContents box{widen(d.caption_utf8), std::wstring(mark, mark + std::strlen(mark)), widen(d.text_utf8), {}, true};
    // The number of labels is what tells a Yes/No box from an OK box later, and their width sets
    // the least screen width.
    if (d.yes_no)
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
    // The added blank flushes the last word. Runs of blanks and line feeds leave the word empty
    // and add nothing.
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

// Checks what must hold of a box laid out on a screen of `terminal` it fits.
void expect_whole(const BoxContents &box, const BoxLayout &layout, int rows, int cols, TerminalTraits terminal,
                  const std::string &what)
{
    SCOPED_TRACE(what);
    const int right = layout.left + layout.width - 1;
    const int bottom = layout.top + layout.height - 1;
    const int shadow = layout.shadow ? box_size::shadow : 0;
    EXPECT_GE(layout.top, 0);
    EXPECT_GE(layout.left, 0);
    EXPECT_LT(bottom + shadow, rows) << "frame or shadow below the screen";
    EXPECT_LT(right + shadow, cols) << "frame or shadow right of the screen";

    // The caption in the top edge, the text inside, then a blank row and the buttons;
    // the blank row only where the screen has no room for it, and never in place of a
    // line of the text.
    EXPECT_LE(layout.caption_at.col + text_width(layout.caption, terminal), right - 1) << "caption over the corner";
    const int button_row = layout.buttons.at(0).row;
    EXPECT_EQ(button_row, bottom - 1);
    ASSERT_FALSE(layout.lines.empty());
    EXPECT_GT(layout.text_at.row, layout.top);
    const int text_end = layout.text_at.row + static_cast<int>(layout.lines.size());
    EXPECT_LE(text_end, button_row) << "text over the buttons";
    const bool blank_row = text_end < button_row;
    if (!blank_row) {
        EXPECT_EQ(layout.height, rows) << "the blank row gone with rows to spare";
        EXPECT_EQ(layout.text_at.row, layout.top + box_size::frame)
            << "the blank row gone before the one above the text";
    }
    for (const std::wstring &line : layout.lines)
        EXPECT_LE(layout.text_at.col + text_width(line, terminal), right - 1) << "a text line over the frame";
    for (size_t i = 0; i < layout.faces.size(); ++i) {
        EXPECT_EQ(layout.buttons[i].row, button_row);
        EXPECT_GT(layout.buttons[i].col, layout.left);
        EXPECT_LE(layout.buttons[i].col + text_width(layout.faces[i], terminal), right) << "a button over the frame";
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
        EXPECT_FALSE(blank_row) << "a line of the text gone before the blank row";
        shown.back().pop_back();
        if (shown.back().empty())
            shown.pop_back();
    }
    for (size_t i = 0, j = 0; i < shown.size() && j < all.size(); ++j) {
        if (text_width(all[j], terminal) > room) {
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
    const std::pair<int, int> screens[] = {{6, 20}, {10, 40}, {8, 60}, {5, 19}, {24, 80}, {100, 300},
                                           {7, 25}, {5, 15},  {4, 20}, {4, 80}, {3, 80}};
    for (const TerminalTraits terminal : {narrow, wide}) {
        for (const bool german : {false, true}) {
            for (const auto &[rows, cols] : screens) {
                for (const dialogs::Dialog &dialog : dialogs::all()) {
                    const BoxContents box = contents(dialog.number, german);
                    const BoxLayout layout = lay_out_box(box, rows, cols, terminal);
                    const std::string what = "dialog " + std::to_string(dialog.number) + " on " + std::to_string(cols) +
                                             "x" + std::to_string(rows) + (german ? " (German)" : "") +
                                             (terminal.ambiguous_wide ? " (ambiguous wide)" : "");
                    const int least = box.labels.size() == 2 ? (german ? 20 : 19) : 10;
                    EXPECT_EQ(layout.fits, rows >= 4 && cols >= least) << what;
                    if (layout.fits)
                        expect_whole(box, layout, rows, cols, terminal, what);
                }
            }
        }
    }
    (void)std::setlocale(LC_CTYPE, "C");
}

TEST(LayOutBox, CountsAmbiguousCharactersAsTwoColumnsWhereTheTerminalDoes)
{
    (void)std::setlocale(LC_CTYPE, "C.UTF-8");
    // The caption holds an ß as well, but it is shorter than the text and does not set the width.
    // The text is 6 columns on a narrow terminal and 9 on a wide one.
    BoxContents box{L"Spaß", L"(i)", L"Grüße…", {L"OK"}, false};
    const BoxLayout one = lay_out_box(box, 24, 80, narrow);
    const BoxLayout two = lay_out_box(box, 24, 80, wide);
    // ü, ß and … take a column more each: the text line is three columns wider.
    EXPECT_EQ(two.width, one.width + 3);
    // With room to spare, the extra columns must widen the box and not cause another line break.
    EXPECT_EQ(two.lines, one.lines);
    (void)std::setlocale(LC_CTYPE, "C");
}

/*** Columns ***/

TEST(ColumnWidth, AmbiguousCharactersTakeTwoColumnsOnlyWhereTheTerminalSaysSo)
{
    (void)std::setlocale(LC_CTYPE, "C.UTF-8");
    // Only ambiguous characters differ between the two widths. A combining accent stays at 0 and 日
    // at 2 on both kinds of terminal.
    const struct {
        wchar_t ch;
        int narrow, wide;
    } rows[] = {
        {L'a', 1, 1},      {L'\u00FC', 1, 2}, // ü
        {L'\u00E4', 1, 1},                    // ä is of neutral width
        {L'\u00DF', 1, 2},                    // ß
        {L'\u2026', 1, 2},                    // …
        {L'\u2500', 1, 2},                    // ─
        {L'\u201E', 1, 1},                    // „
        {L'\u65E5', 2, 2},                    // 日
        {L'\u0301', 0, 0},                    // a combining acute accent
        {L'\uFFFD', 1, 2},
    };
    for (const auto &row : rows) {
        // The character is printed as a number, since a wide character has no readable output on a
        // narrow stream.
        EXPECT_EQ(column_width(row.ch, narrow), row.narrow) << static_cast<int>(row.ch);
        EXPECT_EQ(column_width(row.ch, wide), row.wide) << static_cast<int>(row.ch);
    }
    (void)std::setlocale(LC_CTYPE, "C");
}

TEST(LayOutBox, ButtonsAreAsWideAsTheirLabelsInColumns)
{
    (void)std::setlocale(LC_CTYPE, "C.UTF-8");
    // The columns are counted by hand and not taken from the string length: はい is two characters
    // but four columns.
    const struct {
        std::wstring yes, no;
        int yes_columns, no_columns;
    } rows[] = {
        {L"Yes", L"No", 3, 2}, {L"Oui", L"Non", 3, 3},     {L"Да", L"Нет", 2, 3},
        {L"כן", L"לא", 2, 2},  {L"はい", L"いいえ", 4, 6}, // double width
    };
    for (const auto &row : rows) {
        BoxContents box = contents(2);
        box.labels = {row.yes, row.no};
        // Everything but the labels is a fixed cost: Yes and No need 19 columns, of which 5 are
        // labels, leaving 14. はい and いいえ take 10, so their least width is 24.
        const int least = row.yes_columns + row.no_columns + 2 * box_size::button_edges + box_size::gap +
                          2 * (box_size::frame + box_size::least_padding);
        // One column too few, exactly enough, and plenty: the first two pin the limit from both
        // sides.
        for (const int cols : {least - 1, least, 80}) {
            const BoxLayout layout = lay_out_box(box, 24, cols, narrow);
            EXPECT_EQ(layout.fits, cols >= least) << cols;
            if (!layout.fits)
                continue;
            expect_whole(box, layout, 24, cols, narrow, "on " + std::to_string(cols) + " columns");
            // The second button starts one whole first button and one gap later, so its place
            // depends on the first label's columns and not on its own.
            EXPECT_EQ(layout.buttons[1].col - layout.buttons[0].col,
                      row.yes_columns + box_size::button_edges + box_size::gap);
            // Centred between the frame's sides, by columns.
            const int before = layout.buttons[0].col - layout.left - 1;
            // These are the free columns between the last button and the right side of the frame.
            // An odd number cannot be halved, so 5 may be split into 2 and 3, which is why a
            // difference of one is allowed.
            const int after = layout.left + layout.width - 1 - (layout.buttons[1].col + row.no_columns + 4);
            EXPECT_LE(std::abs(before - after), 1) << cols;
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
        bool blank_row; // a blank row between the text and the buttons
        int lines;      // of the text, shown
        bool cut;       // the text ends with "…"
        bool shortened; // the caption ends with "…"
    } rows[] = {
        {"RoomyScreenShowsAll", 1, 24, 80, true, 2, true, true, 2, false, false},
        {"HugeScreenCentres", 6, 100, 300, true, 2, true, true, 3, false, false},
        {"NarrowScreenLosesShadowAndPadding", 2, 6, 20, false, 1, false, false, 3, true, false},
        {"JustHighEnoughForAll", 1, 8, 80, true, 2, true, true, 2, false, false},
        {"LowScreenLosesThePadRowFirst", 1, 7, 80, true, 2, false, true, 2, false, false},
        {"LowerScreenLosesTheShadowNext", 6, 7, 80, false, 2, false, true, 3, false, false},
        {"JustHighEnoughForTheBlankRow", 1, 6, 80, false, 2, false, true, 2, false, false},
        {"LowerStillLosesTheBlankRowBeforeAnyText", 6, 6, 80, false, 2, false, false, 3, false, false},
        {"JustHighEnoughForTheWholeText", 1, 5, 80, false, 2, false, false, 2, false, false},
        {"LowestScreenCutsTheText", 6, 5, 80, false, 2, false, false, 2, true, false},
        {"LeastHeightKeepsOneLine", 1, 4, 80, false, 2, false, false, 1, true, false},
        {"SmallScreenCutsTheTextWithoutTheBlankRow", 1, 6, 20, false, 1, false, false, 3, true, false},
        {"SmallerScreenCutsTheTextWithoutTheBlankRow", 11, 5, 15, false, 1, false, false, 2, true, false},
        {"LongCaptionShortened", 6, 24, 40, true, 2, true, true, 6, false, true},
        {"LongCaptionJustFits", 6, 24, 46, true, 2, true, true, 4, false, false},
        {"LongCaptionOneColumnShortShortened", 6, 24, 45, true, 2, true, true, 4, false, true},
        // Row by row, a box of three lines loses one thing with each row less: the blank
        // row above the text, the shadow, the blank row above the buttons, then a line.
        {"ThreeLinesNineRowsShowAll", 6, 9, 80, true, 2, true, true, 3, false, false},
        {"ThreeLinesEightRowsLoseThePadRow", 6, 8, 80, true, 2, false, true, 3, false, false},
        {"ThreeLinesSevenRowsLoseTheShadow", 6, 7, 80, false, 2, false, true, 3, false, false},
        {"ThreeLinesSixRowsLoseTheBlankRow", 6, 6, 80, false, 2, false, false, 3, false, false},
        {"ThreeLinesFiveRowsLoseALine", 6, 5, 80, false, 2, false, false, 2, true, false},
        {"ThreeLinesFourRowsKeepOneLine", 6, 4, 80, false, 2, false, false, 1, true, false},
        // And a question of one line, down to the least height without cutting it.
        {"OneLineSevenRowsShowAll", 2, 7, 80, true, 2, true, true, 1, false, false},
        {"OneLineSixRowsLoseThePadRow", 2, 6, 80, true, 2, false, true, 1, false, false},
        {"OneLineFiveRowsLoseTheShadow", 2, 5, 80, false, 2, false, true, 1, false, false},
        {"OneLineFourRowsLoseTheBlankRow", 2, 4, 80, false, 2, false, false, 1, false, false},
        // Column by column: the shadow goes first, then padding, each at the last column
        // that holds the buttons (a question) or the widest word beside the mark.
        {"ButtonsJustHeldWithTheShadow", 2, 24, 22, true, 2, true, true, 6, false, false},
        {"ButtonsOneColumnLessLoseTheShadow", 2, 24, 21, false, 2, true, true, 6, false, false},
        {"ButtonsTwoColumnsLessLosePadding", 2, 24, 20, false, 1, true, true, 6, false, false},
        {"ButtonsAtTheLeastWidth", 2, 24, 19, false, 1, true, true, 6, false, false},
        {"WidestWordJustHeldWithTheShadow", 6, 24, 27, true, 2, true, true, 10, false, true},
        {"WidestWordOneColumnLessLosesTheShadow", 6, 24, 26, false, 2, true, true, 10, false, true},
        {"WidestWordTwoColumnsLessLosesPadding", 6, 24, 25, false, 1, true, true, 9, false, true},
    };
    for (const auto &row : rows) {
        const BoxLayout layout = lay_out_box(contents(row.dialog), row.rows, row.cols, narrow);
        EXPECT_TRUE(layout.fits) << row.name;
        EXPECT_EQ(layout.shadow, row.shadow) << row.name;
        EXPECT_EQ(layout.mark_at.col - layout.left - box_size::frame, row.padding) << row.name;
        EXPECT_EQ(layout.text_at.row - layout.top - box_size::frame, row.pad_row ? 1 : 0) << row.name;
        const int text_end = layout.text_at.row + static_cast<int>(layout.lines.size());
        EXPECT_EQ(layout.buttons.at(0).row - text_end, row.blank_row ? 1 : 0) << row.name;
        EXPECT_EQ(layout.lines.size(), static_cast<size_t>(row.lines)) << row.name;
        EXPECT_EQ(layout.lines.back().back() == L'\u2026', row.cut) << row.name;
        EXPECT_EQ(layout.caption.find(L'\u2026') != std::wstring::npos, row.shortened) << row.name;
        EXPECT_LE(std::abs(layout.left - (row.cols - layout.left - layout.width)), 1) << row.name << ": not centred";
        EXPECT_LE(std::abs(layout.top - (row.rows - layout.top - layout.height)), 1) << row.name << ": not centred";
    }
    (void)std::setlocale(LC_CTYPE, "C");
}

// The last line shown of a cut text, on a screen of one text line: the mark after a
// space where both fit, at the width where they just do and a column less; else in
// place of the last words, else of the last characters; two columns wide where the
// terminal draws "…" so.
TEST(LayOutBox, MarksTheCutAfterTheLastLineWhereItFits)
{
    (void)std::setlocale(LC_CTYPE, "C.UTF-8");
    const struct {
        const wchar_t *text;
        TerminalTraits terminal;
        int cols; // the text has six fewer: the frame's and the padding's
        const wchar_t *last;
        const wchar_t *caption = L"";
        const wchar_t *caption_shown = L""; // shortened to six columns fewer than the box
    } rows[] = {
        {L"abcdefgh\nxyz", narrow, 16, L"abcdefgh \u2026"}, // 8 + 1 + 1 columns: just fits
        {L"abcdefgh\nxyz", narrow, 15, L"abcdefgh\u2026"},  // 8 + 1: just fits without the space
        {L"abcdefgh\nxyz", narrow, 14, L"abcdefg\u2026"},
        {L"abc defgh\nxyz", narrow, 17, L"abc defgh \u2026"},
        {L"abc defgh\nxyz", narrow, 16, L"abc\u2026"},
        {L"abcdefgh\nxyz", wide, 17, L"abcdefgh \u2026"}, // 8 + 1 + 2
        {L"abcdefgh\nxyz", wide, 16, L"abcdefgh\u2026"},  // 8 + 2
        {L"abcdefgh\nxyz", wide, 15, L"abcdefg\u2026"},
        {L"abc defgh\nxyz", wide, 18, L"abc defgh \u2026"},
        {L"abc defgh\nxyz", wide, 17, L"abc\u2026"},
        {L"ab cdefgh i\nxyz", wide, 17, L"ab cdefgh\u2026"}, // 9 + 2 in place of the last word
        {L"ab cdefgh i\nxyz", wide, 16, L"ab\u2026"},
        {L"a bcdefgh\nxyz", narrow, 15, L"a\u2026"}, // the first word alone
        // A caption cut after a space ends in the mark without it.
        {L"abcdefgh\nxyz", narrow, 16, L"abcdefgh \u2026", L"Abcdefgh ijk", L" Abcdefgh\u2026 "},
    };
    for (const auto &row : rows) {
        const BoxContents box{row.caption, L"", row.text, {L"OK"}, false};
        const BoxLayout layout = lay_out_box(box, 4, row.cols, row.terminal);
        const std::string what =
            "on " + std::to_string(row.cols) + " columns" + (row.terminal.ambiguous_wide ? " (ambiguous wide)" : "");
        ASSERT_EQ(layout.lines.size(), 1U) << what;
        EXPECT_EQ(layout.lines[0], row.last) << what;
        EXPECT_EQ(layout.caption, row.caption_shown) << what;
        EXPECT_EQ(layout.mark_at.col - layout.left - box_size::frame, box_size::padding) << what;
        expect_whole(box, layout, 4, row.cols, row.terminal, what);
    }
    (void)std::setlocale(LC_CTYPE, "C");
}

TEST(LayOutBox, BelowTheMinimumKeepsTheMinimumFromTheCorner)
{
    (void)std::setlocale(LC_CTYPE, "C.UTF-8");
    for (const TerminalTraits terminal : {narrow, wide}) {
        for (const auto &[rows, cols] : {std::pair{1, 1}, std::pair{1, 2}, std::pair{2, 2}, std::pair{3, 80}}) {
            const BoxLayout layout = lay_out_box(contents(2), rows, cols, terminal);
            EXPECT_FALSE(layout.fits);
            EXPECT_EQ(layout.top, rows < 4 ? 0 : layout.top);
            EXPECT_EQ(layout.height, 4) << rows;
            EXPECT_GE(layout.width, 19) << cols;
            EXPECT_FALSE(layout.shadow);
            EXPECT_EQ(layout.faces.size(), 2U);
        }
    }
    (void)std::setlocale(LC_CTYPE, "C");
}

/*** Layout ***/

TEST(Wrap, BreaksAtLineFeedsThenSpaces)
{
    using Lines = std::vector<std::wstring>;
    // Empty text still gives one empty line, and so does the space between two line feeds. Blanks
    // inside a line are kept, but those at a break vanish: "one   two" at width 4 becomes "one"
    // and "two". A word longer than the width is chopped into pieces of that width. Width 0 acts
    // like 1, since otherwise no character would ever fit.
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
        EXPECT_EQ(wrap(row.text, row.width, narrow), row.lines) << "width " << row.width;
}

TEST(Wrap, NeverExceedsTheWidthForTheProgramsTexts)
{
    (void)std::setlocale(LC_CTYPE, "C.UTF-8");
    for (const TerminalTraits terminal : {narrow, wide}) {
        // (One column holds no character of two.)
        const int least = terminal.ambiguous_wide ? 2 : 1;
        for (const dialogs::Dialog &dialog : dialogs::all()) {
            const std::wstring text = widen(dialog.text_utf8);
            // Each width is tried, because a line that is one column too long appears only where a
            // word happens to end at the limit.
            for (int width = least; width <= 70; ++width) {
                for (const std::wstring &line : wrap(text, width, terminal))
                    EXPECT_LE(text_width(line, terminal), width) << "dialog " << dialog.number;
            }
        }
    }
    (void)std::setlocale(LC_CTYPE, "C");
}

} // namespace
