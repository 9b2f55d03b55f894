// How a new box takes the keyboard focus from the box before it.

#include "desktop.h"

#ifdef GDK_WINDOWING_X11
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <algorithm>
#endif

namespace ausweg {

#ifdef GDK_WINDOWING_X11
namespace {

// Takes WM_TAKE_FOCUS out of the window's protocols.
void leave_the_focus_to_the_window_manager(GdkWindow *window)
{
    Display *display = GDK_WINDOW_XDISPLAY(window);
    const Window xwindow = GDK_WINDOW_XID(window);
    Atom *protocols = nullptr;
    int count = 0;
    if (XGetWMProtocols(display, xwindow, &protocols, &count) == 0)
        return;
    const Atom take_focus = gdk_x11_get_xatom_by_name_for_display(gdk_window_get_display(window), "WM_TAKE_FOCUS");
    const Atom *kept = std::remove(protocols, protocols + count, take_focus);
    XSetWMProtocols(display, xwindow, protocols, static_cast<int>(kept - protocols));
    XFree(protocols);
}

} // namespace
#endif

namespace {

// Notes that the box has drawn a frame, which GDK commits to the compositor at the end
// of the same paint.
gboolean note_drawn(GtkWidget *dialog, cairo_t *, gpointer)
{
    g_object_set_data(G_OBJECT(dialog), "drawn", GINT_TO_POINTER(1));
    return FALSE;
}

} // namespace

bool may_be_on_screen(GtkWidget *dialog)
{
    if (on_wayland(dialog))
        return g_object_get_data(G_OBJECT(dialog), "drawn") != nullptr;
    return gtk_widget_get_mapped(dialog) != FALSE;
}

void ready_for_the_focus(GtkWidget *dialog)
{
    if (on_wayland(dialog))
        g_signal_connect(dialog, "draw", G_CALLBACK(note_drawn), nullptr);
#ifdef GDK_WINDOWING_X11
    gtk_widget_realize(dialog);
    GdkWindow *window = gtk_widget_get_window(dialog);
    if (window == nullptr || !GDK_IS_X11_WINDOW(window))
        return;
    // The X server's time now is later than that of any key it has sent so far.
    gdk_x11_window_set_user_time(window, gdk_x11_get_server_time(window));
    leave_the_focus_to_the_window_manager(window);
#else
    (void)dialog;
#endif
}

} // namespace ausweg
