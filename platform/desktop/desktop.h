// The inside of the desktop module: what its dialogs decide and how it keeps to its
// display and buses. (Its entry points are in desktop_module.h.)
#ifndef AUSWEG_DESKTOP_H
#define AUSWEG_DESKTOP_H

#include "box.h"

#include <gtk/gtk.h>

#include <optional>
#include <string_view>

namespace ausweg {

// How a dialog's run ended, from GTK's response id: a button, the close request (which
// is also what Escape sends), or nothing usable.
Ending ending_of_response(int response);

// Whether the widget is on a Wayland display.
bool on_wayland(GtkWidget *widget);

// Makes the loss of the display end the program as a failure to show boxes: status 0
// and one line on stderr. (GTK would end it with status 1, which is what an
// acknowledged farewell returns.) Called once GTK is set up.
void watch_display();

// No box can be shown any more: ends the program as when none could be shown, with
// status 0 and one line on stderr saying why.
[[noreturn]] void display_lost();

// Routes every message GLib and GTK log through the program: those
// kept_from_stderr() names are dropped, GDK's last words on a lost Wayland display end
// the program as a lost display, the rest are written as usual. Called once, before
// GTK is set up, so that what GTK says while it starts is routed too.
void route_messages();

// True for a message, by its log domain and text, that GTK writes about a situation
// the program handles or that the user cannot act on; it does not reach stderr.
bool kept_from_stderr(std::string_view domain, std::string_view message);

// Readies a box not yet shown to take the keyboard focus from the box before it, and
// to let the answered boxes go once it has the focus.
void take_over_when_focused(GtkWidget *dialog);

// Keeps an answered box on screen until a later box has the keyboard focus, so that
// a key typed between two boxes never reaches another window; where none gets it, at
// most one answered box stays once no answer has come for a moment.
void keep_answered(GtkWidget *dialog);

// Sounds a box of a kind that alerts (alerts()) once, after its first frame: the
// sound theme's sound for the kind where a sound server and libcanberra's GTK binding
// are there, else the display's bell; nothing where the user has turned event sounds
// off. Marks the box so that GTK's sound module plays nothing
// for it.
void sound_when_shown(GtkWidget *dialog, Icon icon);

// The box has been answered: a sound of its own not yet started is given up, without
// the bell, and none is asked for any more. The box never waits for its sound.
void forget_the_sound(GtkWidget *dialog);

// Names the user's sound server in PULSE_SERVER where nothing names one: the socket in
// the runtime folder. libpulse then connects there alone, and neither starts a server
// nor waits for one on a session bus (which D-Bus would start for it), for the
// program's sounds and GTK's sound module alike. Called before GTK is set up, while
// the program has no other thread.
void name_the_sound_server();

// Leaves GTK's accessibility bridge out when the session has no bus a screen reader
// could use, so that no bus or daemon is started for it. Called before GTK is set up;
// the connection it may open to the display stays open until end_the_bus_probe().
void keep_the_bridge_out_without_a_bus();

// Closes the connection keep_the_bridge_out_without_a_bus() opened, once GTK has
// opened its own or failed to.
void end_the_bus_probe();

} // namespace ausweg

#endif
