// Which terminal types speak xterm's control sequences, and the description each is
// drawn with.

#include "terminal_types.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace ausweg;

// What a terminal type gets on a system that has no description of it: xterm's, with
// its bracketed paste, or the line-by-line prompts.
const struct {
    const char *term;
    bool speaks_xterm;
} undescribed[] = {
    // The terminals people use, as they name themselves.
    {"xterm-kitty", true},
    {"xterm-ghostty", true},
    {"alacritty", true},
    {"foot", true},
    {"wezterm", true},
    {"st-256color", true},
    // The families around them.
    {"xterm", true},
    {"xterm-direct", true},
    {"kitty", true},
    {"kitty-direct", true},
    {"ghostty", true},
    {"alacritty-direct", true},
    {"foot-direct", true},
    {"st", true},
    {"st-direct", true},
    {"stterm-256color", true},
    {"rxvt-unicode-256color", true},
    {"tmux-direct", true},
    // VT52 terminals, whose names start like those of xterm and st.
    {"xterm-vt52", false},
    {"st52", false},
    {"st52-m", false},
    {"stv52", false},
    // Names that only start like one of them.
    {"xterm-", false},
    {"stx", false},
    {"footer", false},
    {"wezterm-foo", false},
    {"kitty+common", false},
    {"foot+base", false},
    // Others, and no name at all.
    {"screen", false},
    {"vt100", false},
    {"linux", false},
    {"dumb", false},
    {"no-such-terminal", false},
    {"", false},
};

TEST(SpeaksXterm, HoldsForTheTerminalsKnownToAndNoOther)
{
    for (const auto &row : undescribed)
        EXPECT_EQ(speaks_xterm(row.term), row.speaks_xterm) << "\"" << row.term << "\"";
}

TEST(DescriptionFor, IsXtermsForAnUndescribedTerminalThatSpeaksItAndNoneForOthers)
{
    for (const auto &row : undescribed) {
        const char *description = description_for(row.term, false);
        if (row.speaks_xterm)
            EXPECT_STREQ(description, "xterm-256color") << row.term;
        else
            EXPECT_EQ(description, nullptr) << row.term;
    }
}

TEST(DescriptionFor, IsTheTerminalsOwnWhereItHasOne)
{
    for (const char *term : {"xterm-kitty", "alacritty", "st-256color", "xterm-vt52", "st52", "vt100", "dumb"})
        EXPECT_STREQ(description_for(term, true), term);
    EXPECT_EQ(description_for(nullptr, false), nullptr);
    EXPECT_EQ(description_for("", true), nullptr);
}

} // namespace
