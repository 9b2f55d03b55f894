// Reading the input of a box from the terminal: keys, a paste read past, a new
// screen, signals and a hang-up.

#include "terminal_input.h"

#include "tty.h"

#include <optional>

namespace ausweg {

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

namespace {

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
        lose_terminal(terminal);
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

} // namespace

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

} // namespace ausweg
