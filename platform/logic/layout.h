// Laying out the text of a box in terminal columns.
#ifndef AUSWEG_LAYOUT_H
#define AUSWEG_LAYOUT_H

#include <string>
#include <string_view>
#include <vector>

namespace ausweg {

// What the layout needs to know of the terminal a box is drawn on, as its caller
// found it out.
struct TerminalTraits {
    // The terminal draws characters of East Asian ambiguous width (ü, ß, "…", the
    // box-drawing characters) in two columns.
    bool ambiguous_wide = false;
};

// Columns a character takes on `terminal`: 0 for a combining mark, 2 for a wide one,
// and 2 for one of East Asian ambiguous width where the terminal draws those wide.
int column_width(wchar_t ch, TerminalTraits terminal);

// Columns a string takes on `terminal`.
int text_width(std::wstring_view text, TerminalTraits terminal);

// Sizes of a box on a terminal, in rows or columns.
namespace box_size {
constexpr int frame = 1;           // the frame's line, on each side
constexpr int padding = 2;         // columns between the frame and the contents
constexpr int least_padding = 1;   // the same, on a screen too narrow for `padding`
constexpr int pad_row = 1;         // blank row between the top edge and the text
constexpr int blank_row = 1;       // blank row between the text and the buttons
constexpr int gap = 2;             // between the icon mark and the text, and between buttons
constexpr int button_edges = 4;    // "[ " and " ]" around a button's label
constexpr int caption_margin = 2;  // edge columns beside the caption, on each side
constexpr int max_text_width = 60; // widest text line, when the screen has room
constexpr int shadow = 1;          // the shadow, right of and below the frame
} // namespace box_size

// What a box shows on a terminal, as wide text.
struct BoxContents {
    std::wstring caption;
    std::wstring mark; // the icon's mark, or empty
    std::wstring text;
    std::vector<std::wstring> labels; // of the buttons, from the left
    bool shadow;                      // wanted, where there is room for it
};

// A place on the screen.
struct Spot {
    int row, col;
    bool operator==(const Spot &other) const { return row == other.row && col == other.col; }
};

// Where everything of a box goes on a screen.
struct BoxLayout {
    int top, left, height, width; // the frame
    bool shadow;
    bool fits;            // the screen has the box's minimum size
    std::wstring caption; // as it fits in the top edge, with a space on each side; or empty
    Spot caption_at;
    Spot mark_at;
    std::vector<std::wstring> lines; // the text as it fits, ending with "…" when cut
    Spot text_at;                    // where the first line starts
    std::vector<std::wstring> faces; // the buttons: "[ OK ]"
    std::vector<Spot> buttons;       // where each face starts
};

// Lays a box out centred on a screen of `rows` × `cols` of `terminal`. The box's minimum is room for
// the frame, one text line and the button row: 4 rows, and the buttons' width plus 4
// columns. On a screen at or above it, everything lies on the screen: when room is
// short, across the screen the shadow goes first, then padding; down it the blank row
// above the text goes first, then the shadow, then the blank row between the text and
// the buttons, then the text lines that do not fit; the text is wrapped at spaces, only
// a word longer than a line is split, and the caption is shortened. Below the minimum
// the box keeps its minimum size from the top-left corner on, to be clipped by the
// screen.
BoxLayout lay_out_box(const BoxContents &box, int rows, int cols, TerminalTraits terminal);

// Breaks a text into lines of at most `width` columns of `terminal` (at least 1): at every line feed,
// then at spaces; a word longer than a line is cut. Spaces at a break are dropped.
std::vector<std::wstring> wrap(std::wstring_view text, int width, TerminalTraits terminal);

} // namespace ausweg

#endif
