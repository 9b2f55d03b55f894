// The desktop back end: message boxes as GTK 3 dialog windows. It lives in a module of
// its own, loaded only when there is a display, so that a program on a terminal never
// pays for loading GTK.
#ifndef AUSWEG_DESKTOP_H
#define AUSWEG_DESKTOP_H

#include "box.h"

#include <optional>

namespace ausweg {

// How a dialog's run ended, from GTK's response id: a button, the close request (which
// is also what Escape sends), or nothing usable.
Ending ending_of_response(int response);

// The ending a key pressed in a box asks for beyond GTK's own handling: plain y or j for
// Yes and n for No (without Ctrl or Alt). Nothing for other keys.
std::optional<Ending> ending_of_letter(unsigned unicode, bool with_modifier);

// Makes the loss of the display end the program as a failure to show boxes: status 0
// and one line on stderr. (GTK would end it with status 1, which is what an
// acknowledged farewell returns.) Called once GTK is set up.
void watch_display();

// Leaves GTK's accessibility bridge out when the session has no bus a screen reader
// could use, so that no bus or daemon is started for it. Called before GTK is set up.
void use_only_the_sessions_buses();

} // namespace ausweg

// The module's entry points, with C types only. ausweg_desktop_open sets GTK up and
// returns nonzero when a display could be opened; ausweg_desktop_show shows one box
// (UTF-8 texts, Buttons and Icon as ints) and returns IDOK, IDYES, IDNO, or 0.
extern "C" {
int ausweg_desktop_open(void);
int ausweg_desktop_show(const char *text, const char *caption, int buttons, int icon);
}

#endif
