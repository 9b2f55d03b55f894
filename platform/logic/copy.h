// What Ctrl+C in a message box puts on the clipboard, as the platform copies a box.
#ifndef AUSWEG_COPY_H
#define AUSWEG_COPY_H

#include <initializer_list>
#include <string>
#include <string_view>

namespace ausweg {

// The box as text: a dashed line, the caption, a dashed line, the text, a dashed line,
// the button labels three spaces apart, a dashed line; every line ended by
// `line_end` (also each line break of the caption and text). A label's mnemonic
// marks ("_Yes", and "__" for a plain underscore) are left out.
std::string copied_box(std::string_view caption, std::string_view text, std::initializer_list<std::string_view> labels,
                       std::string_view line_end);

} // namespace ausweg

#endif
