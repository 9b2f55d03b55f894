// The desktop back end's display: opening it, which kind it is, and what the back end
// does when it goes away under a box.

#include "complain.h"
#include "desktop.h"
#include "desktop_module.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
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

bool on_wayland(GtkWidget *widget)
{
#ifdef GDK_WINDOWING_WAYLAND
    return GDK_IS_WAYLAND_DISPLAY(gtk_widget_get_display(widget));
#else
    (void)widget;
    return false;
#endif
}

void display_lost()
{
    complain("cannot show a message box", "lost the display");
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

extern "C" {

__attribute__((visibility("default"))) int ausweg_desktop_open(void)
{
    ausweg::name_the_sound_server();
    ausweg::route_messages();
    ausweg::keep_the_bridge_out_without_a_bus();
    const bool opened = gtk_init_check(nullptr, nullptr) != FALSE;
    ausweg::end_the_bus_probe();
    if (!opened)
        return 0;
    ausweg::watch_display();
    return 1;
}
}
