// How a new box takes the keyboard focus from the box before it.

#include "desktop.h"

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace ausweg {

void stamp_user_time(GtkWidget *dialog)
{
#ifdef GDK_WINDOWING_X11
    gtk_widget_realize(dialog);
    GdkWindow *window = gtk_widget_get_window(dialog);
    // The X server's time now is later than that of any key it has sent so far.
    if (window != nullptr && GDK_IS_X11_WINDOW(window))
        gdk_x11_window_set_user_time(window, gdk_x11_get_server_time(window));
#else
    (void)dialog;
#endif
}

} // namespace ausweg
