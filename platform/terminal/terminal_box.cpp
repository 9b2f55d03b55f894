// Full-screen boxes on the controlling terminal, drawn with ncursesw: each box shown
// until a key or a click ends it.

#include "backend.h"
#include "curses_keys.h"
#include "keys.h"
#include "language.h"
#include "layout.h"
#include "marks.h"
#include "terminal_draw.h"
#include "terminal_input.h"
#include "terminal_session.h"
#include "text.h"

#include <curses.h>

#include <cstring>
#include <string>
#include <vector>

namespace ausweg {
namespace {

// The terminal the boxes are shown on, while they are.
TerminalSession session;

// The button under a mouse event at (y, x) on a terminal of `traits`, or -1.
int button_at(const BoxLayout &layout, TerminalTraits traits, int y, int x)
{
    for (size_t i = 0; i < layout.faces.size(); ++i) {
        const Spot at = layout.buttons[i];
        if (y == at.row && x >= at.col && x < at.col + text_width(layout.faces[i], traits))
            return static_cast<int>(i);
    }
    return -1;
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
        const int button = button_at(layout, session.traits, event.y, event.x);
        if (button < 0)
            return std::nullopt;
        focus = button;
        if ((event.bstate & (BUTTON1_RELEASED | BUTTON1_CLICKED)) == 0)
            return std::nullopt;
        return button_ending(box.buttons, button);
    }
    const Key key = ch == 0x1B ? read_after_escape() : key_from_curses(ch, pending, answers());
    // The buttons are drawn from the left in every language.
    return press_key(box.buttons, focus, key, Direction::LeftToRight);
}

// Shows `box` on the terminal until a key or a click ends it: IDOK, IDYES or IDNO, or
// 0 when the terminal is lost.
int show_terminal_box(const Box &box)
{
    if (session.lost)
        return 0;
    const BoxContents contents = contents_of(session, box);
    BoxLayout layout = lay_out_box(contents, LINES, COLS, session.traits);
    int focus = 0;
    Utf8Decoder pending; // the bytes of a character typed so far

    // Repaint the whole screen, so that a box like the one before still shows as new.
    clearok(curscr, TRUE);
    draw(session, layout, box.icon, contents.mark, focus);
    if (alerts(box.icon))
        beep();

    for (;;) {
        const Input input = next_input(session);
        switch (input.kind) {
        case InputKind::Lost:
            return 0;
        case InputKind::Redraw:
            // The box laid out afresh for the new screen.
            layout = lay_out_box(contents, LINES, COLS, session.traits);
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
Opening open_terminal()
{
    return {open_terminal_session(session), nullptr};
}

} // namespace

const Backend terminal_backend{open_terminal, show_terminal_box};

} // namespace ausweg
