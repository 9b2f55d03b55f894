"""The program's web page in a real browser engine, driven as a person would use it:
keys, clicks, taps, the page's language, zoom and the system's display settings.

    browser.py ENGINE PAGE CASE [ARTEFACT_FOLDER]

Runs one case (see CASES) in one engine (chromium, firefox or webkit: see engine.py),
printing the engine's version first, and fails with what went wrong. A case the
engine cannot play is skipped, with status 77 and the reason."""

import json
import os
import sys
import tempfile
import time
import urllib.parse
import xml.etree.ElementTree as ElementTree

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support"))
import dialogs  # noqa: E402
from engine import Unsupported, engine  # noqa: E402

# How a screen reader names the icon of each kind, by the page's language.
KIND_NAMES = {"en": {"error": "Error", "question": "Question", "warning": "Warning", "information": "Information"},
              "de": {"error": "Fehler", "question": "Frage", "warning": "Warnung", "information": "Information"}}

# What the open box shows, read from the page.
READ_BOX = """(() => {
  const box = document.querySelector("dialog.box[open]");
  if (!box) return null;
  const name = document.getElementById(box.getAttribute("aria-labelledby"));
  const description = document.getElementById(box.getAttribute("aria-describedby"));
  const buttons = [...box.querySelectorAll("button")];
  const icon = box.querySelector("svg");
  return {id: box.getAttribute("aria-labelledby"), role: box.getAttribute("role"), caption: name && name.textContent,
          text: description && description.textContent, kind: box.dataset.kind,
          icon: icon && [icon.getAttribute("role"), icon.getAttribute("aria-label"), icon.getAttribute("aria-hidden"),
                         icon.closest("[lang]").getAttribute("lang")],
          textLang: description && description.closest("[lang]").getAttribute("lang"), labelLangs: buttons.map(b => b.lang),
          buttons: buttons.map(b => b.textContent), focus: buttons.indexOf(document.activeElement),
          closeButtons: box.querySelectorAll("[aria-label=Close], .close").length};
})()"""


def expect(holds, what):
    if not holds:
        raise AssertionError(what)


class Run:
    """Plays boxes on a page, checking each against the dialog table."""

    def __init__(self, page, yes="Yes", no="No", lang="en"):
        self.page, self.yes, self.no, self.lang = page, yes, no, lang
        self.last = None
        self.count = 0

    def expect_box(self, number):
        box = self.page.wait(f"(() => {{ const b = {READ_BOX}; return b && b.id !== {json.dumps(self.last)} && b; }})()",
                             f"dialog {number} after {self.count} boxes")
        dialog = dialogs.DIALOGS[number]
        expect(box["caption"] == dialog.caption, f"dialog {number}: caption {box['caption']!r}")
        expect(box["text"] == dialog.text, f"dialog {number}: text {box['text']!r}")
        expect(box["kind"] == dialog.icon, f"dialog {number}: icon {box['kind']!r}, not {dialog.icon}")
        expect(box["role"] == "alertdialog", f"dialog {number}: role {box['role']!r}")
        # The icon names its kind to a screen reader, in the page's language.
        names = "de" if self.lang == "de" else "en"
        expect(box["icon"] == ["img", KIND_NAMES[names][dialog.icon], None, names], f"dialog {number}: icon {box['icon']!r}")
        expect(box["textLang"] == "de", f"dialog {number}: the text is read as {box['textLang']!r}")
        expect(box["labelLangs"] == [self.lang] * len(box["buttons"]),
               f"dialog {number}: the labels are read as {box['labelLangs']!r}")
        expect(box["buttons"] == ([self.yes, self.no] if dialog.yes_no else ["OK"]),
               f"dialog {number}: {box['buttons']!r}")
        expect(box["focus"] == 0, f"dialog {number}: the first button is not focused")
        expect(box["closeButtons"] == 0, f"dialog {number} has a close button")
        self.last = box["id"]
        self.count += 1
        return box

    def answer(self, number, *keys):
        self.expect_box(number)
        for key in keys:
            if key.startswith(("click:", "tap:")):
                how, button = key.split(":")
                getattr(self.page, how)(f"dialog.box[open] button:nth-of-type({button})")
            elif key == "ShiftTab":
                self.page.key("Tab", shift=True)
            else:
                self.page.key(key)

    def play(self, steps):
        for number, *keys in steps:
            self.answer(number, *keys)

    def expect_end(self, status, said, again):
        """The end screen: the status, said in the page's language, read with its focused button."""
        self.page.wait("document.body.dataset.exitStatus !== undefined", "the end of the program")
        shown = self.page.evaluate("document.body.dataset.exitStatus")
        expect(shown == str(status), f"exit status {shown}, not {status}")
        expect(self.page.evaluate("document.querySelector('dialog.box[open]') === null"), "a box is still open")
        end = self.page.evaluate("""(() => { const b = document.activeElement, n = b.closest(".ended");
          const d = document.getElementById(b.getAttribute("aria-describedby"));
          return [n && n.lang, b.textContent, d && d.textContent]; })()""")
        expect(end == ["de" if said.startswith("ausweg hat") else "en", again, said], f"the end screen: {end!r}")


