// The terminals known to speak xterm's control sequences, and the description each
// terminal type is drawn with.

#include "terminal_types.h"

#include "environment.h"

namespace ausweg {
namespace {

// Which terminal types a row of the table names.
enum class Reach {
    Exact,  // that name alone
    Family, // that name, and that name followed by '-' and anything: its variants
    Not,    // that name alone, which is not one of them though a family takes it in
};

struct XtermLike {
    std::string_view name;
    Reach reach;
};

// The terminals known to speak xterm's control sequences, its SGR mouse (1006) and
// bracketed paste among them. A name with no description on a system is drawn as
// xterm-256color; one with a description that leaves bracketed paste out gets it all
// the same.
constexpr XtermLike xterm_like[] = {
    {"xterm", Reach::Family},   // xterm, and the terminals named after it: xterm-kitty, xterm-ghostty
    {"xterm-vt52", Reach::Not}, // xterm as a VT52, which has none of these sequences
    {"rxvt", Reach::Family},    // rxvt-unicode: rxvt-unicode, rxvt-unicode-256color
    {"tmux", Reach::Family},
    {"kitty", Reach::Family}, // kitty's own names beside xterm-kitty: kitty, kitty-direct
    {"ghostty", Reach::Family},
    {"alacritty", Reach::Family}, // alacritty, alacritty-direct
    {"foot", Reach::Family},      // foot, foot-direct
    {"wezterm", Reach::Exact},
    {"st", Reach::Family},     // the simple terminal: st, st-256color, st-direct; st52 is an Atari ST's VT52
    {"stterm", Reach::Family}, // st's names on Debian: stterm, stterm-256color
};

// True when `row` names the terminal type `term`.
bool names(const XtermLike &row, std::string_view term)
{
    if (term == row.name)
        return true;
    return row.reach == Reach::Family && term.size() > row.name.size() + 1 &&
           term.substr(0, row.name.size()) == row.name && term[row.name.size()] == '-';
}

} // namespace

bool speaks_xterm(std::string_view term)
{
    bool speaks = false;
    for (const XtermLike &row : xterm_like) {
        if (!names(row, term))
            continue;
        // A name set apart is never one, whichever family takes it in.
        if (row.reach == Reach::Not)
            return false;
        speaks = true;
    }
    return speaks;
}

const char *description_for(const char *term, bool described)
{
    if (!is_set(term))
        return nullptr;
    if (described)
        return term;
    return speaks_xterm(term) ? xterm_description : nullptr;
}

} // namespace ausweg
