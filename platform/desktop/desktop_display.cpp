// What the desktop back end does when its display goes away under a box.

#include "desktop.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <unistd.h>

namespace ausweg {
namespace {

#ifdef GDK_WINDOWING_X11
// Xlib ends the process itself if this returns, so it does not.
int on_x_connection_lost(Display *)
{
    display_lost();
}
#endif

// GDK reports a broken connection to a Wayland display as a fatal error.
void on_fatal_gdk_message(const gchar *, GLogLevelFlags, const gchar *, gpointer)
{
    display_lost();
}

} // namespace

void display_lost()
{
    static const char message[] = "ausweg: cannot show a message box: lost the display\n";
    (void)!write(STDERR_FILENO, message, sizeof message - 1);
    _exit(0);
}

void watch_display()
{
#ifdef GDK_WINDOWING_X11
    if (GDK_IS_X11_DISPLAY(gdk_display_get_default()))
        XSetIOErrorHandler(on_x_connection_lost);
#endif
    g_log_set_handler("Gdk", static_cast<GLogLevelFlags>(G_LOG_LEVEL_ERROR | G_LOG_FLAG_FATAL), on_fatal_gdk_message,
                      nullptr);
}

} // namespace ausweg