def typed(key):
    """The key the page gets for a key of the dialog table."""
    return {"enter": "Enter", "space": " "}.get(key, key)


def closing(*answers):
    return dialogs.run("closing", answers, typed)


def shortest(page, artefacts):
    run = Run(page)
    run.play(dialogs.run("opening", key_of=typed) + closing("Enter", "Y", "click:2", " ", "click:1", "n"))
    run.expect_end(1, "ausweg has ended, with exit status 1.", "Run it again")
    expect("exit status 1" in page.evaluate("document.body.innerText"), "the status is not shown")
    page.click(".ended button")
    Run(page).expect_box(1)


def every_pass(page, artefacts):
    run = Run(page)
    run.play([(1, " "), (2, "y"), (3, "y"), (5, "Escape"),           # Yes, Yes
              (2, "Enter"), (3, "Tab", "Enter"), (4, "Enter"),       # Yes, No
              (2, "ArrowRight", "Enter"), (3, "n"), (4, "click:1"),  # No, No
              (2, "Tab", " "), (3, "ArrowRight", "ArrowLeft", "Enter")] + closing("y"))
    run.expect_end(1, "ausweg has ended, with exit status 1.", "Run it again")


def escape(page, artefacts):
    run = Run(page)
    run.answer(1, "Escape")  # an OK box: answered with OK, and no click before it
    box = run.expect_box(2)
    page.key("Escape")
    page.key("Escape")
    time.sleep(0.3)
    now = page.evaluate(READ_BOX)
    expect(now is not None and now["id"] == box["id"], "Escape closed the question")
    expect(now["focus"] == 0, "Escape moved the focus")
    page.key("n")
    run.expect_box(3)


def tab(page, artefacts):
    run = Run(page)
    run.answer(1, "Enter")
    run.expect_box(2)
    seen = []
    for key in ("Tab", "Tab", "Tab", "ShiftTab", "ArrowRight", "ArrowRight", "ArrowLeft", "ArrowLeft"):
        if key == "ShiftTab":
            page.key("Tab", shift=True)
        else:
            page.key(key)
        seen.append(page.evaluate(READ_BOX)["focus"])
    expect(seen == [1, 0, 1, 0, 1, 1, 0, 0], f"focus went {seen}")
    # A click on the text keeps the focus on a button: Enter still answers.
    page.click("dialog.box[open] .text")
    expect(page.evaluate(READ_BOX)["focus"] == 0, "a click on the text took the focus")


# Keys that answer a question alone, typed with a modifier held: none answers it, and
# whether the page keeps the key from the browser. Enter and Space, which the browser
# would take to press the focused button, it keeps; the rest (Ctrl+Plus zooms) are
# the browser's.
MODIFIED = [("y", dict(alt=True), False), ("n", dict(alt=True), False), ("y", dict(meta=True), False),
            ("n", dict(meta=True), False), ("y", dict(control=True), False), ("+", dict(control=True), False)] + \
    [(key, {held: True}, True) for key in (" ", "Enter") for held in ("control", "alt", "meta")]

# Keeps every keydown the page gets, to read later whether the page prevented it.
KEEP_KEYS = "(() => { window.keys = []; addEventListener('keydown', e => keys.push(e), true); return true; })()"


