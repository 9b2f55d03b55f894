// A small terminal emulator for the tests: enough of xterm to read back what the
// program drew, and the modes it left the terminal in.
#ifndef AUSWEG_TESTS_SCREEN_H
#define AUSWEG_TESTS_SCREEN_H

#include <string>
#include <string_view>
#include <vector>

// How a cell is drawn: the SGR attributes it was written with. Colours are the
// terminal's numbers (0 to 255), or -1 for its default.
struct Attributes {
    bool bold = false;
    bool reverse = false;
    int foreground = -1;
    int background = -1;
};

class Screen {
  public:
    Screen(int rows, int cols);

    // Interprets bytes the program wrote to the terminal.
    void feed(std::string_view bytes);
    void resize(int rows, int cols);

    // Row `row` as UTF-8, trailing blanks kept.
    std::string row(int row) const;
    // The whole screen, one line per row, for failure messages.
    std::string dump() const;
    bool contains(std::string_view utf8) const;
    // Row and column where `utf8` starts, or {-1, -1}.
    std::pair<int, int> find(std::string_view utf8) const;

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    // Where the cursor is: {row, column}.
    std::pair<int, int> cursor() const { return {row_, col_}; }

    int clears = 0;  // full-screen erases seen
    int scrolls = 0; // lines scrolled off the top: something was written below the screen
    int bells = 0;
    // False makes this a terminal that ignores the alternate screen, as GNU screen does
    // by default.
    bool has_alternate = true;
    bool alternate = false; // the alternate screen is in use
    bool cursor_hidden = false;
    bool mouse = false;               // mouse reporting is on
    bool keypad = false;              // application cursor keys are on
    bool bracketed_paste = false;     // pastes come between ESC [ 200 ~ and ESC [ 201 ~
    std::vector<std::string> unknown; // sequences this emulator does not know
    // True makes this a terminal set up for East Asian text (xterm -cjk_width): a
    // character of ambiguous width, line drawing included, takes two columns.
    bool ambiguous_wide = false;
    // False makes this a terminal that never answers a cursor position request.
    bool answers_cursor_report = true;
    // What the terminal answers the program, not yet sent.
    std::string replies;
    // The character in a cell: U'\0' in the second column of a two-column one.
    char32_t at(int row, int col) const;
    // The attributes of a cell. An erased cell keeps only the background colour, as
    // on a terminal that erases with it (xterm's bce).
    const Attributes &attributes(int row, int col) const
    {
        return faces_.at(static_cast<size_t>(row)).at(static_cast<size_t>(col));
    }

  private:
    void put(char32_t ch);
    void csi(std::string_view params, char final);
    void set_mode(std::string_view params, bool on);
    void erase(int row, int from, int to);
    void scroll_up();
    void clamp();
    void select_graphic_rendition(std::string_view params);

    int rows_, cols_;
    int row_ = 0, col_ = 0;
    int saved_row_ = 0, saved_col_ = 0;
    std::vector<std::u32string> cells_;
    std::vector<std::u32string> saved_cells_;
    std::vector<std::vector<Attributes>> faces_; // each cell's attributes, beside cells_
    std::vector<std::vector<Attributes>> saved_faces_;
    Attributes pen_; // what the next character is written with
    char32_t last_ = U' ';
    bool line_drawing_ = false; // the DEC line-drawing set is selected
    // Bytes of an unfinished escape sequence or UTF-8 character.
    std::string pending_;
};

#endif
