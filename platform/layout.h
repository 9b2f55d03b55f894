// Laying out the text of a box in terminal columns.
#ifndef AUSWEG_LAYOUT_H
#define AUSWEG_LAYOUT_H

#include <string>
#include <string_view>
#include <vector>

namespace ausweg {

// Columns a character takes on a terminal: 0 for a combining mark, 2 for a wide one.
int column_width(wchar_t ch);

// Columns a string takes on a terminal.
int text_width(std::wstring_view text);

// Breaks a text into lines of at most `width` columns (at least 1): at every line feed,
// then at spaces; a word longer than a line is cut. Spaces at a break are dropped.
std::vector<std::wstring> wrap(std::wstring_view text, int width);

// Decodes a string in the locale's character set to wide characters; an undecodable
// byte becomes '?'.
std::wstring widen(std::string_view text);

} // namespace ausweg

#endif