def modifiers(page, artefacts):
    page.evaluate(KEEP_KEYS)
    run = Run(page)
    run.answer(1, "Enter")
    for number in (2, 3):  # on a question's Yes, then on another's No
        box = run.expect_box(number)
        if number == 3:
            page.key("Tab")
        for key, held, kept in MODIFIED:
            page.key(key, **held)
            time.sleep(0.1)
            now = page.evaluate(READ_BOX)
            expect(now is not None and now["id"] == box["id"], f"dialog {number}: {key!r} with {held} answered it")
            expect(now["focus"] == (1 if number == 3 else 0), f"dialog {number}: {key!r} with {held} moved the focus")
            prevented = page.evaluate("keys.length && keys[keys.length - 1].defaultPrevented")
            expect(prevented == kept, f"dialog {number}: {key!r} with {held} is "
                   f"{'the browser' if not prevented else 'the page'}'s")
        page.key("n")
    run.expect_box(4)


def german(page, artefacts):
    run = Run(page, "Ja", "Nein", "de")
    run.play([(1, "Enter"), (2, "j"), (3, "n"), (4, "Enter")])
    run.expect_box(2)


def german_end(page, artefacts):
    run = Run(page, "Ja", "Nein", "de")
    run.play([(1, "Enter"), (2, "n"), (3, "j")] + closing("j", "n", "y"))
    run.expect_end(1, "ausweg hat sich beendet, mit dem Status 1.", "Noch einmal")


# By the browser's languages: the labels and their language, a letter that answers
# Yes, one that answers No, and one that answers nothing.
LANGUAGES = [
    ("de-DE", ["Ja", "Nein"], "de", "j", "n", "o"),
    ("de", ["Ja", "Nein"], "de", "j", "n", "o"),                # a language without a region
    ("fr-FR", ["Oui", "Non"], "fr", "o", "n", "j"),
    ("es-ES", ["Sí", "No"], "es", "s", "n", "j"),
    ("ja-JP", ["はい", "いいえ"], "ja", "ｙ", "ｎ", "j"),
    ("ru-RU", ["Да", "Нет"], "ru", "д", "н", "j"),
    ("he-IL", ["כן", "לא"], "he", "כ", "ל", "j"),
    ("en-US", ["Yes", "No"], "en", "y", "n", "j"),
    ("tlh", ["Yes", "No"], "en", "y", "n", "j"),               # a language no locale has
    ("tlh,fr-CA,de", ["Oui", "Non"], "fr", "O", "N", "j"),      # the first known, by its language
    ("fr-CH", ["Oui", "Non"], "fr-CH", "j", "n", "x"),          # a locale of its own
    ("az-AZ", ["Hə", "Yox"], "az", "b", "y", "j"),             # y means No there
    # A script the language has a locale of: that locale, in the tag's region or its own.
    ("sr-Latn", ["Da", "Ne"], "sr-RS", "d", "n", "j"),
    ("sr-Latn-RS", ["Da", "Ne"], "sr-RS", "y", "n", "j"),
    ("sr-Latn-ME", ["Da", "Ne"], "sr-RS", "D", "N", "j"),       # no Latin locale of Montenegro
    ("uz-Cyrl", ["Ҳа", "Йўқ"], "uz-UZ", "ҳ", "й", "x"),
    ("zh-Hant", ["是", "不是"], "zh-TW", "是", "不", "j"),
    ("zh-Hant-HK", ["是", "否"], "zh-HK", "ｙ", "ｎ", "j"),
    # The language's usual script, and a script subtag of an extension: as without.
    ("sr-Cyrl", ["Да", "Не"], "sr", "д", "н", "j"),
    ("uz-Latn-UZ", ["Ha", "Yo‘q"], "uz", "h", "y", "x"),
    ("sr-RS-u-nu-latn", ["Да", "Не"], "sr", "д", "н", "j"),
]


def languages(open_page):
    for accept, labels, lang, yes, no, nothing in LANGUAGES:
        try:
            page = open_page(language=accept)
        except Unsupported as reason:
            print(f"{accept}: skipped: {reason}")
            continue
        try:
            run = Run(page, *labels, lang)
            run.answer(1, "Enter")
            box = run.expect_box(2)
            page.key(nothing)
            time.sleep(0.2)
            expect(page.evaluate(READ_BOX)["id"] == box["id"], f"{accept}: {nothing!r} answered a question")
            page.key(no)
            run.answer(3, yes)
            run.expect_box(6)
        except AssertionError as fault:
            raise AssertionError(f"{accept}: {fault}") from None
        finally:
            page.close()


