// Text layout in terminal columns.

#include "layout.h"

#include "ambiguous_width.h"

#include <algorithm>
#include <cwchar>
#include <utility>

namespace ausweg {

int column_width(wchar_t ch, TerminalTraits terminal)
{
    // wcswidth, not wcwidth: the terminal back end puts its own wcwidth in front of the
    // C library's, for curses, and that one asks here.
    const int width = wcswidth(&ch, 1);
    if (width == 1 && terminal.ambiguous_wide && ambiguous_width(static_cast<char32_t>(ch)))
        return 2;
    return width < 0 ? 1 : width;
}

int text_width(std::wstring_view text, TerminalTraits terminal)
{
    int width = 0;
    for (wchar_t ch : text)
        width += column_width(ch, terminal);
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
void wrap_paragraph(std::wstring_view paragraph, int width, TerminalTraits terminal, std::vector<std::wstring> &lines)
{
    std::wstring line;
    int line_width = 0;
    bool started = false; // a word has been placed on this line
    size_t pos = 0;
    for (;;) {
        const size_t space = paragraph.find(L' ', pos);
        const size_t end = space == std::wstring_view::npos ? paragraph.size() : space;
        const std::wstring_view word = paragraph.substr(pos, end - pos);
        const int word_width = text_width(word, terminal);

        if (started && line_width + 1 + word_width > width) {
            push_line(std::move(line), lines);
            line.clear();
            line_width = 0;
            started = false;
        }
        if (started) {
            line += L' ';
            ++line_width;
        }
        if (started || !word.empty()) {
            for (wchar_t ch : word) {
                const int ch_width = column_width(ch, terminal);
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
    push_line(std::move(line), lines);
}

} // namespace

std::vector<std::wstring> wrap(std::wstring_view text, int width, TerminalTraits terminal)
{
    if (width < 1)
        width = 1;
    std::vector<std::wstring> lines;
    size_t pos = 0;
    for (;;) {
        const size_t feed = text.find(L'\n', pos);
        wrap_paragraph(text.substr(pos, feed == std::wstring_view::npos ? std::wstring_view::npos : feed - pos), width,
                       terminal, lines);
        if (feed == std::wstring_view::npos)
            break;
        pos = feed + 1;
    }
    return lines;
}

namespace {

constexpr wchar_t ellipsis = L'\u2026';

// The widest word of a text, in columns.
int widest_word(std::wstring_view text, TerminalTraits terminal)
{
    int widest = 0;
    int word = 0;
    for (wchar_t ch : text) {
        word = ch == L' ' || ch == L'\n' ? 0 : word + column_width(ch, terminal);
        widest = std::max(widest, word);
    }
    return widest;
}

// `text` cut to at most `width` columns, ending with "…" when something was cut.
std::wstring shorten(std::wstring_view text, int width, TerminalTraits terminal)
{
    if (text_width(text, terminal) <= width)
        return std::wstring(text);
    std::wstring out;
    int used = 0;
    for (wchar_t ch : text) {
        if (used + column_width(ch, terminal) > width - column_width(ellipsis, terminal))
            break;
        out += ch;
        used += column_width(ch, terminal);
    }
    while (!out.empty() && out.back() == L' ')
        out.pop_back();
    return width >= column_width(ellipsis, terminal) ? out + ellipsis : std::wstring();
}

// A line that the rest of the text was cut from, marked with "…" within `width`
// columns: after a space where it fits, else in place of the last words, else of the
// last characters.
std::wstring mark_cut(std::wstring line, int width, TerminalTraits terminal)
{
    const int mark = column_width(ellipsis, terminal);
    if (text_width(line, terminal) + 1 + mark <= width)
        return line + L' ' + ellipsis;
    for (size_t space = line.rfind(L' '); space != std::wstring::npos && space > 0; space = line.rfind(L' ')) {
        line.resize(space);
        while (!line.empty() && line.back() == L' ')
            line.pop_back();
        if (text_width(line, terminal) + mark <= width)
            return line + ellipsis;
    }
    return shorten(line + ellipsis, width, terminal); // too wide with its mark: cut it
}

} // namespace

BoxLayout lay_out_box(const BoxContents &box, int rows, int cols, TerminalTraits terminal)
{
    using namespace box_size;
    BoxLayout layout{};

    int buttons_width = 0;
    for (const std::wstring &label : box.labels) {
        layout.faces.push_back(L"[ " + label + L" ]");
        buttons_width += text_width(label, terminal) + button_edges + (buttons_width > 0 ? gap : 0);
    }
    const int mark_width = box.mark.empty() ? 0 : text_width(box.mark, terminal) + gap;
    const int least_width = buttons_width + 2 * (frame + least_padding);
    // The frame's edges and the button row: with one text line, the least height.
    const int frame_rows = 2 * frame + 1;
    const int least_height = frame_rows + 1;
    layout.fits = rows >= least_height && cols >= least_width;

    // Across: the shadow goes first, then padding; the text takes what is left, as
    // wide as its widest word where the screen allows.
    const int longest = std::min(widest_word(box.text, terminal), max_text_width);
    struct Choice {
        bool shadow;
        int padding;
    };
    const Choice choices[] = {{box.shadow, padding}, {false, padding}, {false, least_padding}};
    Choice chosen = choices[2];
    for (const Choice &choice : choices) {
        const int inner = cols - 2 * (frame + choice.padding) - (choice.shadow ? shadow : 0);
        if (inner >= buttons_width && inner - mark_width >= longest) {
            chosen = choice;
            break;
        }
    }
    const int inner_room = std::max(buttons_width, cols - 2 * (frame + chosen.padding) - (chosen.shadow ? shadow : 0));
    const int text_room = std::clamp(inner_room - mark_width, 1, max_text_width);
    std::vector<std::wstring> lines = wrap(box.text, text_room, terminal);

    // Down: the blank row above the text goes first, then the shadow, then the blank row
    // between the text and the buttons, then the text lines that do not fit.
    const int wrapped = static_cast<int>(lines.size());
    if (chosen.shadow && wrapped + blank_row > rows - shadow - frame_rows)
        chosen.shadow = false;
    const int room_rows = rows - (chosen.shadow ? shadow : 0);
    const int blank = wrapped + blank_row <= room_rows - frame_rows ? blank_row : 0;
    const int line_room = std::max(1, room_rows - frame_rows - blank);
    const int pad = wrapped + pad_row <= line_room ? pad_row : 0;
    if (wrapped > line_room) {
        lines.resize(static_cast<size_t>(line_room));
        lines.back() = mark_cut(lines.back(), text_room, terminal);
    }
    int text_columns = 0;
    for (const std::wstring &line : lines)
        text_columns = std::max(text_columns, text_width(line, terminal));
    const int caption_width = box.caption.empty() ? 0 : text_width(box.caption, terminal) + 2;
    const int inner =
        std::clamp(std::max({mark_width + text_columns, buttons_width, caption_width}), buttons_width, inner_room);
    layout.width = inner + 2 * (frame + chosen.padding);

    layout.height = frame_rows + blank + pad + static_cast<int>(lines.size());
    layout.shadow = chosen.shadow && layout.height <= room_rows;

    // Centred on the frame; the shadow falls in the margin.
    layout.top = std::max(0, (rows - layout.height) / 2);
    layout.left = std::max(0, (cols - layout.width) / 2);
    const int content_left = layout.left + frame + chosen.padding;
    const int text_top = layout.top + frame + pad;

    const int caption_room = layout.width - 2 * caption_margin - 2;
    if (!box.caption.empty() && caption_room >= 1)
        layout.caption = L" " + shorten(box.caption, caption_room, terminal) + L" ";
    layout.caption_at = {layout.top, layout.left + caption_margin};
    layout.mark_at = {text_top, content_left};
    layout.text_at = {text_top, content_left + mark_width};
    layout.lines = std::move(lines);

    const int button_row = layout.top + layout.height - frame - 1;
    int col = content_left + (inner - buttons_width) / 2;
    for (const std::wstring &face : layout.faces) {
        layout.buttons.push_back({button_row, col});
        col += text_width(face, terminal) + gap;
    }
    return layout;
}

} // namespace ausweg
