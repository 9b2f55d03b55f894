"""Reads the program's boxes as a screen reader does, through AT-SPI, and answers them
through it: run inside dbus-run-session with DISPLAY set, as
    screen_reader.py PROGRAM YES NO
where YES and NO are the labels the question's buttons must have. Prints what it
finds wrong and fails; prints nothing and succeeds when every check holds."""

import os
import subprocess
import sys
import time

import pyatspi

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support"))
from dialogs import DIALOGS  # noqa: E402

program, yes, no = sys.argv[1:4]
faults = []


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
        if child is None or child.getRole() not in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT):
            continue
        if child.name == caption and hash(child) not in known and child.getState().contains(pyatspi.STATE_SHOWING):
            return child
    return None


def inspect(box, caption, text, labels):
    """Checks one box: its name, its text and its buttons, the first focused and the default."""
    check(box.name == caption, f"box named {box.name!r}, not by its caption {caption!r}")
    texts = [node.name for node in walk(box) if node.getRole() == pyatspi.ROLE_LABEL]
    check(text in texts, f"text {text!r} not among the labels {texts!r}")
    buttons = [node for node in walk(box) if node.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    check([button.name for button in buttons] == labels, f"buttons {[b.name for b in buttons]!r}, not {labels!r}")
    if buttons:
        first = buttons[0].getState()
        check(first.contains(pyatspi.STATE_IS_DEFAULT), f"{buttons[0].name!r} is not the default")
        wait(lambda: buttons[0].getState().contains(pyatspi.STATE_FOCUSED), f"{buttons[0].name!r} to be focused", 3)
    return {button.name: button for button in buttons}


def press(button):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("click") if "click" in names else 0)


run = subprocess.Popen([program], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
try:
    app = wait(the_app, "the program on the accessibility bus")
    seen = set()
    first, second, third = DIALOGS[1], DIALOGS[2], DIALOGS[3]
    notice = wait(lambda: box_titled(app, first.caption, seen),
                  lambda: f"a box named {first.caption} among {boxes_shown(app)}")
    seen.add(hash(notice))
    buttons = inspect(notice, first.caption, first.text, ["OK"])
    press(buttons["OK"])

    question = wait(lambda: box_titled(app, second.caption, seen), "the question after OK was pressed")
    seen.add(hash(question))
    buttons = inspect(question, second.caption, second.text, [yes, no])
    press(buttons[no])
    after = wait(lambda: box_titled(app, third.caption, seen), f"the next question after {no} was pressed")
    texts = [node.name for node in walk(after) if node.getRole() == pyatspi.ROLE_LABEL]
    check(third.text in texts, f"{no} did not lead to dialog 3: {texts!r}")
finally:
    run.kill()
    run.wait()

for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
