// Text layout in terminal columns.

#include "layout.h"

#include <cwchar>
#include <utility>

namespace ausweg {

int column_width(wchar_t ch)
{
    // wcwidth gives -1 for a character it cannot print; counting that as one column keeps a sum of
    // widths from shrinking.
    const int width = wcwidth(ch);
    return width < 0 ? 1 : width;
}

int text_width(std::wstring_view text)
{
    int width = 0;
    for (wchar_t ch : text)
        width += column_width(ch);
    return width;
}

namespace {

// Appends a line to `lines` without the spaces at its end.
void push_line(std::wstring line, std::vector<std::wstring> &lines)
{
    while (!line.empty() && line.back() == L' ')
        line.pop_back();
    lines.push_back(std::move(line));
}

// Appends one paragraph (a text without line feeds) to `lines`, broken at spaces.
void wrap_paragraph(std::wstring_view paragraph, int width, std::vector<std::wstring> &lines)
{
    // Between rounds, line_width is the column width of what line holds.
    std::wstring line;
    int line_width = 0;
    bool started = false; // a word has been placed on this line
    size_t pos = 0;
    for (;;) {
        const size_t space = paragraph.find(L' ', pos);
        const size_t end = space == std::wstring_view::npos ? paragraph.size() : space;
        const std::wstring_view word = paragraph.substr(pos, end - pos);
        const int word_width = text_width(word);

        // The 1 is the joining space. At width 5, "ab cd" just fits (2 + 1 + 2), and a following
        // "ef" starts a new line.
        if (started && line_width + 1 + word_width > width) {
            push_line(std::move(line), lines);
            // A moved-from string has an unspecified value, so it is emptied before reuse.
            line.clear();
            line_width = 0;
            started = false;
        }
        if (started) {
            line += L' ';
            ++line_width;
        }
        // Two spaces in a row give an empty word. It is skipped at the start of a line, which
        // drops leading spaces, but within a line its space stays.
        if (started || !word.empty()) {
            for (wchar_t ch : word) {
                const int ch_width = column_width(ch);
                // Cuts a long word: at width 4, "abcdefghij" becomes "abcd", "efgh" and "ij", and
                // the next word may still join "ij". A character wider than the whole line is
                // placed alone, with no empty line before it.
                if (line_width > 0 && line_width + ch_width > width) {
                    push_line(std::move(line), lines);
                    line.clear();
                    line_width = 0;
                }
                line += ch;
                line_width += ch_width;
            }
            started = true;
        }
        if (end == paragraph.size())
            break;
        pos = end + 1;
    }
    // Runs for an empty paragraph too, so blank lines survive and an empty text gives one empty
    // line.
    push_line(std::move(line), lines);
}

} // namespace

std::vector<std::wstring> wrap(std::wstring_view text, int width)
{
    if (width < 1)
        width = 1;
    std::vector<std::wstring> lines;
    size_t pos = 0;
    for (;;) {
        const size_t feed = text.find(L'\n', pos);
        wrap_paragraph(text.substr(pos, feed == std::wstring_view::npos ? std::wstring_view::npos : feed - pos), width,
                       lines);
        if (feed == std::wstring_view::npos)
            break;
        pos = feed + 1;
    }
    return lines;
}

std::wstring widen(std::string_view text)
{
    std::wstring out;
    std::mbstate_t state{};
    size_t pos = 0;
    while (pos < text.size()) {
        wchar_t ch = 0;
        const size_t used = std::mbrtowc(&ch, text.data() + pos, text.size() - pos, &state);
        if (used == static_cast<size_t>(-1) || used == static_cast<size_t>(-2)) {
            out += L'?';
            // The state is unspecified after an invalid sequence and half-filled after a truncated
            // one, so decoding restarts cleanly at the next byte.
            state = std::mbstate_t{};
            ++pos;
        } else {
            out += ch;
            // A decoded null character reports 0 bytes used; without stepping over it the loop
            // would never end.
            pos += used == 0 ? 1 : used;
        }
    }
    return out;
}

} // namespace ausweg