def copied(number, labels):
    caption, text = dialogs.DIALOGS[number].caption, dialogs.DIALOGS[number].text
    dashes = "-" * 27
    return "\n".join([dashes, caption, dashes, text, dashes, "   ".join(labels), dashes, ""])


def copy(page, artefacts):
    """Ctrl+C copies the box, and the box stays."""
    run = Run(page, "Ja", "Nein", "de")
    for number, labels in ((1, ["OK"]), (2, ["Ja", "Nein"])):
        box = run.expect_box(number)
        page.key("c", control=True)
        held = page.clipboard()
        expect(held == copied(number, labels), f"dialog {number}: the clipboard holds {held!r}")
        expect(page.evaluate(READ_BOX)["id"] == box["id"], f"dialog {number}: Ctrl+C answered it")
        page.key("Enter")


def reopen(page, artefacts):
    """A box the browser closes without an answer comes back, with its focus."""
    run = Run(page)
    run.answer(1, "Enter")
    box = run.expect_box(2)
    page.key("ArrowRight")
    page.evaluate("document.querySelector('dialog.box[open]').close()")
    again = page.wait(f"(() => {{ const b = {READ_BOX}; return b && b.focus === 1 && b; }})()", "the box back")
    expect(again["id"] == box["id"], "another box came instead")
    page.key("Enter")
    run.expect_box(3)


def network(page, artefacts):
    Run(page).expect_box(1)
    # The page, and its WebAssembly inlined in it as a data: URL; nothing else.
    urls = page.requests()
    outside = [url for url in urls if not url.startswith("data:")]
    expect(urls and set(outside) <= {page.url}, f"the page asked for more than itself: {[url[:80] for url in urls]}")


# The page's headings, and whether each is shown on the screen or only to a screen reader.
READ_HEADINGS = """[...document.querySelectorAll("h1")].map(h => {
  const r = h.getBoundingClientRect();
  return {text: h.textContent, shown: r.width > 1 && r.height > 1, hidden: h.closest("[aria-hidden=true]") !== null,
          rendered: getComputedStyle(h).display !== "none" && getComputedStyle(h).visibility !== "hidden"};
})"""

ICON = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "icons", "ausweg.svg")


def svg_shapes(text):
    """The elements of an SVG image with their attributes, in order."""
    return [(element.tag, sorted(element.attrib.items())) for element in ElementTree.fromstring(text).iter()]


def head(page, artefacts):
    with open(urllib.parse.unquote(page.url[len("file://"):]), "rb") as file:
        source = file.read()
    expect(source.startswith(b"<!DOCTYPE html>"), f"the page starts with {source[:20]!r}")
    description = page.evaluate("document.querySelector('meta[name=description]')?.content || ''")
    expect(len(description) >= 20, f"description {description!r}")
    icon = page.evaluate("[...document.querySelectorAll('link[rel~=icon]')].map(l => l.getAttribute('href'))")
    expect(len(icon) == 1 and icon[0].startswith("data:image/svg+xml,"), f"favicon {[i[:40] for i in icon]}")
    with open(ICON, encoding="utf-8") as file:
        expect(svg_shapes(urllib.parse.unquote(icon[0].split(",", 1)[1])) == svg_shapes(file.read()),
               "the favicon is not data/icons/ausweg.svg")
    width = page.evaluate_async(f"""new Promise(done => {{
      const image = new Image();
      image.onload = () => done(image.naturalWidth); image.onerror = () => done(-1); image.src = {json.dumps(icon[0])};
    }})""")
    expect(width == 256, f"the favicon does not load as an image: width {width}")

    def expect_heading(shown, when):
        headings = page.evaluate(READ_HEADINGS)
        expect(len(headings) == 1 and headings[0]["text"] == "ausweg", f"{when}: headings {headings}")
        expect(headings[0]["rendered"] and not headings[0]["hidden"], f"{when}: a screen reader cannot read it")
        expect(headings[0]["shown"] == shown, f"{when}: the heading is {'not ' if shown else ''}on the screen")

    run = Run(page)
    run.expect_box(1)
    expect_heading(False, "while the boxes play")
    expect(page.evaluate(READ_SAID) == [], f"the page says {page.evaluate(READ_SAID)} beside its box")
    page.key("Enter")
    run.play([(2, "n"), (3, "y")] + closing("y"))
    run.expect_end(1, "ausweg has ended, with exit status 1.", "Run it again")
    expect_heading(True, "after the farewell")


