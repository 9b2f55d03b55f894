// Reading the message box calls out of Wine's relay trace (wine_trace.h).

#include "wine_trace.h"

#include "utf16.h"

#include <cctype>
#include <map>
#include <regex>
#include <sstream>

namespace {

// Undoes the escapes of Wine's trace strings: "\xNN" is a byte of an ANSI string,
// "\NNNN" a UTF-16 unit of a wide one (L"…"), which comes back as UTF-8.
std::string unescape(const std::string &quoted, bool wide)
{
    std::string bytes;
    std::u16string units;
    const auto put = [&](unsigned unit) {
        if (wide)
            units += static_cast<char16_t>(unit);
        else
            bytes += static_cast<char>(unit);
    };
    for (size_t i = 0; i < quoted.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (quoted[i] != '\\' || i + 1 >= quoted.size()) {
            put(static_cast<unsigned char>(quoted[i]));
            continue;
        }
        const char kind = quoted[++i];
        if (kind == 'n')
            put('\n');
        else if (kind == 'r')
            put('\r');
        else if (kind == 't')
            put('\t');
        else if (!wide && kind == 'x' && i + 2 < quoted.size()) {
            // Here i stands on the x, so the digits are the two after it: \xfc puts the byte 0xFC.
            put(static_cast<unsigned>(std::stoul(quoted.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else if (wide && std::isxdigit(static_cast<unsigned char>(kind)) != 0 && i + 3 < quoted.size()) {
            // Here kind is itself the first digit, so four are read from i and three more skipped:
            // \00fc puts U+00FC.
            put(static_cast<unsigned>(std::stoul(quoted.substr(i, 4), nullptr, 16)));
            i += 3;
        } else
            put(static_cast<unsigned char>(kind));
    }
    return wide ? utf8_of(units) : bytes;
}

} // namespace

// Goes through the trace line by line, carrying forward the calls found so far and the last GetACP
// result of each thread. A return line fills in the result of the latest call.
std::vector<TracedCall> traced_calls(const std::string &trace)
{
    // The groups are thread, A or W, owner, text, caption and style. In the quoted parts a
    // backslash takes the next character with it, so an escaped quote does not end the string.
    static const std::regex call(
        R"re(([0-9a-f]+):Call user32\.MessageBox([AW])\(([0-9a-f]+),[0-9a-f]+ L?"((?:[^"\\]|\\.)*)"(?:\.\.\.)?,[0-9a-f]+ L?"((?:[^"\\]|\\.)*)"(?:\.\.\.)?,([0-9a-f]+)\))re");
    static const std::regex ret(R"re(Ret  user32\.MessageBox[AW]\(\) retval=([0-9a-f]+))re");
    static const std::regex code_page(R"re(([0-9a-f]+):Ret  KERNEL32\.GetACP\(\) retval=([0-9a-f]+))re");
    std::vector<TracedCall> calls;
    std::map<std::string, unsigned> code_pages; // by thread
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, call)) {
            const bool wide = match[2] == "W";
            // The result stays -1 until a return line is met, and the code page is 0 for a thread
            // with no GetACP return before this call.
            calls.push_back({wide, match[3], unescape(match[4], wide), unescape(match[5], wide),
                             static_cast<unsigned>(std::stoul(match[6], nullptr, 16)), -1, code_pages[match[1]]});
        } else if (std::regex_search(line, match, ret) && !calls.empty())
            calls.back().result = std::stoi(match[1], nullptr, 16);
        else if (std::regex_search(line, match, code_page))
            code_pages[match[1]] = static_cast<unsigned>(std::stoul(match[2], nullptr, 16));
    }
    return calls;
}
