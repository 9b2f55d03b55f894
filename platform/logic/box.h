// What a message box is, apart from how it is shown: its buttons, icon and endings,
// and the results they give.
#ifndef AUSWEG_BOX_H
#define AUSWEG_BOX_H

#include <optional>
#include <string>
#include <string_view>

namespace ausweg {

enum class Buttons { Ok, YesNo };
enum class Icon { None, Error, Question, Warning, Information };

// Every way a box can end: one of its buttons, Escape, the window's close request, or
// a failure to show it at all.
enum class Ending { Ok, Yes, No, Escape, Close, Failed };

struct Style {
    Buttons buttons;
    Icon icon;
};

// One box to show: texts in UTF-8, line feeds as line breaks.
struct Box {
    std::string text;
    std::string caption;
    Buttons buttons;
    Icon icon;
};

// The button set and icon of a style value, or nothing when it holds any other bit.
std::optional<Style> decode_style(unsigned style);

// The box a MessageBoxA call asks for, its code page 1252 texts made safe UTF-8 and a
// null caption shown as "Error"; nothing when the call asks for no box it can have
// (a null text, an unknown style).
std::optional<Box> requested_box(const char *text, const char *caption, unsigned style);

// The result MessageBoxA returns when a box with these buttons ends this way: IDOK for
// an OK box, IDYES or IDNO for a Yes/No box, 0 for a failure; nothing when the box
// ignores that ending and stays on screen.
std::optional<int> result_for(Buttons buttons, Ending ending);

// The ending of pressing button number `index` (0 is the first, from the left).
Ending button_ending(Buttons buttons, int index);

// Number of buttons in a set.
int button_count(Buttons buttons);

} // namespace ausweg

#endif