def screenshots(page, artefacts):
    run = Run(page)
    run.answer(1, "Enter")
    run.expect_box(2)
    time.sleep(0.2)
    with open(os.path.join(artefacts, f"web-question-{page.name}-{page.size}.png"), "wb") as file:
        file.write(page.screenshot())
    fits = page.evaluate("(() => { const r = document.querySelector('dialog.box[open]').getBoundingClientRect();"
                         " return r.left >= 0 && r.right <= innerWidth && r.top >= 0 && r.bottom <= innerHeight; })()")
    expect(fits, f"the box does not fit a {page.size} screen")


# Whether the open box fits the viewport: its buttons in view, nothing of it off the
# screen, nothing in it scrolled or clipped, and the page not wider than the screen.
READ_FIT = """(() => {
  const box = document.querySelector("dialog.box[open]");
  const out = e => { const r = e.getBoundingClientRect();
                     return r.left < 0 || r.top < 0 || r.right > innerWidth || r.bottom > innerHeight; };
  const faults = [];
  if (out(box)) faults.push("the box is off the screen");
  box.querySelectorAll("button").forEach(b => { if (out(b)) faults.push(b.textContent + " is off the screen"); });
  if (box.scrollHeight > box.clientHeight || box.scrollWidth > box.clientWidth) faults.push("the box scrolls");
  const text = box.querySelector(".body");
  if (text.scrollHeight > text.clientHeight || text.scrollWidth > text.clientWidth) faults.push("its text scrolls");
  if (document.documentElement.scrollWidth > innerWidth) faults.push("the page scrolls sideways");
  return [innerWidth, innerHeight, faults];
})()"""

# Every box of the conversation, each at least once, and the end.
EVERY_BOX = [(1, "Enter"), (2, "y"), (3, "y"), (5, "Enter"), (2, "y"), (3, "n"), (4, "Enter"), (2, "n"), (3, "y")] + \
    closing("n")


def reflow(page, artefacts):
    """At 200% zoom on an 800x600 window, and on a phone, every box fits, its buttons in view."""
    run = Run(page)
    for number, key in EVERY_BOX:
        run.expect_box(number)
        width, height, faults = page.evaluate(READ_FIT)
        expect(f"{width}x{height}" == page.size, f"the viewport is {width}x{height} CSS pixels, not {page.size}")
        expect(not faults, f"dialog {number}: {', '.join(faults)}")
        page.key(key)
    run.expect_end(1, "ausweg has ended, with exit status 1.", "Run it again")


# Whether the open box's caption and its focused button are in view: inside the screen,
# inside what the box shows of itself, and not covered; whether the box shows its top;
# and the page not wider than the screen.
READ_IN_VIEW = """(() => {
  const box = document.querySelector("dialog.box[open]"), shown = box.getBoundingClientRect();
  const seen = e => { const r = e.getBoundingClientRect(), middle = document.elementFromPoint(r.x + r.width / 2,
                                                                                                r.y + r.height / 2);
    return r.top >= Math.max(0, shown.top) - 0.5 && r.bottom <= Math.min(innerHeight, shown.bottom) + 0.5 &&
           r.left >= Math.max(0, shown.left) - 0.5 && r.right <= Math.min(innerWidth, shown.right) + 0.5 &&
           middle !== null && e.contains(middle); };
  const faults = [];
  if (box.scrollTop > 0.5) faults.push("the box is scrolled past its caption's top");
  if (!seen(box.querySelector(".bar"))) faults.push("the caption is out of view");
  const focused = document.activeElement;
  if (!seen(focused)) faults.push("the focused " + focused.textContent + " is out of view");
  if (document.documentElement.scrollWidth > innerWidth) faults.push("the page scrolls sideways");
  return [innerWidth, innerHeight, faults];
})()"""


