/*
 * Emulates a terminal's screen in memory, so that tests can look at what a program drew. feed()
 * takes the raw output in pieces of any size, keeps an unfinished sequence in `pending_` for the
 * next call, and sends control sequences to csi() and characters to put(). Two grids of the same
 * shape hold the characters and their attributes; the cursor and the pen decide where and how the
 * next character lands. Answers to the program gather in `replies` for the caller to send, and
 * sequences it does not know are noted in `unknown`. row(), dump() and find() turn the grid back
 * into UTF-8.
 */
#include "screen.h"

#include <clocale>
#include <cwchar>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace {

// A run of code points, both ends included.
struct Range {
    char32_t first, last;
};

// Every run of code points of East Asian width "A" (ambiguous), ascending: the
// tests' own table, made from Python's Unicode data at build time.
constexpr Range ambiguous[] = {
#include "ambiguous_ranges.inc"
};

// C.UTF-8 as built for the tests; the process ends when it is not there.
locale_t utf8_locale()
{
    // Made once, at the first call. LOCPATH must be set before newlocale(), which looks there for
    // the locale.
    static const locale_t locale = [] {
        (void)setenv("LOCPATH", TEST_LOCPATH, 1);
        const locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
        if (made == nullptr) {
            (void)std::fputs("screen: C.UTF-8 is not built in " TEST_LOCPATH "\n", stderr);
            std::abort();
        }
        return made;
    }();
    return locale;
}

// The columns `ch` takes on a terminal, by the terminal's rule rather than the
// program's: two for East Asian wide and full-width characters (the C library's
// wcwidth in C.UTF-8), and two for one of ambiguous width where `ambiguous_wide`;
// one for every other, a combining or unprintable one too.
int columns_of(char32_t ch, bool ambiguous_wide)
{
    // uselocale() changes the calling thread alone, and the old locale is put back, so a test's
    // own locale is not disturbed.
    const locale_t previous = uselocale(utf8_locale());
    const int width = wcwidth(static_cast<wchar_t>(ch));
    (void)uselocale(previous);
    if (width == 2)
        return 2;
    // Finds the first run that ends at or after `ch`, which holds `ch` only if it also starts at
    // or before it. With runs 10-12 and 20-25, 15 finds the second, and 20 <= 15 fails. This needs
    // the table ascending.
    const Range *run = std::lower_bound(std::begin(ambiguous), std::end(ambiguous), ch,
                                        [](const Range &range, char32_t c) { return range.last < c; });
    return ambiguous_wide && run != std::end(ambiguous) && run->first <= ch ? 2 : 1;
}

std::string utf8(char32_t ch)
{
    // The lead byte tells the length and the others carry six bits each: U+2500 becomes 0xE2 0x94
    // 0x80.
    std::string out;
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
    return out;
}

// The numbers of a CSI sequence's parameters; missing ones are `fallback`.
std::vector<int> numbers(std::string_view params, int fallback)
{
    // Empty parts count too: ";5" gives the fallback and 5, and no parameters at all give one
    // fallback, so the result has at least one number.
    std::vector<int> out;
    // The private marker is no part of the number: "?25" gives 25.
    if (!params.empty() && (params[0] == '?' || params[0] == '>' || params[0] == '<'))
        params.remove_prefix(1);
    size_t pos = 0;
    while (pos <= params.size()) {
        const size_t end = std::min(params.find(';', pos), params.size());
        const std::string part(params.substr(pos, end - pos));
        out.push_back(part.empty() ? fallback : static_cast<int>(std::strtol(part.c_str(), nullptr, 10)));
        pos = end + 1;
    }
    return out;
}

// The DEC special graphics character that a letter stands for.
char32_t line_drawing(char32_t ch)
{
    switch (ch) {
    case 'j':
        return U'┘';
    case 'k':
        return U'┐';
    case 'l':
        return U'┌';
    case 'm':
        return U'└';
    case 'q':
        return U'─';
    case 'x':
        return U'│';
    default:
        return ch;
    }
}

} // namespace

Screen::Screen(int rows, int cols)
    : rows_(rows), cols_(cols), cells_(static_cast<size_t>(rows), std::u32string(static_cast<size_t>(cols), U' ')),
      faces_(static_cast<size_t>(rows), std::vector<Attributes>(static_cast<size_t>(cols)))
{
}

void Screen::resize(int rows, int cols)
{
    // Nothing is wrapped anew: the top left part stays, and the rest is cut off or filled with
    // blanks. The loops are needed because resizing the outer vector sets the width of added rows
    // only.
    rows_ = rows;
    cols_ = cols;
    cells_.resize(static_cast<size_t>(rows), std::u32string(static_cast<size_t>(cols), U' '));
    for (auto &line : cells_)
        line.resize(static_cast<size_t>(cols), U' ');
    faces_.resize(static_cast<size_t>(rows), std::vector<Attributes>(static_cast<size_t>(cols)));
    for (auto &line : faces_)
        line.resize(static_cast<size_t>(cols));
    clamp();
}

