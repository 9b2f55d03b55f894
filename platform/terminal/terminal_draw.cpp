// Drawing a box on the terminal with ncursesw: its frame, shadow, texts, icon mark
// and buttons.

#include "terminal_draw.h"

#include "marks.h"

#include <curses.h>

#include <algorithm>

namespace ausweg {
namespace {

/*** Colours ***/

// Colour pairs: one for the mark of each icon, and the shadow's.
short mark_pair(Icon icon)
{
    return static_cast<short>(static_cast<int>(icon) + 1);
}

// Defines the colour pairs of the marks, once for each screen.
void define_pairs(const TerminalSession &terminal)
{
    static const SCREEN *defined_for = nullptr;
    if (!terminal.colour || defined_for == terminal.screen)
        return;
    defined_for = terminal.screen;
    for (Icon icon : {Icon::Error, Icon::Question, Icon::Warning, Icon::Information}) {
        const MarkColours colours = mark_colours(icon);
        init_pair(mark_pair(icon), static_cast<short>(colours.text), static_cast<short>(colours.cell));
    }
}

// How the mark of `icon` is drawn: on a cell of its colour, or bold without colours.
attr_t mark_attributes(const TerminalSession &terminal, Icon icon)
{
    if (!terminal.colour || icon == Icon::None)
        return A_BOLD;
    return static_cast<attr_t>(COLOR_PAIR(mark_pair(icon)));
}

/*** Drawing ***/

// The screen a box is painted on.
struct Canvas {
    // Whether the screen's bottom-right cell may be written. curses writes it without
    // scrolling on any screen a box fits; on a smaller one (a single column) it cannot,
    // and it is left alone.
    bool last_cell_writable = true;
    TerminalTraits traits; // how the terminal draws what the layout measures
};

// True for a cell on the screen that may be written.
bool writable(const Canvas &canvas, int y, int x)
{
    const bool last_cell = y == LINES - 1 && x == COLS - 1;
    return y >= 0 && y < LINES && x >= 0 && x < COLS && (canvas.last_cell_writable || !last_cell);
}

// Draws one character cell at (y, x), when that cell may be written.
void put(const Canvas &canvas, int y, int x, const cchar_t *ch)
{
    if (writable(canvas, y, x))
        mvadd_wch(y, x, ch);
}

// Draws a string from (y, x) on, clipped to the screen; returns the column after it.
int put(const Canvas &canvas, int y, int x, std::wstring_view text, attr_t attributes = A_NORMAL)
{
    for (wchar_t ch : text) {
        const int width = column_width(ch, canvas.traits);
        if (writable(canvas, y, x) && writable(canvas, y, x + width - 1)) {
            const wchar_t one[2] = {ch, L'\0'};
            cchar_t cell;
            setcchar(&cell, one, attributes & ~A_COLOR, static_cast<short>(PAIR_NUMBER(attributes)), nullptr);
            mvadd_wch(y, x, &cell);
        }
        x += width;
    }
    return x;
}

// A cell of the frame: the terminal's line drawing `line`, or the ASCII `plain` where
// the terminal draws ambiguous characters, and so line drawing, two columns wide.
const cchar_t *frame_cell(const Canvas &canvas, const cchar_t *line, wchar_t plain)
{
    if (!canvas.traits.ambiguous_wide)
        return line;
    static cchar_t cell; // curses copies it at once
    const wchar_t one[2] = {plain, L'\0'};
    setcchar(&cell, one, A_NORMAL, 0, nullptr);
    return &cell;
}

// Draws the frame whose top-left corner is (top, left).
void draw_frame(const Canvas &canvas, int top, int left, int height, int width)
{
    const int bottom = top + height - 1;
    const int right = left + width - 1;
    for (int x = left + 1; x < right; ++x) {
        put(canvas, top, x, frame_cell(canvas, WACS_HLINE, L'-'));
        put(canvas, bottom, x, frame_cell(canvas, WACS_HLINE, L'-'));
    }
    for (int y = top + 1; y < bottom; ++y) {
        put(canvas, y, left, frame_cell(canvas, WACS_VLINE, L'|'));
        put(canvas, y, right, frame_cell(canvas, WACS_VLINE, L'|'));
    }
    put(canvas, top, left, frame_cell(canvas, WACS_ULCORNER, L'+'));
    put(canvas, top, right, frame_cell(canvas, WACS_URCORNER, L'+'));
    put(canvas, bottom, left, frame_cell(canvas, WACS_LLCORNER, L'+'));
    put(canvas, bottom, right, frame_cell(canvas, WACS_LRCORNER, L'+'));
}

// A one-cell shadow right of and below the frame, in reverse video of the terminal's
// own colours, so that it follows the terminal's scheme, light or dark.
void draw_shadow(const Canvas &canvas, const BoxLayout &layout)
{
    const std::wstring below(static_cast<size_t>(layout.width), L' ');
    put(canvas, layout.top + layout.height, layout.left + box_size::shadow, below, A_REVERSE);
    for (int y = layout.top + box_size::shadow; y <= layout.top + layout.height; ++y)
        put(canvas, y, layout.left + layout.width, L" ", A_REVERSE);
}

} // namespace

void draw(const TerminalSession &terminal, const BoxLayout &layout, Icon icon, const std::wstring &mark, int focus)
{
    define_pairs(terminal);
    Canvas canvas;
    canvas.last_cell_writable = layout.fits;
    canvas.traits = terminal.traits;
    erase();
    if (layout.shadow)
        draw_shadow(canvas, layout);
    draw_frame(canvas, layout.top, layout.left, layout.height, layout.width);
    put(canvas, layout.caption_at.row, layout.caption_at.col, layout.caption, A_BOLD);
    if (!mark.empty())
        put(canvas, layout.mark_at.row, layout.mark_at.col, mark, mark_attributes(terminal, icon));
    for (size_t i = 0; i < layout.lines.size(); ++i)
        put(canvas, layout.text_at.row + static_cast<int>(i), layout.text_at.col, layout.lines[i]);
    for (size_t i = 0; i < layout.faces.size(); ++i) {
        const bool focused = static_cast<int>(i) == focus;
        put(canvas, layout.buttons[i].row, layout.buttons[i].col, layout.faces[i],
            focused ? A_REVERSE | A_BOLD : A_NORMAL);
    }
    // Terminals that cannot hide the cursor show it where the focus is.
    const Spot at = layout.buttons[static_cast<size_t>(focus)];
    move(std::clamp(at.row, 0, LINES - 1), std::clamp(at.col + 2, 0, COLS - 1));
    refresh();
}

} // namespace ausweg
