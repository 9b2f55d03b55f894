// The interface of the dialog back ends that MessageBoxA chooses from, and the back
// ends there are.
#ifndef AUSWEG_BACKEND_H
#define AUSWEG_BACKEND_H

#include "box.h"

namespace ausweg {

// What a back end found when it opened: whether it can show boxes in this process and,
// when it cannot, why not, in words that end the program's line on standard error
// ("cannot open display :5"), kept by the back end for the rest of the process. Null
// when it has nothing to say beyond that it cannot.
struct Opening {
    bool can_show;
    const char *why_not;
};

// A way of showing boxes. open() is called at most once per process, before the first
// box; when the back end cannot show boxes the next one is tried. show() blocks until
// the box has ended and returns IDOK, IDYES, IDNO, or 0 when the box could not be shown.
struct Backend {
    Opening (*open)();
    int (*show)(const Box &box);
};

extern const Backend desktop_backend;
extern const Backend terminal_backend;
extern const Backend plain_backend;
extern const Backend web_backend;

} // namespace ausweg

#endif
