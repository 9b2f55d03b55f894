// Line-by-line boxes, for terminals that cannot address the cursor.

#include "backend.h"
#include "keys.h"
#include "language.h"
#include "marks.h"
#include "text.h"
#include "tty.h"

#include <cerrno>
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

// How reading a line ended.
enum class Read { Line, EndOfInput, Lost };

// Reads one line from the terminal into `line`. End of input is Ctrl-D on a terminal
// that is still there; a read error (EIO) or a terminal that has hung up is a lost
// terminal.
Read read_line(int fd, std::string &line)
{
    line.clear();
    for (;;) {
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
    const std::string body = (alerts(box.icon) ? "\a" : "") + render_body(box);
    const std::string prompt = render_prompt(box.buttons);
    if (!write_all(fd, body))
        return std::nullopt;
    std::string line;
    for (;;) {
        if (!write_all(fd, prompt))
            return std::nullopt;
        std::optional<Ending> ending;
        switch (read_line(fd, line)) {
        case Read::Lost:
            return std::nullopt;
        case Read::EndOfInput:
            // Ctrl-D dismisses the box as Escape does: an OK box is acknowledged, a
            // question is asked again. Either way on a line of its own.
            if (!write_all(fd, "\n"))
                return std::nullopt;
            ending = Ending::Escape;
            break;
        case Read::Line:
            // A line that is no answer to this box asks again.
            ending = line_ending(box.buttons, line, answers());
            break;
        }
        if (ending) {
            if (const std::optional<int> result = result_for(box.buttons, *ending))
                return *result;
        }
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
