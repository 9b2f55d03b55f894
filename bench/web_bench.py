"""The web page against the same 20 boxes shown with the browser's own alert() and
confirm(), in one headless Chromium: each box answered as soon as it is shown.

    web_bench.py PAGE [RUNS]

Prints what it measured, then bench/run's table rows ("row|what|ours|theirs")."""

import os
import statistics
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
for folder in ("web", "support"):
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", folder))
from engine_chromium import Chromium  # noqa: E402
import dialogs  # noqa: E402

# The shortest run's answers, box by box: No where the table presses n, Yes where it
# presses y, and Enter (or OK) for the rest.
ANSWERS = [{"n": "no", "y": "yes"}.get(key, "ok")
           for _, key in dialogs.run("opening") + dialogs.run("closing", ["ok"])]

# Tells the driver of every box of ours the moment it is open.
WATCH = """new MutationObserver(() => {
  const box = document.querySelector("dialog.box[open]");
  if (box && box.dataset.seen !== "1") { box.dataset.seen = "1"; window.boxShown(box.getAttribute("aria-labelledby")); }
}).observe(document, {childList: true, subtree: true});"""


def play(url, ours):
    """One run: seconds from navigation to the first box, between each answer and the
    next box, and for the whole run."""
    page = Chromium("about:blank")
    try:
        if ours:
            page.call("Runtime.enable")
            page.call("Runtime.addBinding", name="boxShown")
            page.call("Page.addScriptToEvaluateOnNewDocument", source=WATCH)
        page.events.clear()
        start = time.perf_counter()
        page.call("Page.navigate", url=url)
        answered_at, gaps = None, []
        for answer in ANSWERS:
            shown = page.next_event("Runtime.bindingCalled" if ours else "Page.javascriptDialogOpening")["received"]
            if answered_at is None:
                first = shown - start
            else:
                gaps.append(shown - answered_at)
            answered_at = time.perf_counter()
            if ours:
                page.key({"ok": "Enter", "yes": "y", "no": "n"}[answer])
            else:
                page.call("Page.handleJavaScriptDialog", accept=answer != "no")
        page.wait("document.body.dataset.exitStatus === '1'", "the end of the run")
        return first, statistics.median(gaps), time.perf_counter() - start
    finally:
        page.close()


def main():
    page = "file://" + os.path.abspath(sys.argv[1])
    rival = "file://" + os.path.join(os.path.dirname(os.path.abspath(__file__)), "browser-conversation.html")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 11
    results = {True: [], False: []}
    for _ in range(runs):
        for ours in (True, False):
            results[ours].append(play(page if ours else rival, ours))
    rows = [("first box after navigation", 0), ("answer to next box", 1), ("20 boxes", 2)]
    for what, column in rows:
        ours = statistics.median(r[column] for r in results[True]) * 1000
        theirs = statistics.median(r[column] for r in results[False]) * 1000
        print(f"web: {what}: ausweg {ours:.1f} ms, alert()/confirm() {theirs:.1f} ms")
        print(f"row|web: {what}, median ms|{ours:.1f}|{theirs:.1f}")


if __name__ == "__main__":
    main()
