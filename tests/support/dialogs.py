"""The eleven dialogs of the conversation and the runs through it as the tests expect
them, read from dialogs.txt: the one table of them for the Python and the C++ tests."""

import collections
import os

Dialog = collections.namedtuple("Dialog", "number style yes_no icon text_bytes caption text")

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "dialogs.txt")


def _records(kind):
    """The records of the table of one kind ("dialog", "step"), each without its kind."""
    with open(TABLE, encoding="utf-8") as table:
        for line in table:
            fields = line.rstrip("\n").split("\t")
            if fields[0] == kind:
                yield fields[1:]


def _dialogs():
    dialogs = {}
    for number, style, buttons, icon, text_bytes, caption, text in _records("dialog"):
        dialogs[int(number)] = Dialog(int(number), int(style, 16), buttons == "yesno", icon, int(text_bytes),
                                      caption.replace("\\n", "\n"), text.replace("\\n", "\n"))
    return dialogs


DIALOGS = _dialogs()


def run(name, answers=(), key_of=lambda key: key):
    """The boxes of a run as (dialog, key) pairs: each key of the table through `key_of`,
    and `answers` in turn where the player chooses."""
    steps = []
    chosen = 0
    for run_name, dialog, times, key in _records("step"):
        if run_name != name:
            continue
        for _ in range(int(times)):
            if key != "*":
                steps.append((int(dialog), key_of(key)))
            elif not answers:
                raise ValueError(f"the run {name} needs the player's answers")
            else:
                steps.append((int(dialog), answers[chosen % len(answers)]))
                chosen += 1
    if not steps:
        raise ValueError(f"no run {name} in {TABLE}")
    return steps
