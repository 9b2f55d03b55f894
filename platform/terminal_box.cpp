// Full-screen boxes on the controlling terminal, drawn with ncursesw.

#include "box.h"
#include "keys.h"
#include "layout.h"
#include "text.h"
#include "tty.h"

#include <curses.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace ausweg {
namespace {

/*** Terminal set-up and restore ***/

// How long a lone Escape waits for the rest of a key sequence, in milliseconds.
constexpr int escape_delay_ms = 25;

// How long one wait for a key lasts before pending signals are looked at again.
constexpr int key_poll_ms = 100;

SCREEN *screen = nullptr;
FILE *screen_out = nullptr;
FILE *screen_in = nullptr;
bool colour = false;
bool terminal_lost = false;

// The signals that end the program with the terminal restored.
constexpr int handled_signals[] = {SIGINT, SIGTERM, SIGHUP};

// Set by the handlers of those signals; the key loop acts on it.
volatile std::sig_atomic_t pending_signal = 0;

void on_signal(int signal)
{
    pending_signal = signal;
}

// True when `signal` is caught by on_signal, that is, was not ignored at start.
bool handles(int signal)
{
    struct sigaction current {};
    return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == on_signal;
}

// A stream of its own on a copy of `fd`, or null.
FILE *open_stream(int fd, const char *mode)
{
    const int copy = dup(fd);
    FILE *stream = copy >= 0 ? fdopen(copy, mode) : nullptr;
    if (stream == nullptr && copy >= 0)
        close(copy);
    return stream;
}

void close_streams()
{
    for (FILE **stream : {&screen_out, &screen_in}) {
        if (*stream != nullptr)
            (void)std::fclose(*stream);
        *stream = nullptr;
    }
}

// Leaves the terminal as it was found: screen contents, modes and cursor. Runs at exit.
void restore_terminal()
{
    if (screen == nullptr)
        return;
    // A terminal without an alternate screen would keep the last box on show.
    const char *leave_alternate = tigetstr("rmcup");
    if (leave_alternate == nullptr || leave_alternate == reinterpret_cast<char *>(-1)) {
        erase();
        refresh();
    }
    endwin();
    delscreen(screen);
    screen = nullptr;
    close_streams();
}

// Restores the terminal and ends the process by the signal that was caught.
[[noreturn]] void die_of(int signal)
{
    restore_terminal();
    (void)std::signal(signal, SIG_DFL);
    (void)std::raise(signal);
    std::_Exit(128 + signal);
}

// Colour pairs for the icon marks.
enum class Pair : short { Error = 1, Question, Warning, Information };

void start_colours()
{
    const char *no_colour = std::getenv("NO_COLOR");
    if (!has_colors() || (no_colour != nullptr && *no_colour != '\0') || start_color() != OK)
        return;
    use_default_colors();
    init_pair(static_cast<short>(Pair::Error), COLOR_RED, -1);
    init_pair(static_cast<short>(Pair::Question), COLOR_CYAN, -1);
    init_pair(static_cast<short>(Pair::Warning), COLOR_YELLOW, -1);
    init_pair(static_cast<short>(Pair::Information), COLOR_BLUE, -1);
    colour = true;
}

// Takes over the controlling terminal for the boxes; false, with the terminal left
// alone, when it is missing or cannot address the cursor.
bool open_terminal()
{
    const int fd = controlling_terminal();
    const char *term = std::getenv("TERM");
    if (fd < 0 || !addresses_cursor(term, fd))
        return false;

    // Signals the process was started to ignore (nohup, a background job) stay ignored.
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    for (int signal : handled_signals) {
        struct sigaction previous {};
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
            (void)sigaction(signal, &action, nullptr);
    }

    screen_out = open_stream(fd, "w");
    screen_in = open_stream(fd, "r");
    if (screen_out != nullptr && screen_in != nullptr)
        screen = newterm(term, screen_out, screen_in);
    if (screen == nullptr || std::atexit(restore_terminal) != 0) {
        if (screen != nullptr)
            restore_terminal();
        close_streams();
        for (int signal : handled_signals) {
            if (handles(signal))
                (void)std::signal(signal, SIG_DFL);
        }
        return false;
    }

    cbreak();
    typeahead(-1); // paint each box whole, even while keys are waiting
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    set_escdelay(escape_delay_ms);
    wtimeout(stdscr, key_poll_ms);
    curs_set(0);
    mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON1_CLICKED, nullptr);
    mouseinterval(0);
    start_colours();
    // curses flushes its output after every cursor move until the screen has been
    // suspended once; suspending it now lets each box go out in one write.
    endwin();
    refresh();
    return true;
}