def in_view(buttons=True):
    """At 400% zoom and on the smallest screen every box opens with its caption and its
    focused button in view, and keeps them there as the focus moves; on a screen too
    low for both, with its caption."""
    def case(page, artefacts):
        run = Run(page)
        for number, key in EVERY_BOX:
            run.expect_box(number)
            for moved in ([], ["Tab"], ["Tab"]):
                for step in moved:
                    page.key(step)
                width, height, faults = page.evaluate(READ_IN_VIEW)
                expect(f"{width}x{height}" == page.size,
                       f"the viewport is {width}x{height} CSS pixels, not {page.size}")
                # (Where the caption alone is higher than the screen, it starts in view.)
                faults = [fault for fault in faults if buttons or not fault.startswith(("the focused", "the caption"))]
                expect(not faults, f"dialog {number}{' after Tab' if moved else ''}: {', '.join(faults)}")
            page.key(key)
        run.expect_end(1, "ausweg has ended, with exit status 1.", "Run it again")
    return case


# What the page shows as text outside its heading and its boxes: each shown paragraph's
# language, its text, the languages of its parts, and whether it lies on the screen.
READ_SAID = """[...document.querySelectorAll("main p")].filter(p => { const r = p.getBoundingClientRect();
  if (p.closest("dialog")) return false;
  return r.width > 1 && r.height > 1 && getComputedStyle(p).visibility !== "hidden"; }).map(p => {
  const r = p.getBoundingClientRect();
  return [p.closest("[lang]").lang, p.textContent, [...p.querySelectorAll("[lang]")].map(e => e.lang),
          r.top >= 0 && r.bottom <= innerHeight]; })"""


def said_instead(missing):
    """Without scripts, or without WebAssembly, the page says that it needs them, in
    German and in English, instead of staying blank."""
    def case(page, artefacts):
        said = page.wait(f"(() => {{ const s = {READ_SAID}; return s.length && s; }})()", "a word on the page")
        expect(len(said) == 1, f"the page says {said}")
        lang, text, parts, on_screen = said[0]
        expect(lang == "de" and parts == ["en"], f"{text!r} is in {lang!r} with parts in {parts}")
        expect(text.count(missing) == 2, f"{text!r} does not name {missing} in both languages")
        expect(on_screen, f"{text!r} is off the screen")
        expect(page.evaluate("document.querySelector('dialog') === null"), "a box is there")
    return case


# Counts the touches the page gets, and the clicks, each with the pointer that gave it.
COUNT_TOUCHES = """(() => { window.touches = 0; window.clicks = [];
  addEventListener("touchstart", () => touches++, true);
  addEventListener("click", event => clicks.push(event.pointerType || ""), true); return true; })()"""


def taps(page, artefacts):
    """On a phone, a tap on OK, No and Yes answers as a click does, once."""
    page.evaluate(COUNT_TOUCHES)
    run = Run(page)
    for step, (number, button) in enumerate([(1, 1), (2, 2), (3, 1)], start=1):
        run.answer(number, f"tap:{button}")
        page.wait(f"window.clicks.length >= {step}", f"the tap on dialog {number}")
    # Each tap answered its box alone: the next stays, unanswered.
    box = run.expect_box(6)
    time.sleep(0.4)
    expect(page.evaluate(READ_BOX)["id"] == box["id"], "a tap answered two boxes")
    touches, clicks = page.evaluate("[window.touches, window.clicks]")
    expect(touches == 3 and len(clicks) == 3, f"{touches} touches and clicks {clicks} for 3 taps")


# Stands in for the browser's audio: notes the kind of the box shown each time the page
# makes a tone, and plays nothing. False where the browser has no user activation to
# hold a tone back by.
COUNT_TONES = """(() => { window.tones = [];
  if (!navigator.userActivation) return false;
  const param = () => ({value: 0, setValueAtTime() {}, exponentialRampToValueAtTime() {}});
  const node = extra => Object.assign({connect: next => next, start() {}, stop() {}}, extra);
  window.AudioContext = class { constructor() { this.currentTime = 0; this.destination = node(); }
    createOscillator() { tones.push([...document.querySelectorAll("dialog.box[open]")].pop().dataset.kind);
                         return node({frequency: param()}); }
    createGain() { return node({gain: param()}); } };
  return true; })()"""


def tones(page, artefacts):
    """Once the page has had a key, an error, a warning and an information box each make a tone, a question none."""
    if not page.evaluate(COUNT_TONES):
        raise Unsupported("no navigator.userActivation")
    steps = dialogs.run("opening", key_of=typed) + closing("Enter", "Y", "click:2", " ", "click:1", "n")
    Run(page).play(steps)
    Run(page).expect_end(1, "ausweg has ended, with exit status 1.", "Run it again")
    # The first box comes before any key, when no tone may play.
    kinds = [dialogs.DIALOGS[number].icon for number, *_ in steps[1:]]
    heard = page.evaluate("window.tones")
    expect(heard == [kind for kind in kinds if kind in ("error", "warning", "information")],
           f"tones for {heard!r}, the boxes after the first being {kinds!r}")


