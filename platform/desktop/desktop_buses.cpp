// Which of the desktop session's buses the desktop back end uses. A screen reader
// reaches the boxes through the accessibility bus, which the session bus knows or
// the display names. Where there is neither, nobody can be listening; GTK's
// accessibility bridge would then have D-Bus start a session bus of its own (its X11
// autolaunch), leaving daemons running and files in the home folder after the
// program has ended, which keeps no state past its process.

#include "desktop.h"
#include "environment.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <X11/Xlib.h>
#endif

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace ausweg {
namespace {

// A session bus named by the environment, or the user's bus of the login session.
bool has_session_bus()
{
    if (environment("DBUS_SESSION_BUS_ADDRESS") != nullptr)
        return true;
    const char *runtime = environment("XDG_RUNTIME_DIR");
    struct stat info {};
    return runtime != nullptr && stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

#ifdef GDK_WINDOWING_X11
// The connection the display was asked through, kept open until GTK has its own: an X
// server that resets when its last client leaves (as Xvfb and Xephyr do by default)
// would otherwise reset between the two and drop GTK's connection meanwhile.
Display *probe = nullptr;

// Whether the root window of the display names an accessibility bus, where the
// accessibility services of a desktop announce it.
bool root_names_a_bus(Display *display)
{
    const Atom property = XInternAtom(display, "AT_SPI_BUS", True);
    if (property == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char *value = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1024, False, AnyPropertyType, &type,
                           &format, &count, &left, &value) != Success ||
        value == nullptr)
        return false;
    XFree(value);
    return count > 0;
}
#endif

// An accessibility bus named by the environment, or by the X display's root window.
bool has_accessibility_bus()
{
    if (environment("AT_SPI_BUS_ADDRESS") != nullptr)
        return true;
#ifdef GDK_WINDOWING_X11
    if (environment("DISPLAY") == nullptr)
        return false;
    probe = XOpenDisplay(nullptr);
    return probe != nullptr && root_names_a_bus(probe);
#else
    return false;
#endif
}

} // namespace

void keep_the_bridge_out_without_a_bus()
{
    end_the_bus_probe(); // a probe of an earlier call, not left open
    // NO_AT_BRIDGE is the switch at-spi's bridge offers to stay out.
    if (!has_session_bus() && !has_accessibility_bus())
        (void)setenv("NO_AT_BRIDGE", "1", 1);
}

void end_the_bus_probe()
{
#ifdef GDK_WINDOWING_X11
    if (probe != nullptr)
        XCloseDisplay(probe);
    probe = nullptr;
#endif
}

} // namespace ausweg
