// The test terminal's own width rule, which the terminal tests measure the program's
// boxes by: East Asian wide characters take two columns, ambiguous ones two only on a
// terminal set up for East Asian text.

#include "screen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TestTerminal, MeasuresEachCharacterByItsOwnRule)
{
    const struct {
        const char *text; // UTF-8
        bool ambiguous_wide;
        int columns;
    } rows[] = {
        {"y", false, 1},
        {"はい", false, 4},         // wide
        {"ｙＹ", false, 4},         // full-width
        {"いいえ", true, 6},        // wide whatever the ambiguous ones take
        {"ü", false, 1},            // ambiguous
        {"ü", true, 2},             //
        {"─┘", false, 2},           // line drawing: ambiguous
        {"─┘", true, 4},            //
        {"Да", true, 4},            // Cyrillic: ambiguous
        {"Hə", true, 2},            // ə: neither
        {"a\xE2\x80\xA6", true, 3}, // …: ambiguous
    };
    for (const auto &row : rows) {
        Screen screen(4, 20);
        screen.ambiguous_wide = row.ambiguous_wide;
        screen.feed(row.text);
        EXPECT_EQ(screen.cursor().second, row.columns) << row.text << (row.ambiguous_wide ? " (wide)" : "");
        EXPECT_EQ(screen.row(0).rfind(row.text, 0), 0U) << row.text << " reads back as " << screen.row(0);
    }
}

} // namespace
