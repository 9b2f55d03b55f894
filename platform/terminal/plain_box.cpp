// Line-by-line boxes, for terminals that cannot address the cursor.

#include "backend.h"
#include "keys.h"
#include "language.h"
#include "marks.h"
#include "text.h"
#include "tty.h"

#include <cerrno>
#include <csignal>
#include <optional>
#include <string>
#include <unistd.h>

namespace ausweg {
namespace {

// Longest answer line kept; the rest of a longer line is read and dropped.
constexpr size_t max_answer = 64;

// Writes all of `text` to the terminal; false when it cannot.
bool write_all(int fd, const std::string &text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

/*** Stopped and continued ***/

// Set by SIGCONT: the program was stopped (Ctrl-Z) and has been continued, and the
// shell has written its own lines over the box meanwhile.
volatile std::sig_atomic_t continued = 0;

void on_continue(int)
{
    continued = 1;
}

// While a box waits for its answer, SIGCONT is caught, and not restarted, so that the
// read waiting for a line returns to show the box again. The disposition before is
// restored when the box ends.
class ContinueWatch {
  public:
    ContinueWatch()
    {
        continued = 0;
        struct sigaction action {};
        action.sa_handler = on_continue;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        watching_ = sigaction(SIGCONT, &action, &previous_) == 0;
    }
    ~ContinueWatch()
    {
        if (watching_)
            (void)sigaction(SIGCONT, &previous_, nullptr);
    }
    ContinueWatch(const ContinueWatch &) = delete;
    ContinueWatch &operator=(const ContinueWatch &) = delete;

  private:
    struct sigaction previous_ {};
    bool watching_ = false;
};

// True once after the program has been continued, when it is in the terminal's
// foreground again: put in the background (bg), it shows nothing until it is brought
// back (fg) and continued once more.
bool continued_in_foreground(int fd)
{
    if (continued == 0)
        return false;
    if (tcgetpgrp(fd) != getpgrp())
        return false;
    continued = 0;
    return true;
}

/*** Lines ***/

// How reading a line ended.
enum class Read { Line, EndOfInput, Lost, Continued };

// Reads one line from the terminal into `line`. End of input is Ctrl-D on a terminal
// that is still there; a read error (EIO) or a terminal that has hung up is a lost
// terminal. Continued: the program was continued in the foreground before the line
// began.
Read read_line(int fd, std::string &line)
{
    line.clear();
    for (;;) {
        if (line.empty() && continued_in_foreground(fd))
            return Read::Continued;
        char ch = 0;
        const ssize_t n = read(fd, &ch, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Read::Lost;
        if (n == 0)
            return terminal_lost(fd) ? Read::Lost : Read::EndOfInput;
        if (ch == '\n')
            return Read::Line;
        if (line.size() < max_answer)
            line += ch;
    }
}

// The box as lines: the caption, then the text behind its icon mark.
std::string render_body(const Box &box)
{
    std::string out = "\n" + to_locale(box.caption) + "\n";
    const std::string mark = box.icon == Icon::None ? "" : std::string(icon_mark(box.icon)) + " ";
    const std::string indent(mark.size(), ' ');
    out += mark;
    for (char ch : to_locale(box.text)) {
        out += ch;
        if (ch == '\n')
            out += indent;
    }
    return out + '\n';
}

// The buttons as a prompt, the default one in brackets.
std::string render_prompt(Buttons buttons)
{
    if (buttons == Buttons::Ok)
        return "[OK] ";
    return "[" + to_locale(answers().yes) + "]/" + to_locale(answers().no) + "? ";
}

// Shows `box` on the terminal `fd` line by line until it is answered: IDOK, IDYES or
// IDNO; nothing when the terminal is lost.
std::optional<int> ask(int fd, const Box &box)
{
    const ContinueWatch watch;
    const std::string body = render_body(box);
    const std::string prompt = render_prompt(box.buttons);
    // What the box takes, said before it asks again.
    const std::string hint = to_locale(answer_hint(box.buttons, answers())) + "\n";
    if (!write_all(fd, (alerts(box.icon) ? "\a" : "") + body))
        return std::nullopt;
    std::string again = prompt;
    std::string line;
    for (;;) {
        if (!write_all(fd, again))
            return std::nullopt;
        std::optional<Ending> ending;
        switch (read_line(fd, line)) {
        case Read::Lost:
            return std::nullopt;
        case Read::Continued:
            // Back from Ctrl-Z and fg: the whole box again, without its bell.
            again = body + prompt;
            continue;
        case Read::EndOfInput:
            // Ctrl-D dismisses the box as Escape does: an OK box is acknowledged, a
            // question is asked again. Either way on a line of its own.
            if (!write_all(fd, "\n"))
                return std::nullopt;
            ending = Ending::Escape;
            break;
        case Read::Line:
            ending = line_ending(box.buttons, line, answers());
            break;
        }
        if (ending) {
            if (const std::optional<int> result = result_for(box.buttons, *ending))
                return *result;
        }
        // Not taken: what the box takes, then the prompt again.
        again = hint + prompt;
    }
}

Opening open_plain()
{
    return {controlling_terminal() >= 0, nullptr};
}

// Shows `box` as ask() does; 0 when the terminal is lost under it.
int show_plain(const Box &box)
{
    const int fd = controlling_terminal();
    const std::optional<int> result = ask(fd, box);
    if (!result)
        lose_terminal(fd);
    return result.value_or(0);
}

} // namespace

const Backend plain_backend{open_plain, show_plain};

} // namespace ausweg
