// What an icon brings beside its picture: its name, its mark and the mark's colours
// on a terminal, and whether it alerts the person.
#ifndef AUSWEG_MARKS_H
#define AUSWEG_MARKS_H

#include "box.h"

namespace ausweg {

// The name of an icon's kind: "error", "question", "warning", "information", "" for
// none.
const char *icon_name(Icon icon);

// The mark that stands for an icon on a terminal, in ASCII: "(X)" error, "(?)"
// question, "/!\" warning, "(i)" information, "" for none.
const char *icon_mark(Icon icon);

// The eight standard colours of a terminal, by their numbers there.
enum class Colour { Black, Red, Green, Yellow, Blue, Magenta, Cyan, White };

// The colours of an icon's mark on a terminal: a cell of the icon's colour with text
// that reads on it, so that the mark reads on a light and on a dark screen alike.
struct MarkColours {
    Colour text;
    Colour cell;
};
MarkColours mark_colours(Icon icon);

// True when a box of this kind alerts the person as it appears: with its kind's sound
// where the medium can play one, else with the bell. An error, a warning and an
// information box do; a question and a box without icon do not, as the platform's
// message box in its default sound scheme, which has no sound for a question.
bool alerts(Icon icon);

} // namespace ausweg

#endif