void Screen::clamp()
{
    // Needs at least one row and one column. It also ends a pending wrap, in which `col_` equals
    // `cols_`, by pulling the cursor back to the last column.
    row_ = std::clamp(row_, 0, rows_ - 1);
    col_ = std::clamp(col_, 0, cols_ - 1);
}

void Screen::scroll_up()
{
    // The cursor is left alone, so callers set `row_` to the last row themselves. The top line is
    // lost, since there is no scrollback.
    ++scrolls;
    cells_.erase(cells_.begin());
    cells_.emplace_back(static_cast<size_t>(cols_), U' ');
    faces_.erase(faces_.begin());
    faces_.emplace_back(static_cast<size_t>(cols_));
}

void Screen::erase(int row, int from, int to)
{
    if (row < 0 || row >= rows_)
        return;
    // Erased cells take the pen's background colour but not its bold, reverse or foreground. `to`
    // is exclusive, and columns outside the screen are cut off.
    Attributes blank;
    blank.background = pen_.background;
    for (int col = std::max(0, from); col < std::min(to, cols_); ++col) {
        cells_[static_cast<size_t>(row)][static_cast<size_t>(col)] = U' ';
        faces_[static_cast<size_t>(row)][static_cast<size_t>(col)] = blank;
    }
}

void Screen::put(char32_t ch)
{
    // On a screen of one column a wide character could never fit, and its second half would be
    // written past the row.
    const int width = cols_ > 1 ? columns_of(ch, ambiguous_wide) : 1;
    // The wrap waits for the next character. With 80 columns, one put in column 79 leaves `col_`
    // at 80, and only the next one moves down. A wide character at column 79 wraps at once, as 79
    // + 2 is more than 80.
    if (col_ + width > cols_) {
        col_ = 0;
        if (++row_ >= rows_) {
            scroll_up();
            row_ = rows_ - 1;
        }
    }
    cells_[static_cast<size_t>(row_)][static_cast<size_t>(col_)] = ch;
    faces_[static_cast<size_t>(row_)][static_cast<size_t>(col_)] = pen_;
    if (width == 2) {
        // Marks the second half of a wide character, which row() leaves out.
        cells_[static_cast<size_t>(row_)][static_cast<size_t>(col_) + 1] = U'\0';
        faces_[static_cast<size_t>(row_)][static_cast<size_t>(col_) + 1] = pen_;
    }
    // Kept for CSI b, which repeats it.
    last_ = ch;
    col_ += width;
}

char32_t Screen::at(int row, int col) const
{
    // A position outside the screen throws; the right half of a wide character gives U'\0'.
    return cells_.at(static_cast<size_t>(row)).at(static_cast<size_t>(col));
}

void Screen::set_mode(std::string_view params, bool on)
{
    // Only the private modes, marked by "?", are followed; others are passed over without a note
    // in `unknown`.
    if (params.empty() || params[0] != '?')
        return;
    for (int mode : numbers(params, 0)) {
        switch (mode) {
        case 1049:
            if (!has_alternate)
                break;
            // Switching on twice must not save the alternate screen over the main one, hence the
            // check of `alternate`.
            if (on && !alternate) {
                saved_cells_ = cells_;
                saved_faces_ = faces_;
                for (auto &line : cells_)
                    line.assign(static_cast<size_t>(cols_), U' ');
                for (auto &line : faces_)
                    line.assign(static_cast<size_t>(cols_), Attributes{});
            } else if (!on && alternate) {
                cells_ = saved_cells_;
                faces_ = saved_faces_;
                // The screen may have changed size since the cells were saved, so they are fitted
                // to the present one.
                resize(rows_, cols_);
            }
            alternate = on;
            break;
        case 25:
            cursor_hidden = !on;
            break;
        // The three mouse modes share one flag, so the latest of them to be set or reset decides.
        case 1000:
        case 1002:
        case 1003:
            mouse = on;
            break;
        case 1:
            keypad = on;
            break;
        case 2004:
            bracketed_paste = on;
            break;
        default:
            break;
        }
    }
}