/*** Drawing ***/

// Widest text line before it is wrapped, in columns.
constexpr int max_text_width = 60;
// Columns between the frame and the contents.
constexpr int padding = 2;
// Columns between the icon mark and the text, and between two buttons.
constexpr int gap = 2;

// A box ready for the screen: wide texts and the button labels.
struct Shown {
    std::wstring caption;
    std::wstring text;
    std::vector<std::wstring> labels;
    Buttons buttons;
    Icon icon;
};

// Where a button was last drawn, for mouse clicks.
struct Hit {
    int y, x, width;
};

attr_t icon_attributes(Icon icon)
{
    attr_t attributes = A_BOLD;
    if (!colour || icon == Icon::None)
        return attributes;
    const auto pair = [](Pair p) { return static_cast<attr_t>(COLOR_PAIR(static_cast<short>(p))); };
    switch (icon) {
    case Icon::Error:
        return attributes | pair(Pair::Error);
    case Icon::Question:
        return attributes | pair(Pair::Question);
    case Icon::Warning:
        return attributes | pair(Pair::Warning);
    default:
        return attributes | pair(Pair::Information);
    }
}

// Draws one character where it fits on the screen; nothing where it does not.
void put(int y, int x, const cchar_t *ch)
{
    if (y >= 0 && y < LINES && x >= 0 && x < COLS)
        mvadd_wch(y, x, ch);
}

// Draws a string from (y, x) on, clipped to the screen; returns the column after it.
int put(int y, int x, std::wstring_view text, attr_t attributes = A_NORMAL)
{
    for (wchar_t ch : text) {
        const int width = column_width(ch);
        if (y >= 0 && y < LINES && x >= 0 && x + width <= COLS) {
            const wchar_t one[2] = {ch, L'\0'};
            cchar_t cell;
            setcchar(&cell, one, attributes & ~A_COLOR, static_cast<short>(PAIR_NUMBER(attributes)), nullptr);
            mvadd_wch(y, x, &cell);
        }
        x += width;
    }
    return x;
}

void draw_frame(int top, int left, int height, int width)
{
    const int bottom = top + height - 1;
    const int right = left + width - 1;
    for (int x = left + 1; x < right; ++x) {
        put(top, x, WACS_HLINE);
        put(bottom, x, WACS_HLINE);
    }
    for (int y = top + 1; y < bottom; ++y) {
        put(y, left, WACS_VLINE);
        put(y, right, WACS_VLINE);
    }
    put(top, left, WACS_ULCORNER);
    put(top, right, WACS_URCORNER);
    put(bottom, left, WACS_LLCORNER);
    put(bottom, right, WACS_LRCORNER);
}

