"""Reads the program's boxes as a screen reader does, through AT-SPI, and answers them
through it: run inside dbus-run-session with DISPLAY set, as
    screen_reader.py PROGRAM YES NO [--close CLOSE] [--no-keyboard]
where YES and NO are the labels the question's buttons must have. Reads every box
again once it is answered, as a reader going back does, and the program must say
nothing on stderr meanwhile; then asks one wrong question, whose CRITICAL must be all
it says. Prints what it finds wrong and fails; prints nothing and succeeds when every
check holds."""

import argparse
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support"))
from dialogs import DIALOGS  # noqa: E402

options = argparse.ArgumentParser()
options.add_argument("program")
options.add_argument("yes")
options.add_argument("no")
# The close button's label where GTK draws the title bar itself (under Wayland): an
# OK box has that button besides OK, a question has none.
options.add_argument("--close")
# On a display with no keyboard no window has the keyboard focus, so no button can.
options.add_argument("--no-keyboard", action="store_true")
arguments = options.parse_args()
program, yes, no, close = arguments.program, arguments.yes, arguments.no, arguments.close
faults = []
# What ATK says of a range that ends before it starts.
WRONG_RANGE = "atk_text_get_range_extents: assertion 'start_offset >= 0 && start_offset < end_offset' failed"


def check(holds, what):
    if not holds:
        faults.append(what)


def walk(accessible):
    yield accessible
    for child in accessible:
        if child is not None:
            yield from walk(child)


def wait(find, what, timeout=10.0):
    """What find() returns once it returns something; exits when it never does."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        found = find()
        if found:
            return found
        time.sleep(0.05)
    print(f"timed out waiting for {what() if callable(what) else what}; faults so far: {faults}")
    sys.exit(1)


def boxes_shown(app):
    return [f"{child.getRoleName()} {child.name!r}" for child in app if child is not None]


def the_app():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "ausweg":
            return app
    return None


def box_titled(app, caption, known):
    """The box (a dialog or alert) named `caption` that is not in `known`."""
    for child in app:
        try:
            if child is None or child.getRole() not in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT):
                continue
            if child.name == caption and hash(child) not in known and child.getState().contains(pyatspi.STATE_SHOWING):
                return child
        except GLib.GError:
            continue  # a box answered before, gone while it was read
    return None


def inspect(box, caption, text, labels):
    """Checks one box: its name, its text and its buttons, the first focused and the default."""
    check(box.name == caption, f"box named {box.name!r}, not by its caption {caption!r}")
    texts = [node.name for node in walk(box) if node.getRole() == pyatspi.ROLE_LABEL]
    check(text in texts, f"text {text!r} not among the labels {texts!r}")
    buttons = [node for node in walk(box) if node.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    closers = [button for button in buttons if close is not None and button.name == close]
    buttons = [button for button in buttons if close is None or button.name != close]
    check([button.name for button in buttons] == labels, f"buttons {[b.name for b in buttons]!r}, not {labels!r}")
    closable = labels == ["OK"] and close is not None
    check(len(closers) == (1 if closable else 0), f"{len(closers)} close buttons on {caption!r}")
    if buttons:
        first = buttons[0].getState()
        check(first.contains(pyatspi.STATE_IS_DEFAULT), f"{buttons[0].name!r} is not the default")
        if not arguments.no_keyboard:
            wait(lambda: buttons[0].getState().contains(pyatspi.STATE_FOCUSED), f"{buttons[0].name!r} to be focused", 3)
    return {button.name: button for button in buttons + closers}


def text_on_screen(node):
    """Where a node's text is on the screen, as a reader asks to follow the mouse or to
    show a character: one character's box, a range's, and the character at a point."""
    text = node.queryText()
    text.getCharacterExtents(0, pyatspi.DESKTOP_COORDS)
    text.getRangeExtents(0, 1, pyatspi.DESKTOP_COORDS)
    text.getOffsetAtPoint(0, 0, pyatspi.DESKTOP_COORDS)


def reread(box):
    """Reads a box once more, as a reader does that goes back to it, answered or not: every
    node, the hidden ones too. A box already gone may answer with an error: that is the
    reader's to bear."""
    try:
        for node in walk(box):
            _ = (node.name, node.getRoleName(), node.getState().getStates(), node.description, node.parent,
                 node.getIndexInParent(), node.getRelationSet(), node.getAttributes(), node.childCount)
            for ask in (lambda: node.queryComponent().getExtents(0), lambda: node.queryText().getText(0, -1),
                        lambda: text_on_screen(node), lambda: node.queryAction().nActions):
                try:
                    ask()
                except NotImplementedError:
                    pass
    except GLib.GError:
        pass


def press(button):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("click") if "click" in names else 0)


# A reader listens to what every box says, as one that speaks it would.
pyatspi.Registry.registerEventListener(lambda event: None, "object:", "window:", "focus:")

run = subprocess.Popen([program], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
try:
    app = wait(the_app, "the program on the accessibility bus")
    seen = set()
    first, second, third = DIALOGS[1], DIALOGS[2], DIALOGS[3]
    notice = wait(lambda: box_titled(app, first.caption, seen),
                  lambda: f"a box named {first.caption} among {boxes_shown(app)}")
    seen.add(hash(notice))
    buttons = inspect(notice, first.caption, first.text, ["OK"])
    reread(notice)
    # The title bar's close button, where there is one, answers an OK box as OK does.
    press(buttons[close] if close is not None else buttons["OK"])

    question = wait(lambda: box_titled(app, second.caption, seen), "the question after the notice was answered")
    seen.add(hash(question))
    reread(notice)
    buttons = inspect(question, second.caption, second.text, [yes, no])
    reread(question)
    press(buttons[no])
    after = wait(lambda: box_titled(app, third.caption, seen), f"the next question after {no} was pressed")
    reread(question)
    texts = [node.name for node in walk(after) if node.getRole() == pyatspi.ROLE_LABEL]
    check(third.text in texts, f"{no} did not lead to dialog 3: {texts!r}")
    reread(after)
    press(inspect(after, third.caption, third.text, [yes, no])[yes])
    taunt = DIALOGS[6].caption
    last = wait(lambda: box_titled(app, taunt, seen), f"the taunt after {yes} was pressed")
    # Every box read once more, the answered ones included, through the program's whole tree.
    reread(app)
    # Last, a wrong question, a range that ends before it starts, whose CRITICAL must reach stderr.
    label = next(node for node in walk(last) if node.getRole() == pyatspi.ROLE_LABEL and node.name)
    label.queryText().getRangeExtents(1, 0, pyatspi.DESKTOP_COORDS)
finally:
    run.kill()
    _, errors = run.communicate()

# What the program says on stderr is its own, and GTK's about what the user can act on:
# nothing while it shows boxes but the CRITICAL the wrong question earns.
said = [line for line in errors.decode(errors="replace").splitlines() if line]
check(len(said) == 1 and "Atk-CRITICAL" in said[0] and said[0].endswith(WRONG_RANGE), f"stderr: {said!r}")

for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