// Sets the pen by SGR parameters: bold, reverse video and the colours, 16 or 256 of
// them; what else SGR sets (underline, blinking) is not kept.
void Screen::select_graphic_rendition(std::string_view params)
{
    // With 0 for a missing number, a bare CSI m resets the pen as CSI 0 m does.
    const std::vector<int> n = numbers(params, 0);
    for (size_t i = 0; i < n.size(); ++i) {
        const int p = n[i];
        if (p == 0) {
            pen_ = Attributes{};
        } else if (p == 1) {
            pen_.bold = true;
        } else if (p == 22) {
            pen_.bold = false;
        } else if (p == 7) {
            pen_.reverse = true;
        } else if (p == 27) {
            pen_.reverse = false;
        } else if (p >= 30 && p <= 37) {
            pen_.foreground = p - 30;
        } else if (p == 39) {
            pen_.foreground = -1;
        } else if (p >= 40 && p <= 47) {
            pen_.background = p - 40;
        } else if (p == 49) {
            pen_.background = -1;
        } else if (p >= 90 && p <= 97) {
            // The bright colours follow the eight plain ones: 91 becomes 9.
            pen_.foreground = p - 90 + 8;
        } else if (p >= 100 && p <= 107) {
            pen_.background = p - 100 + 8;
        } else if ((p == 38 || p == 48) && i + 2 < n.size() && n[i + 1] == 5) {
            (p == 38 ? pen_.foreground : pen_.background) = n[i + 2];
            // Steps over the 5 and the colour number, which would otherwise be read as codes of
            // their own: in "38;5;1" the 1 would turn on bold.
            i += 2;
        }
    }
}

void Screen::csi(std::string_view params, char final)
{
    const std::vector<int> n = numbers(params, 0);
    const int first = n.empty() ? 0 : n[0];
    // A count left out or given as 0 means 1, so CSI A and CSI 0 A both go up one row.
    const int count = std::max(1, first);
    switch (final) {
    case 'H':
    case 'f':
        // Positions count from 1 in the sequence and from 0 here: "10;20H" gives row 9, column 19.
        // Values past the edge are left to clamp() at the end.
        row_ = std::max(1, first) - 1;
        col_ = (n.size() > 1 ? std::max(1, n[1]) : 1) - 1;
        break;
    case 'A':
        row_ -= count;
        break;
    case 'B':
        row_ += count;
        break;
    case 'C':
        col_ += count;
        break;
    case 'D':
        // In a pending wrap the cursor counts as standing in the last column: with 80 columns, one
        // step back from 80 gives 78.
        col_ = std::min(col_, cols_ - 1) - count;
        break;
    case 'G':
        col_ = count - 1;
        break;
    case 'd':
        row_ = count - 1;
        break;
    case 'J':
        if (first == 2 || first == 3) {
            for (int r = 0; r < rows_; ++r)
                erase(r, 0, cols_);
            ++clears;
        } else if (first == 0) {
            if (row_ == 0 && col_ == 0)
                ++clears; // from the top-left corner on: the whole screen
            erase(row_, col_, cols_);
            for (int r = row_ + 1; r < rows_; ++r)
                erase(r, 0, cols_);
        }
        break;
    case 'K':
        // 0 erases from the cursor to the end of the row, 1 from the start through the cursor's
        // own cell, hence the + 1, and other values the whole row.
        if (first == 0)
            erase(row_, col_, cols_);
        else if (first == 1)
            erase(row_, 0, col_ + 1);
        else
            erase(row_, 0, cols_);
        break;
    case 'X':
        erase(row_, col_, col_ + count);
        break;
    case 'b':
        for (int i = 0; i < count; ++i)
            put(last_);
        // Returns past clamp(), which would end a wrap that put() left pending. The colours return
        // early for the same reason: a change of pen must not move the cursor.
        return;
    case 'h':
        set_mode(params, true);
        return;
    case 'l':
        set_mode(params, false);
        return;
    case 'm':
        // With ">" the sequence is not about colours, so the pen must not change.
        if (params.empty() || params[0] != '>')
            select_graphic_rendition(params);
        return;
    // Accepted without effect, and kept out of `unknown`.
    case 'r':
    case 't':
        return;
    case 'n':
        // Other reports leave the switch here and are noted as unknown below.
        if (params != "6")
            break;
        // The answer counts from 1 and never names a column past the edge: a pending wrap in the
        // first row of 80 columns answers "1;80".
        if (answers_cursor_report)
            replies += "\x1b[" + std::to_string(row_ + 1) + ";" + std::to_string(std::min(col_, cols_ - 1) + 1) + "R";
        return;
    default:
        unknown.push_back(std::string("CSI ") + std::string(params) + final);
        return;
    }
    if (final == 'n') {
        unknown.push_back(std::string("CSI ") + std::string(params) + final);
        return;
    }
    clamp();
}

