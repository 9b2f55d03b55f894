#!/usr/bin/python3
"""A clipboard manager for the tests, as desktops run one: it owns CLIPBOARD_MANAGER
on the display in $DISPLAY, and when a program asks it to save the clipboard
(SAVE_TARGETS, what gtk_clipboard_store sends) it reads the clipboard's text then and
takes the clipboard over once the program's owner has gone, serving that text.
It prints "ready" once it owns CLIPBOARD_MANAGER, and runs until it is ended."""

import sys

from Xlib import X, Xatom, display
from Xlib.protocol import event


def main():
    screen_display = display.Display()
    window = screen_display.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent, event_mask=X.PropertyChangeMask)
    atom = lambda name: screen_display.intern_atom(name)  # noqa: E731
    manager, clipboard, save_targets = atom("CLIPBOARD_MANAGER"), atom("CLIPBOARD"), atom("SAVE_TARGETS")
    utf8, targets, saved_here = atom("UTF8_STRING"), atom("TARGETS"), atom("AUSWEG_SAVED")
    window.set_selection_owner(manager, X.CurrentTime)
    screen_display.flush()
    print("ready", flush=True)

    text = None     # the text saved, once the clipboard has been read
    pending = None  # the SAVE_TARGETS request being answered
    while True:
        ev = screen_display.next_event()
        if ev.type == X.SelectionRequest and ev.selection == manager and ev.target == save_targets:
            # Read the clipboard's text while its owner is still there.
            pending = ev
            window.convert_selection(clipboard, utf8, saved_here, X.CurrentTime)
        elif ev.type == X.SelectionNotify and ev.selection == clipboard and pending is not None:
            if ev.property != X.NONE:
                text = window.get_full_property(saved_here, X.AnyPropertyType).value
            answer = event.SelectionNotify(time=pending.time, requestor=pending.requestor, selection=manager,
                                           target=save_targets, property=pending.property if text else X.NONE)
            pending.requestor.send_event(answer)
            pending = None
            # Once the program lets the clipboard go, the saved text is served from here.
            window.set_selection_owner(clipboard, X.CurrentTime)
        elif ev.type == X.SelectionRequest and ev.selection == clipboard and text is not None:
            prop = ev.property if ev.property != X.NONE else ev.target
            if ev.target == targets:
                ev.requestor.change_property(prop, Xatom.ATOM, 32, [targets, utf8])
            elif ev.target in (utf8, Xatom.STRING):
                ev.requestor.change_property(prop, ev.target, 8, text)
            else:
                prop = X.NONE
            ev.requestor.send_event(event.SelectionNotify(time=ev.time, requestor=ev.requestor, selection=clipboard,
                                                          target=ev.target, property=prop))
        elif ev.type == X.SelectionRequest:
            ev.requestor.send_event(event.SelectionNotify(time=ev.time, requestor=ev.requestor, selection=ev.selection,
                                                          target=ev.target, property=X.NONE))
        screen_display.flush()


if __name__ == "__main__":
    sys.exit(main())