# How the focused button shows its focus, and what it should look like: the page's own
# focus colour, a solid line at least 2 pixels wide.
READ_FOCUS = """(() => { const b = document.activeElement, s = getComputedStyle(b);
  const probe = document.createElement("i"); probe.style.color = getComputedStyle(document.documentElement)
    .getPropertyValue("--focus"); document.body.append(probe); const want = getComputedStyle(probe).color;
  probe.remove();
  return {button: b.textContent, style: s.outlineStyle, width: parseFloat(s.outlineWidth), color: s.outlineColor,
          want: want}; })()"""


def expect_focus_ring(page, where):
    ring = page.evaluate(READ_FOCUS)
    expect(ring["style"] == "solid" and ring["width"] >= 2 and ring["color"] == ring["want"],
           f"{where}: the focused {ring['button']!r} shows {ring['style']} {ring['width']}px {ring['color']}, "
           f"not solid {ring['want']}")


def focus(page, artefacts):
    """The focus shows the same, as the page draws it, on every button and after a key or a click."""
    run = Run(page)
    run.expect_box(1)
    expect_focus_ring(page, "the first box")
    page.key("Enter")
    run.answer(2, "n")
    run.answer(3, "Tab")
    expect_focus_ring(page, "a box after Tab")
    page.key("y")
    run.play(closing("n")[:-1] + [(11, "click:1")])
    run.expect_end(1, "ausweg has ended, with exit status 1.", "Run it again")
    expect_focus_ring(page, "the end after a click")
    page.key("Enter")  # again, to the end by keys alone
    run = Run(page)
    run.play(dialogs.run("opening", key_of=typed) + closing("n"))
    run.expect_end(1, "ausweg has ended, with exit status 1.", "Run it again")
    expect_focus_ring(page, "the end after a key")


# What lies outside the page's one <main> landmark, and how many there are.
READ_LANDMARKS = """(() => { const main = document.querySelectorAll("main");
  const outside = [...document.querySelectorAll("body *")].filter(e => e.tagName !== "SCRIPT" && !e.closest("main"));
  const named = e => e.tagName.toLowerCase() + (e.getAttribute("class") ? "." + e.getAttribute("class") : "");
  return [main.length, outside.map(named)]; })()"""


def landmarks(page, artefacts):
    """The heading, every box and the end screen lie in the page's <main>."""
    run = Run(page)
    for number, key in dialogs.run("opening", key_of=typed) + closing("n"):
        run.expect_box(number)
        count, outside = page.evaluate(READ_LANDMARKS)
        expect(count == 1 and not outside, f"dialog {number}: {count} main landmarks, outside them {outside}")
        page.key(key)
    run.expect_end(1, "ausweg has ended, with exit status 1.", "Run it again")
    count, outside = page.evaluate(READ_LANDMARKS)
    expect(count == 1 and not outside, f"the end: {count} main landmarks, outside them {outside}")


# The colours of the open box's border, its focused button's outline and its buttons'
# borders, against the box's and the buttons' backgrounds.
READ_COLOURS = """(() => { const box = document.querySelector("dialog.box[open]"), b = getComputedStyle(box);
  const buttons = [...box.querySelectorAll("button")].map(e => getComputedStyle(e));
  const focused = getComputedStyle(document.activeElement);
  return {forced: matchMedia("(forced-colors: active)").matches,
          box: [b.borderTopStyle, parseFloat(b.borderTopWidth), b.borderTopColor, b.backgroundColor],
          buttons: buttons.map(s => [s.borderTopStyle, parseFloat(s.borderTopWidth), s.borderTopColor, s.backgroundColor,
                                     s.color]),
          focus: [focused.outlineStyle, parseFloat(focused.outlineWidth), focused.outlineColor]}; })()"""


