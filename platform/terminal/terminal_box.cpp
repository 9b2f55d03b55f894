// Full-screen boxes on the controlling terminal, drawn with ncursesw.

#include "backend.h"
#include "curses_keys.h"
#include "keys.h"
#include "layout.h"
#include "marks.h"
#include "terminal_session.h"
#include "text.h"
#include "tty.h"

#include <curses.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace ausweg {
namespace {

/*** Colours ***/

// Colour pairs: one for the mark of each icon, and the shadow's.
short mark_pair(Icon icon)
{
    return static_cast<short>(static_cast<int>(icon) + 1);
}

// Defines the colour pairs of the marks, once for each screen.
void define_pairs()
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

attr_t mark_attributes(Icon icon)
{
    if (!terminal.colour || icon == Icon::None)
        return A_BOLD;
    return static_cast<attr_t>(COLOR_PAIR(mark_pair(icon)));
}

/*** Drawing ***/

// Whether the screen's bottom-right cell may be written. curses writes it without
// scrolling on any screen a box fits; on a smaller one (a single column) it cannot,
// and it is left alone.
bool last_cell_writable = true;

// True for a cell on the screen that may be written.
bool writable(int y, int x)
{
    const bool last_cell = y == LINES - 1 && x == COLS - 1;
    return y >= 0 && y < LINES && x >= 0 && x < COLS && (last_cell_writable || !last_cell);
}

void put(int y, int x, const cchar_t *ch)
{
    if (writable(y, x))
        mvadd_wch(y, x, ch);
}

// Draws a string from (y, x) on, clipped to the screen; returns the column after it.
int put(int y, int x, std::wstring_view text, attr_t attributes = A_NORMAL)
{
    for (wchar_t ch : text) {
        const int width = column_width(ch);
        if (writable(y, x) && writable(y, x + width - 1)) {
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
const cchar_t *frame_cell(const cchar_t *line, wchar_t plain)
{
    if (!ambiguous_wide())
        return line;
    static cchar_t cell; // curses copies it at once
    const wchar_t one[2] = {plain, L'\0'};
    setcchar(&cell, one, A_NORMAL, 0, nullptr);
    return &cell;
}

void draw_frame(int top, int left, int height, int width)
{
    const int bottom = top + height - 1;
    const int right = left + width - 1;
    for (int x = left + 1; x < right; ++x) {
        put(top, x, frame_cell(WACS_HLINE, L'-'));
        put(bottom, x, frame_cell(WACS_HLINE, L'-'));
    }
    for (int y = top + 1; y < bottom; ++y) {
        put(y, left, frame_cell(WACS_VLINE, L'|'));
        put(y, right, frame_cell(WACS_VLINE, L'|'));
    }
    put(top, left, frame_cell(WACS_ULCORNER, L'+'));
    put(top, right, frame_cell(WACS_URCORNER, L'+'));
    put(bottom, left, frame_cell(WACS_LLCORNER, L'+'));
    put(bottom, right, frame_cell(WACS_LRCORNER, L'+'));
}

// A one-cell shadow right of and below the frame, in reverse video of the terminal's
// own colours, so that it follows the terminal's scheme, light or dark.
void draw_shadow(const BoxLayout &layout)
{
    const std::wstring below(static_cast<size_t>(layout.width), L' ');
    put(layout.top + layout.height, layout.left + box_size::shadow, below, A_REVERSE);
    for (int y = layout.top + box_size::shadow; y <= layout.top + layout.height; ++y)
        put(y, layout.left + layout.width, L" ", A_REVERSE);
}

// Paints the box on a cleared screen with button `focus` focused, the cursor on it.
void draw(const BoxLayout &layout, Icon icon, const std::wstring &mark, int focus)
{
    define_pairs();
    last_cell_writable = layout.fits;
    erase();
    if (layout.shadow)
        draw_shadow(layout);
    draw_frame(layout.top, layout.left, layout.height, layout.width);
    put(layout.caption_at.row, layout.caption_at.col, layout.caption, A_BOLD);
    if (!mark.empty())
        put(layout.mark_at.row, layout.mark_at.col, mark, mark_attributes(icon));
    for (size_t i = 0; i < layout.lines.size(); ++i)
        put(layout.text_at.row + static_cast<int>(i), layout.text_at.col, layout.lines[i]);
    for (size_t i = 0; i < layout.faces.size(); ++i) {
        const bool focused = static_cast<int>(i) == focus;
        put(layout.buttons[i].row, layout.buttons[i].col, layout.faces[i], focused ? A_REVERSE | A_BOLD : A_NORMAL);
    }
    // Terminals that cannot hide the cursor show it where the focus is.
    const Spot at = layout.buttons[static_cast<size_t>(focus)];
    move(std::clamp(at.row, 0, LINES - 1), std::clamp(at.col + 2, 0, COLS - 1));
    refresh();
}

/*** Input ***/

// The button under a mouse event, or -1.
int button_at(const BoxLayout &layout, int y, int x)
{
    for (size_t i = 0; i < layout.faces.size(); ++i) {
        const Spot at = layout.buttons[i];
        if (y == at.row && x >= at.col && x < at.col + text_width(layout.faces[i]))
            return static_cast<int>(i);
    }
    return -1;
}

// Reads what follows an Escape: the Escape key when it came alone, Other for a key
// sequence or an Alt key, read whole.
Key read_after_escape()
{
    EscapeSequence sequence;
    wtimeout(stdscr, escape_delay_ms);
    Key key = Key::Other;
    for (bool reading = true; reading;) {
        const int ch = wgetch(stdscr);
        switch (sequence.feed(ch == ERR ? EscapeSequence::nothing : ch)) {
        case EscapeSequence::Verdict::More:
            continue;
        case EscapeSequence::Verdict::EscapeAndAnother:
            (void)ungetch(ch);
            key = Key::Escape;
            break;
        case EscapeSequence::Verdict::Escape:
            key = Key::Escape;
            break;
        case EscapeSequence::Verdict::Ignored:
            break;
        }
        reading = false;
    }
    wtimeout(stdscr, key_poll_ms);
    return key;
}

BoxContents contents_of(const Box &box)
{
    const char *mark = icon_mark(box.icon);
    BoxContents contents{widen(to_locale(box.caption)),
                         std::wstring(mark, mark + std::strlen(mark)),
                         widen(to_locale(box.text)),
                         {},
                         terminal.colour};
    if (box.buttons == Buttons::Ok) {
        contents.labels = {L"OK"};
    } else {
        contents.labels = {widen(to_locale(answers().yes)), widen(to_locale(answers().no))};
    }
    return contents;
}

int show_terminal_box(const Box &box)
{
    if (terminal.lost)
        return 0;
    const BoxContents contents = contents_of(box);
    BoxLayout layout = lay_out_box(contents, LINES, COLS);
    int focus = 0;
    Utf8Decoder pending; // the bytes of a character typed so far

    // Repaint the whole screen, so that a box like the one before still shows as new.
    clearok(curscr, TRUE);
    draw(layout, box.icon, contents.mark, focus);
    if (rings_bell(box.icon))
        beep();

    for (;;) {
        // Keys are read byte by byte and put together as UTF-8 here: a stray byte that
        // is no character must not take the key after it along, as curses' own decoding
        // of characters would.
        const int ch = wgetch(stdscr);
        // Back from a suspension, or on a resized screen: the box laid out afresh.
        bool new_screen = false;
        if (pending_signal == SIGTSTP) {
            pending_signal = 0;
            if (!suspend())
                return 0;
            new_screen = true;
        }
        if (pending_signal != 0)
            die_of(pending_signal);
        if (new_screen || ch == KEY_RESIZE) {
            layout = lay_out_box(contents, LINES, COLS);
            clearok(curscr, TRUE);
            draw(layout, box.icon, contents.mark, focus);
            continue;
        }
        if (ch == ERR) {
            if (terminal_lost(controlling_terminal())) {
                // The terminal has hung up. Its SIGHUP may not have arrived yet: end
                // by it now, unless the program was started to ignore it.
                if (handles(SIGHUP))
                    die_of(SIGHUP);
                terminal.lost = true;
                return 0;
            }
            continue;
        }

        std::optional<Ending> ending;
        const int before = focus;
        if (ch == KEY_MOUSE) {
            MEVENT event{};
            if (getmouse(&event) != OK)
                continue;
            const int button = button_at(layout, event.y, event.x);
            if (button < 0)
                continue;
            focus = button;
            if ((event.bstate & (BUTTON1_RELEASED | BUTTON1_CLICKED)) != 0)
                ending = button_ending(box.buttons, button);
        } else {
            const Key key = ch == 0x1B ? read_after_escape() : key_from_curses(ch, pending);
            ending = press_key(box.buttons, focus, key);
        }

        if (ending) {
            if (const std::optional<int> result = result_for(box.buttons, *ending))
                return *result;
        }
        if (focus != before)
            draw(layout, box.icon, contents.mark, focus);
    }
}

} // namespace

const Backend terminal_backend{open_terminal_session, show_terminal_box};

} // namespace ausweg
