// Asking the terminal how wide it draws characters of East Asian ambiguous width.

#include "ambiguous_probe.h"

#include "layout.h"

#include <curses.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstring>
#include <cwchar>
#include <langinfo.h>
#include <optional>
#include <string>
#include <string_view>

namespace ausweg {
namespace {

// What the probe found, for the wcwidth curses counts with: characters of ambiguous
// width take two columns.
TerminalTraits probed;

// The most bytes read while waiting for the answer: what curses can surely be given
// back (ncurses holds 137).
constexpr size_t most_typed_ahead = 128;

// True when the locale's character data is for Chinese, Japanese or Korean text in UTF-8.
bool east_asian_utf8_locale()
{
    const char *name = std::setlocale(LC_CTYPE, nullptr);
    if (name == nullptr || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        return false;
    for (const char *language : {"zh", "ja", "ko"}) {
        if (std::strncmp(name, language, 2) == 0 && (name[2] == '\0' || name[2] == '_' || name[2] == '.'))
            return true;
    }
    return false;
}

// A cursor position report, ESC [ row ; column R, found in what the terminal sent.
struct Report {
    size_t start, length; // where it lies in the input
    int column;           // counted from 1
};

// The first cursor position report in `input`, or nothing.
std::optional<Report> find_report(std::string_view input)
{
    for (size_t start = input.find('\x1b'); start != std::string_view::npos; start = input.find('\x1b', start + 1)) {
        size_t pos = start + 1;
        if (pos >= input.size() || input[pos++] != '[')
            continue;
        int numbers[2] = {0, 0};
        bool whole = true;
        for (int &number : numbers) {
            const size_t first = pos;
            while (pos < input.size() && input[pos] >= '0' && input[pos] <= '9' && pos - first < 4)
                number = number * 10 + (input[pos++] - '0');
            const char end = &number == &numbers[0] ? ';' : 'R';
            if (pos == first || pos >= input.size() || input[pos++] != end) {
                whole = false;
                break;
            }
        }
        if (whole)
            return Report{start, pos - start, numbers[1]};
    }
    return std::nullopt;
}

// Reads from `fd` until a cursor position report comes, the time is up or as much as
// can be given back has come; what came, and the report in it, if any.
std::pair<std::string, std::optional<Report>> read_report(int fd)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(cursor_report_ms);
    std::string input;
    while (input.size() < most_typed_ahead) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd entry{fd, POLLIN, 0};
        const int ready = poll(&entry, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || (entry.revents & POLLIN) == 0)
            break;
        char buffer[most_typed_ahead];
        const ssize_t got = read(fd, buffer, most_typed_ahead - input.size());
        if (got <= 0)
            break;
        input.append(buffer, static_cast<size_t>(got));
        if (const std::optional<Report> report = find_report(input))
            return {input, report};
    }
    return {input, std::nullopt};
}

} // namespace

TerminalTraits probe_ambiguous_width(int fd)
{
    if (!east_asian_utf8_locale())
        return probed;
    // At the start of the second row, so that the answer cannot be taken for a key
    // with modifiers (ESC [ 1 ; n R); curses repaints the whole screen for the first box.
    const std::string_view probe = "\x1b[2;1H\xE2\x94\x80\x1b[6n";
    if (write(fd, probe.data(), probe.size()) != static_cast<ssize_t>(probe.size())) {
        probed.ambiguous_wide = true;
        return probed;
    }
    auto [input, report] = read_report(fd);
    probed.ambiguous_wide = !report || report->column != 2;
    if (report)
        input.erase(report->start, report->length);
    // curses gives back the last key pushed first.
    for (auto ch = input.rbegin(); ch != input.rend(); ++ch)
        (void)ungetch(static_cast<unsigned char>(*ch));
    return probed;
}

} // namespace ausweg

// curses counts the columns of what it draws with wcwidth. This one takes the C
// library's place for it, so that curses counts a character of ambiguous width as the
// layout does and its idea of the cursor stays where the terminal's cursor is.
extern "C" int wcwidth(wchar_t ch) noexcept
{
    const int width = wcswidth(&ch, 1);
    return width == 1 ? ausweg::column_width(ch, ausweg::probed) : width;
}
