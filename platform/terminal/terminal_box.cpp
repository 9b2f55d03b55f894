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

// The terminal the boxes are shown on, while they are.
TerminalSession session;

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
        const int width = column_width(ch);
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
const cchar_t *frame_cell(const cchar_t *line, wchar_t plain)
{
    if (!ambiguous_wide())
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
        put(canvas, top, x, frame_cell(WACS_HLINE, L'-'));
        put(canvas, bottom, x, frame_cell(WACS_HLINE, L'-'));
    }
    for (int y = top + 1; y < bottom; ++y) {
        put(canvas, y, left, frame_cell(WACS_VLINE, L'|'));
        put(canvas, y, right, frame_cell(WACS_VLINE, L'|'));
    }
    put(canvas, top, left, frame_cell(WACS_ULCORNER, L'+'));
    put(canvas, top, right, frame_cell(WACS_URCORNER, L'+'));
    put(canvas, bottom, left, frame_cell(WACS_LLCORNER, L'+'));
    put(canvas, bottom, right, frame_cell(WACS_LRCORNER, L'+'));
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

// Paints the box on a cleared screen with button `focus` focused, the cursor on it.
void draw(const TerminalSession &terminal, const BoxLayout &layout, Icon icon, const std::wstring &mark, int focus)
{
    define_pairs(terminal);
    Canvas canvas;
    canvas.last_cell_writable = layout.fits;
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

// What one wait for input brought.
enum class InputKind {
    Key,    // a key, a mouse event or a byte, in `ch`
    Redraw, // a new screen: resized, or back from a suspension
    Lost,   // the terminal has gone away
};

// One input for the box, and the key it brought.
struct Input {
    InputKind kind = InputKind::Key;
    int ch = ERR; // what wgetch reported, for a key

    static Input key(int ch) { return {InputKind::Key, ch}; }
    static Input redraw() { return {InputKind::Redraw, ERR}; }
    static Input lost() { return {InputKind::Lost, ERR}; }
};

// Longest bracketed paste read whole, in bytes (a key sequence within it counts as
// one); what a longer one brings after that is read as keys.
constexpr int paste_limit = 64 * 1024;

// How long a bracketed paste waits for its next byte before it is given up as one
// whose end never comes, in milliseconds; what follows is read as keys.
constexpr int paste_wait_ms = 100;

// Reads once from the terminal, within the wait set on stdscr, and acts on signals
// and a hang-up as next_input does; nothing when no key came in time.
std::optional<Input> read_once(TerminalSession &terminal)
{
    // Keys are read byte by byte: a stray byte that is no character must not take
    // the key after it along, as decoding characters would.
    const int ch = wgetch(stdscr);
    switch (act_on_signals(terminal)) {
    case Signalled::Nothing:
        break;
    case Signalled::Resumed:
        return Input::redraw();
    case Signalled::Lost:
        return Input::lost();
    }
    if (ch == KEY_RESIZE)
        return Input::redraw();
    if (ch != ERR)
        return Input::key(ch);
    if (terminal_lost(controlling_terminal())) {
        hung_up(terminal);
        return Input::lost();
    }
    return std::nullopt;
}

// Reads a bracketed paste up to its end, so that what was pasted does nothing; gives
// it up after paste_limit, or when nothing more of it comes within paste_wait_ms. A
// redraw or a lost terminal met on the way, to be handled after it.
std::optional<Input> read_past_paste(TerminalSession &terminal)
{
    wtimeout(stdscr, paste_wait_ms);
    std::optional<Input> met;
    for (int read = 0; read < paste_limit; ++read) {
        const std::optional<Input> input = read_once(terminal);
        if (!input || (input->kind == InputKind::Key && input->ch == paste_ends_key))
            break;
        if (input->kind == InputKind::Lost) {
            met = input;
            break;
        }
        if (input->kind == InputKind::Redraw)
            met = input;
    }
    wtimeout(stdscr, key_poll_ms);
    return met;
}

// Waits for the next input of the box on `terminal`. Signals that end the program end
// it here, Ctrl-Z suspends it, a terminal that has hung up ends the program by SIGHUP
// unless that is ignored, and a bracketed paste is read past; what is left for the
// box is a key, a redraw or a lost terminal.
Input next_input(TerminalSession &terminal)
{
    for (;;) {
        const std::optional<Input> input = read_once(terminal);
        if (!input)
            continue;
        if (input->kind != InputKind::Key || input->ch != paste_begins_key)
            return *input;
        if (const std::optional<Input> met = read_past_paste(terminal))
            return *met;
    }
}

// What `box` shows on `terminal`: its texts in the terminal's characters, its labels,
// and a shadow where colours are used.
BoxContents contents_of(const TerminalSession &terminal, const Box &box)
{
    const char *mark = icon_mark(box.icon);
    BoxContents contents;
    contents.caption = widen(to_locale(box.caption));
    contents.mark = std::wstring(mark, mark + std::strlen(mark));
    contents.text = widen(to_locale(box.text));
    contents.shadow = terminal.colour;
    if (box.buttons == Buttons::Ok) {
        contents.labels = {L"OK"};
    } else {
        contents.labels = {widen(to_locale(answers().yes)), widen(to_locale(answers().no))};
    }
    return contents;
}

// Moves the focus or ends `box` by one key or mouse event `ch`, a byte of a character
// put together in `pending`; the ending, if any.
std::optional<Ending> respond(const Box &box, const BoxLayout &layout, int &focus, int ch, Utf8Decoder &pending)
{
    if (ch == KEY_MOUSE) {
        MEVENT event{};
        if (getmouse(&event) != OK)
            return std::nullopt;
        const int button = button_at(layout, event.y, event.x);
        if (button < 0)
            return std::nullopt;
        focus = button;
        if ((event.bstate & (BUTTON1_RELEASED | BUTTON1_CLICKED)) == 0)
            return std::nullopt;
        return button_ending(box.buttons, button);
    }
    const Key key = ch == 0x1B ? read_after_escape() : key_from_curses(ch, pending);
    return press_key(box.buttons, focus, key);
}

// Shows `box` on the terminal until a key or a click ends it: IDOK, IDYES or IDNO, or
// 0 when the terminal is lost.
int show_terminal_box(const Box &box)
{
    if (session.lost)
        return 0;
    const BoxContents contents = contents_of(session, box);
    BoxLayout layout = lay_out_box(contents, LINES, COLS);
    int focus = 0;
    Utf8Decoder pending; // the bytes of a character typed so far

    // Repaint the whole screen, so that a box like the one before still shows as new.
    clearok(curscr, TRUE);
    draw(session, layout, box.icon, contents.mark, focus);
    if (rings_bell(box.icon))
        beep();

    for (;;) {
        const Input input = next_input(session);
        switch (input.kind) {
        case InputKind::Lost:
            return 0;
        case InputKind::Redraw:
            // The box laid out afresh for the new screen.
            layout = lay_out_box(contents, LINES, COLS);
            clearok(curscr, TRUE);
            draw(session, layout, box.icon, contents.mark, focus);
            continue;
        case InputKind::Key:
            break;
        }
        const int before = focus;
        if (const std::optional<Ending> ending = respond(box, layout, focus, input.ch, pending)) {
            if (const std::optional<int> result = result_for(box.buttons, *ending))
                return *result;
        }
        if (focus != before)
            draw(session, layout, box.icon, contents.mark, focus);
    }
}

// Takes the controlling terminal over for the boxes.
bool open_terminal()
{
    return open_terminal_session(session);
}

} // namespace

const Backend terminal_backend{open_terminal, show_terminal_box};

} // namespace ausweg
