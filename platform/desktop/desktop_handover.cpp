// How the keyboard goes from one box to the next: a new box readied to take the focus
// from the box before it, the answered boxes kept on screen until a later box has the
// focus, and what X11 and Wayland each need for it.

#include "desktop.h"

#ifdef GDK_WINDOWING_X11
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#endif

#include <algorithm>
#include <cstddef>
#include <vector>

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

// Whether the display may have put the box on screen, where it can get the keyboard
// focus: under X11 from the moment it is mapped, under Wayland only once it has drawn
// its first frame, with which the compositor maps it.
bool may_be_on_screen(GtkWidget *dialog)
{
    if (on_wayland(dialog))
        return g_object_get_data(G_OBJECT(dialog), "drawn") != nullptr;
    return gtk_widget_get_mapped(dialog) != FALSE;
}

// Readies a box not yet shown to take the keyboard focus from the box before it, on
// X11. It gets the display's newest time as the time of the user's last action in it:
// the keys typed ahead went to the box before it, and a window manager that prevents
// focus stealing gives the focus only to the window acted in last. And it leaves the
// focus to the window manager (no WM_TAKE_FOCUS), the box taking input: GDK answers
// that offer by setting the focus with the offer's time, but the program handles no
// events between two boxes, so the answer can come after the window manager has
// focused a later box at that same time, take the focus back to an answered box, which
// then goes, and the keys typed meanwhile with it.
// Under Wayland it also starts noting when the box first draws a frame, for
// may_be_on_screen().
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

// The boxes answered and still on screen, oldest first. Each stays until a later box
// has the keyboard focus, so that a key typed between two boxes never reaches another
// window: GTK hands the keys it gets to the box being shown, which holds the modal
// grab. Keys typed ahead can answer a box before the window manager has given it the
// focus, which it may still do: so a box goes only when a later one has the focus.
std::vector<GtkWidget *> answered_boxes;

// As many answered boxes as stay on screen while keys come: plenty for the keys of a
// burst to find a later box, and more than a window manager falls behind a burst
// (eight and more on a busy machine).
constexpr size_t most_answered_boxes = 32;

// How long after the last answer the answered boxes but one go, where no later box has
// got the keyboard focus by then: no window manager hands it on (a bare X server), or
// no keyboard is there to have it (a Wayland seat with a touch screen alone). Far
// longer than a window manager takes to focus a new box, even on a busy machine.
constexpr guint quiet_ms = 1000;

// The timer that thins the answered boxes out once no answer has come for quiet_ms.
guint quiet_timer = 0;

// Forgets a box that has gone, by whatever means.
void forget_box(GtkWidget *box, gpointer)
{
    answered_boxes.erase(std::remove(answered_boxes.begin(), answered_boxes.end(), box), answered_boxes.end());
}

// Takes the oldest `count` answered boxes off the screen.
void drop_oldest_boxes(size_t count)
{
    const auto end = answered_boxes.begin() + static_cast<std::ptrdiff_t>(std::min(count, answered_boxes.size()));
    const std::vector<GtkWidget *> dropped(answered_boxes.begin(), end);
    for (GtkWidget *box : dropped)
        gtk_widget_destroy(box); // forget_box takes it off the list
}

// Leaves one answered box on screen: the one that has the keyboard focus, through
// which the keys still reach the box being shown, or else the newest.
gboolean thin_out(gpointer)
{
    quiet_timer = 0;
    if (answered_boxes.empty())
        return G_SOURCE_REMOVE;
    const auto focused = std::find_if(answered_boxes.begin(), answered_boxes.end(),
                                      [](GtkWidget *box) { return gtk_window_is_active(GTK_WINDOW(box)); });
    GtkWidget *kept = focused != answered_boxes.end() ? *focused : answered_boxes.back();
    const std::vector<GtkWidget *> dropped = answered_boxes;
    for (GtkWidget *box : dropped) {
        if (box != kept)
            gtk_widget_destroy(box); // forget_box takes it off the list
    }
    return G_SOURCE_REMOVE;
}

// Takes the oldest answered box that does not have the keyboard focus off the screen:
// the keys typed meanwhile would go nowhere until the window manager focused another.
void drop_oldest_unfocused_box()
{
    const auto unfocused = std::find_if(answered_boxes.begin(), answered_boxes.end(),
                                        [](GtkWidget *box) { return !gtk_window_is_active(GTK_WINDOW(box)); });
    if (unfocused != answered_boxes.end())
        gtk_widget_destroy(*unfocused); // forget_box takes it off the list
}

// A box has the focus, so every key from now on comes to it or to a later box: the
// boxes before it can go.
gboolean hand_over(GtkWidget *dialog, GdkEvent *, gpointer)
{
    const auto at = std::find(answered_boxes.begin(), answered_boxes.end(), dialog);
    drop_oldest_boxes(static_cast<size_t>(at - answered_boxes.begin()));
    return FALSE;
}

} // namespace

void take_over_when_focused(GtkWidget *dialog)
{
    g_signal_connect(dialog, "focus-in-event", G_CALLBACK(hand_over), nullptr);
    ready_for_the_focus(dialog);
}

// Keeps an answered box on screen, after the others. A box answered before it came on
// screen goes at once: it would come on screen later, maybe after a later box, take
// the focus from it, and then go when the later box's focus-in is handled, with the
// focus still on it and the keys typed meanwhile sent to a window that is gone. Once
// no answer has come for a moment, all answered boxes but one go (thin_out).
void keep_answered(GtkWidget *dialog)
{
    if (!may_be_on_screen(dialog)) {
        gtk_widget_destroy(dialog);
        return;
    }
    if (answered_boxes.size() >= most_answered_boxes)
        drop_oldest_unfocused_box();
    answered_boxes.push_back(dialog);
    g_signal_connect(dialog, "destroy", G_CALLBACK(forget_box), nullptr);
    if (quiet_timer != 0)
        g_source_remove(quiet_timer);
    quiet_timer = g_timeout_add(quiet_ms, thin_out, nullptr);
}

} // namespace ausweg
