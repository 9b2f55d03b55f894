// The interface of the dialog back ends that MessageBoxA chooses from, and the back
// ends there are.
#ifndef AUSWEG_BACKEND_H
#define AUSWEG_BACKEND_H

#include "box.h"

namespace ausweg {

// A way of showing boxes. open() is called at most once per process, before the first
// box; when it returns false the next back end is tried. show() blocks until the box
// has ended and returns IDOK, IDYES, IDNO, or 0 when the box could not be shown.
struct Backend {
    bool (*open)();
    int (*show)(const Box &box);
};

extern const Backend desktop_backend;
extern const Backend terminal_backend;
extern const Backend plain_backend;
extern const Backend web_backend;

// Why the desktop back end could not open the display the environment names, such as
// "cannot open display :5"; null when it did not get as far as trying.
const char *desktop_failure();

} // namespace ausweg

#endif