void Screen::feed(std::string_view bytes)
{
    // What the last call could not finish goes in front: after "\x1b[3" and then "1m", the second
    // call sees the whole "\x1b[31m".
    std::string data = pending_ + std::string(bytes);
    pending_.clear();
    size_t i = 0;
    while (i < data.size()) {
        const auto byte = static_cast<unsigned char>(data[i]);
        if (byte == 0x1B) {
            if (i + 1 >= data.size()) {
                pending_ = data.substr(i);
                return;
            }
            const char kind = data[i + 1];
            if (kind == '[') {
                size_t end = i + 2;
                // Parameters lie below 0x40, so the first byte from 0x40 to 0x7E is the one that
                // ends the sequence and names it.
                while (end < data.size() && (static_cast<unsigned char>(data[end]) < 0x40 || data[end] > 0x7E))
                    ++end;
                if (end >= data.size()) {
                    pending_ = data.substr(i);
                    return;
                }
                csi(std::string_view(data).substr(i + 2, end - i - 2), data[end]);
                i = end + 1;
            } else if (kind == '(' || kind == ')') {
                if (i + 2 >= data.size()) {
                    pending_ = data.substr(i);
                    return;
                }
                // "0" switches to line drawing and another letter switches back. The ")" form is
                // read to its end but changes nothing.
                if (kind == '(')
                    line_drawing_ = data[i + 2] == '0';
                i += 3;
            } else {
                if (kind == '7') {
                    // Only the position is saved, not the pen.
                    saved_row_ = row_;
                    saved_col_ = col_;
                } else if (kind == '8') {
                    row_ = saved_row_;
                    col_ = saved_col_;
                } else if (kind == 'M') {
                    row_ = std::max(0, row_ - 1);
                } else if (kind != '=' && kind != '>') {
                    unknown.push_back(std::string("ESC ") + kind);
                }
                i += 2;
            }
            continue;
        }
        if (byte < 0x20) {
            switch (byte) {
            case '\r':
                col_ = 0;
                break;
            case '\n':
                // The column stays, so text after a bare line feed goes on below where it stopped.
                if (++row_ >= rows_) {
                    scroll_up();
                    row_ = rows_ - 1;
                }
                break;
            case '\b':
                // From a pending wrap it goes to the last column but one, as a step left does.
                col_ = std::max(0, std::min(col_, cols_ - 1) - 1);
                break;
            case '\a':
                ++bells;
                break;
            case '\t':
                // Tab stops lie every eight columns: 3 goes to 8 and 8 to 16, but never past the
                // last column.
                col_ = std::min(cols_ - 1, (col_ / 8 + 1) * 8);
                break;
            default:
                break;
            }
            ++i;
            continue;
        }
        // A UTF-8 character.
        size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        // A character cut in two by the end of the input waits for its other bytes.
        if (i + length > data.size()) {
            pending_ = data.substr(i);
            return;
        }
        // The mask keeps the lead byte's own bits, 0x0F for a length of three: 0xE2 0x94 0x80
        // gives 2, then 0x94, then 0x2500. A continuation byte with no lead is taken as a
        // character of its own value.
        char32_t ch = length == 1 ? byte : byte & (0x3F >> (length - 1));
        for (size_t k = 1; k < length; ++k)
            ch = (ch << 6) | (static_cast<unsigned char>(data[i + k]) & 0x3F);
        put(line_drawing_ ? line_drawing(ch) : ch);
        i += length;
    }
}

std::string Screen::row(int row) const
{
    // Blanks at the end of the row are kept. The second half of a wide character is skipped, so
    // that text with such characters can be found as it was written.
    std::string out;
    for (char32_t ch : cells_.at(static_cast<size_t>(row))) {
        if (ch != U'\0')
            out += utf8(ch);
    }
    return out;
}

std::string Screen::dump() const
{
    std::string out;
    for (int r = 0; r < rows_; ++r)
        out += row(r) + "\n";
    return out;
}

bool Screen::contains(std::string_view text) const
{
    return find(text).first >= 0;
}

std::pair<int, int> Screen::find(std::string_view text) const
{
    // The first match from the top counts. Each row is searched alone, so a text that wraps onto
    // the next row is not found.
    for (int r = 0; r < rows_; ++r) {
        const std::string line = row(r);
        const size_t pos = line.find(text);
        if (pos == std::string::npos)
            continue;
        // Count the characters before the match, not its bytes.
        int col = 0;
        // Continuation bytes are not counted: "a" in "│ab" starts at byte 3 but gives 1. A wide
        // character counts once here, although it fills two cells.
        for (size_t b = 0; b < pos; ++b)
            col += (static_cast<unsigned char>(line[b]) & 0xC0) != 0x80 ? 1 : 0;
        return {r, col};
    }
    return {-1, -1};
}
