/*
 * Counts the bells of an X display over a connection of its own: the constructor subscribes to
 * XKB's bell events, and each rung() empties the queue they collect in.
 */
#include "bells.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

BellCounter::BellCounter(const std::string &display) : display_(XOpenDisplay(display.c_str()))
{
    auto *x = static_cast<Display *>(display_);
    if (x == nullptr)
        return;
    XkbSelectEvents(x, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    XSync(x, False);
}

BellCounter::~BellCounter()
{
    if (display_ != nullptr)
        XCloseDisplay(static_cast<Display *>(display_));
}

int BellCounter::rung()
{
    // Call only when ready() is true; XSync needs an open connection.
    auto *x = static_cast<Display *>(display_);
    XSync(x, False);
    int count = 0;
    while (XPending(x) > 0) {
        XEvent event;
        XNextEvent(x, &event);
        ++count; // only the bells were asked for
    }
    return count;
}