// Paints the whole box centred on the screen with button `focus` focused, and
// returns where the buttons are.
std::vector<Hit> draw(const Shown &box, int focus)
{
    const char *ascii_mark = icon_mark(box.icon);
    const std::wstring mark(ascii_mark, ascii_mark + std::strlen(ascii_mark));
    const int mark_width = mark.empty() ? 0 : text_width(mark) + gap;
    const int room = COLS - 2 - 2 * padding - mark_width;
    const std::vector<std::wstring> lines = wrap(box.text, std::clamp(room, 8, max_text_width));

    int text_columns = 0;
    for (const std::wstring &line : lines)
        text_columns = std::max(text_columns, text_width(line));
    int buttons_width = 0;
    for (const std::wstring &label : box.labels)
        buttons_width += text_width(label) + 4 + (buttons_width > 0 ? gap : 0);
    const int inner = std::max({mark_width + text_columns, buttons_width, text_width(box.caption) + 2});

    const int width = inner + 2 * padding + 2;
    const int height = static_cast<int>(lines.size()) + 5;
    const int top = std::max(0, (LINES - height) / 2);
    const int left = std::max(0, (COLS - width) / 2);

    erase();
    draw_frame(top, left, height, width);
    put(top, left + 2, L" " + box.caption + L" ", A_BOLD);

    const int text_left = left + 1 + padding;
    if (!mark.empty())
        put(top + 2, text_left, mark, icon_attributes(box.icon));
    for (size_t i = 0; i < lines.size(); ++i)
        put(top + 2 + static_cast<int>(i), text_left + mark_width, lines[i]);

    std::vector<Hit> hits;
    const int row = top + height - 2;
    int x = left + 1 + padding + (inner - buttons_width) / 2;
    for (size_t i = 0; i < box.labels.size(); ++i) {
        const std::wstring face = L"[ " + box.labels[i] + L" ]";
        const bool focused = static_cast<int>(i) == focus;
        const int end = put(row, x, face, focused ? A_REVERSE | A_BOLD : A_NORMAL);
        hits.push_back({row, x, end - x});
        if (focused)
            move(std::clamp(row, 0, LINES - 1), std::clamp(x + 2, 0, COLS - 1));
        x = end + gap;
    }
    refresh();
    return hits;
}

/*** Input ***/

// The button under a mouse event, or -1.
int button_at(const std::vector<Hit> &hits, int y, int x)
{
    for (size_t i = 0; i < hits.size(); ++i) {
        if (y == hits[i].y && x >= hits[i].x && x < hits[i].x + hits[i].width)
            return static_cast<int>(i);
    }
    return -1;
}

Shown prepare(const Box &box)
{
    Shown shown{widen(to_locale(box.caption)), widen(to_locale(box.text)), {}, box.buttons, box.icon};
    if (box.buttons == Buttons::Ok) {
        shown.labels = {L"OK"};
    } else {
        const YesNoLabels labels = yes_no_labels();
        shown.labels = {widen(labels.yes), widen(labels.no)};
    }
    return shown;
}

int show_terminal_box(const Box &box)
{
    if (terminal_lost)
        return 0;
    const Shown shown = prepare(box);
    int focus = 0;

    // Repaint the whole screen, so that a box like the one before still shows as new.
    clearok(curscr, TRUE);
    std::vector<Hit> hits = draw(shown, focus);
    if (rings_bell(box.icon))
        beep();

    for (;;) {
        // Keys are read byte by byte: a stray byte that is no character must not take
        // the key after it along, as decoding characters would.
        const int key = wgetch(stdscr);
        if (pending_signal != 0)
            die_of(pending_signal);
        if (key == ERR) {
            if (terminal_gone(controlling_terminal())) {
                // The terminal has hung up. Its SIGHUP may not have arrived yet: end
                // by it now, unless the program was started to ignore it.
                if (handles(SIGHUP))
                    die_of(SIGHUP);
                terminal_lost = true;
                return 0;
            }
            continue;
        }

        std::optional<Ending> ending;
        const int before = focus;
        if (key == KEY_RESIZE) {
            clearok(curscr, TRUE);
            hits = draw(shown, focus);
            continue;
        }
        if (key == KEY_MOUSE) {
            MEVENT event{};
            if (getmouse(&event) != OK)
                continue;
            const int button = button_at(hits, event.y, event.x);
            if (button < 0)
                continue;
            focus = button;
            if ((event.bstate & (BUTTON1_RELEASED | BUTTON1_CLICKED)) != 0)
                ending = button_ending(shown.buttons, button);
        } else {
            ending = press_key(shown.buttons, focus, key_from_curses(key));
        }

        if (ending) {
            const int result = result_for(shown.buttons, *ending);
            if (result != stays_open)
                return result;
        }
        if (focus != before)
            hits = draw(shown, focus);
    }
}

} // namespace

const Backend terminal_backend{open_terminal, show_terminal_box};

} // namespace ausweg