def forced_colours(page, artefacts):
    """In forced colours the box's border, its buttons and the focus stay visible."""
    run = Run(page)
    for number, key in dialogs.run("opening", key_of=typed):
        run.expect_box(number)
        seen = page.evaluate(READ_COLOURS)
        expect(seen["forced"], "the engine is not in forced colours")
        style, width, colour, background = seen["box"]
        expect(style != "none" and width >= 1 and colour != background,
               f"dialog {number}: the box's border {seen['box']}")
        for style, width, colour, face, text in seen["buttons"]:
            expect(style != "none" and width >= 1 and colour not in (face, background) and text != face,
                   f"dialog {number}: a button {seen['buttons']}")
        style, width, colour = seen["focus"]
        expect(style != "none" and width >= 2 and colour not in (background, seen["buttons"][0][2]),
               f"dialog {number}: the focus {seen['focus']} against the box {background} and the buttons' border")
        page.key(key)


# Whether the engine asks for reduced motion, and what moves on the page.
READ_MOTION = """(() => { const box = document.querySelector("dialog.box[open]");
  const moving = [box, ...box.querySelectorAll("*")].filter(e => { const s = getComputedStyle(e);
    return s.animationName !== "none" || parseFloat(s.transitionDuration) > 0; });
  return [matchMedia("(prefers-reduced-motion: reduce)").matches, document.getAnimations().length,
          getComputedStyle(box, "::backdrop").animationName, moving.length]; })()"""


def reduced_motion(page, artefacts):
    """Where the system asks for reduced motion nothing on the page moves."""
    run = Run(page)
    for number, key in dialogs.run("opening", key_of=typed) + [(6, "Tab")]:
        run.expect_box(number)
        reduced, animations, backdrop, moving = page.evaluate(READ_MOTION)
        expect(reduced, "the engine does not ask for reduced motion")
        expect(animations == 0 and backdrop == "none" and moving == 0,
               f"dialog {number}: {animations} animations, the backdrop's {backdrop!r}, {moving} moving elements")
        page.key(key)


PHONE = {"width": 360, "height": 740}

CASES = {
    "shortest": (shortest, {}),
    "every_pass": (every_pass, {}),
    "escape": (escape, {}),
    "tab": (tab, {}),
    "modifiers": (modifiers, {}),
    "german": (german, {"language": "de-DE"}),
    "german_end": (german_end, {"language": "de-DE"}),
    "languages": (languages, None),
    "copy": (copy, {"language": "de-DE"}),
    "reopen": (reopen, {}),
    "network": (network, {}),
    "head": (head, {}),
    "screenshot_desktop": (screenshots, {"width": 800, "height": 600}),
    "screenshot_phone": (screenshots, PHONE),
    "reflow": (reflow, {"width": 400, "height": 300, "scale": 2}),
    "reflow_phone": (reflow, PHONE),
    "reflow_zoom": (in_view(), {"width": 320, "height": 200, "scale": 4}),
    "reflow_smallest": (in_view(), {"width": 200, "height": 150}),
    "reflow_caption_first": (in_view(buttons=False), {"width": 200, "height": 70}),
    "no_scripts": (said_instead("JavaScript"), {"scripts": False}),
    "no_webassembly": (said_instead("WebAssembly"), {"webassembly": False}),
    "taps": (taps, dict(PHONE, touch=True)),
    "tones": (tones, {}),
    "focus": (focus, {}),
    "landmarks": (landmarks, {}),
    "forced_colours": (forced_colours, {"forced_colors": True}),
    "reduced_motion": (reduced_motion, {"reduced_motion": True}),
}


def main():
    name, page_file, case = sys.argv[1:4]
    artefacts = sys.argv[4] if len(sys.argv) > 4 else tempfile.gettempdir()
    test, options = CASES[case]
    url = "file://" + os.path.abspath(page_file)
    browser = engine(name)

    versions = set()

    def open_page(**chosen):
        page = browser(url, work=artefacts, **chosen)
        page.size = f"{chosen.get('width', 800)}x{chosen.get('height', 600)}"
        if page.version not in versions:
            print(page.version)
            versions.add(page.version)
        return page

    try:
        if options is None:  # a case that opens its own pages
            test(open_page)
            return
        page = open_page(**options)
        try:
            test(page, artefacts)
        finally:
            page.close()
    except Unsupported as reason:
        print(f"{case}: skipped in {name}: {reason}")
        sys.exit(77)
    except AssertionError as fault:
        print(f"{case}: {fault}")
        sys.exit(1)


if __name__ == "__main__":
    main()
