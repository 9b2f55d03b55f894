// The icons' names, their marks, their colours and which kinds alert.

#include "marks.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

using namespace ausweg;

// The names the web page knows its icons and kinds of box by.
TEST(IconName, NamesEachKindAndNoneForNoIcon)
{
    const struct {
        Icon icon;
        const char *name;
    } cases[] = {{Icon::None, ""},
                 {Icon::Error, "error"},
                 {Icon::Question, "question"},
                 {Icon::Warning, "warning"},
                 {Icon::Information, "information"}};
    for (const auto &c : cases)
        EXPECT_STREQ(icon_name(c.icon), c.name) << c.name;
}

// Which kinds sound, or ring where no sound can be played, on every medium: those
// the platform's default sound scheme gives a sound.
TEST(Alerts, ErrorWarningAndInformationDoAQuestionAndNoIconDoNot)
{
    const struct {
        Icon icon;
        bool alerts;
    } rows[] = {{Icon::Error, true},
                {Icon::Warning, true},
                {Icon::Information, true},
                {Icon::Question, false},
                {Icon::None, false}};
    for (const auto &row : rows)
        EXPECT_EQ(alerts(row.icon), row.alerts) << icon_name(row.icon);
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

} // namespace
