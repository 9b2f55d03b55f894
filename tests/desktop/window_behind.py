"""A window titled "behind" that writes a line for every key pressed in it to the file
named on its command line: the window the Wayland tests put behind the program, to see
that no key meant for a box ever reaches another window."""

import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gtk  # noqa: E402

got = open(sys.argv[1], "a", buffering=1, encoding="utf-8")


def record(_window, event):
    got.write(f"KeyPress {Gdk.keyval_name(event.keyval)}\n")
    return False


window = Gtk.Window(title="behind")
window.set_default_size(300, 200)
window.connect("key-press-event", record)
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
