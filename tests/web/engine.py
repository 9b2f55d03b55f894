"""What the browser tests ask of a browser engine, whichever drives it: one page open in
it, JavaScript evaluated there, keys, clicks and taps as a person gives them, and what
the page asked for. engine_chromium.py, engine_firefox.py and engine_webkit.py hold
the three engines behind it; ENGINES names them."""

import importlib
import json
import shutil
import socket
import subprocess
import time

# The engines by the name a test is given, and the module and class of each.
ENGINES = {"chromium": ("engine_chromium", "Chromium"), "firefox": ("engine_firefox", "Firefox"),
           "webkit": ("engine_webkit", "WebKit")}

# Keys by the names the tests type them with, as WebDriver's actions send them.
WEBDRIVER_KEYS = {"Enter": "\ue007", "Tab": "\ue004", "Escape": "\ue00c", "ArrowLeft": "\ue012",
                  "ArrowRight": "\ue014", "Shift": "\ue008", "Control": "\ue009", "Alt": "\ue00a", "Meta": "\ue03d"}


class Unsupported(Exception):
    """What a case needs that this engine cannot do, and why."""


def engine(name):
    """The class of the engine called `name` (a key of ENGINES)."""
    module, cls = ENGINES[name]
    return getattr(importlib.import_module(module), cls)


def free_port():
    """A TCP port on the loopback interface that nothing listens on now."""
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def webdriver_key_actions(name, shift=False, control=False, alt=False, meta=False):
    """The WebDriver key actions that type one key of WEBDRIVER_KEYS or one character."""
    held = [WEBDRIVER_KEYS[k] for k, down in (("Shift", shift), ("Control", control), ("Alt", alt), ("Meta", meta))
            if down]
    key = WEBDRIVER_KEYS.get(name, name)
    presses = [{"type": "keyDown", "value": k} for k in held + [key]]
    return presses + [{"type": "keyUp", "value": k} for k in reversed(held + [key])]


def webdriver_pointer_actions(kind, x, y):
    """The WebDriver pointer actions of one press of a pointer of `kind` (mouse, touch) at x, y."""
    return [{"type": "pointer", "id": kind, "parameters": {"pointerType": kind},
             "actions": [{"type": "pointerMove", "x": round(x), "y": round(y)}, {"type": "pointerDown", "button": 0},
                         {"type": "pointerUp", "button": 0}]}]


def centre_of(selector):
    """A JavaScript expression for the middle of the element `selector` picks, as [x, y]."""
    return (f"(() => {{ const r = document.querySelector({selector!r}).getBoundingClientRect();"
            " return [r.x + r.width / 2, r.y + r.height / 2]; })()")


def end_process(process):
    """Ends a child process that this test started, and reaps it."""
    if process.poll() is None:
        process.kill()
    process.wait()


def wait_for(ready, what, timeout=20.0):
    """The first true value `ready()` gives within `timeout` seconds; raises RuntimeError naming `what`."""
    end = time.monotonic() + timeout
    while True:
        value = ready()
        if value:
            return value
        if time.monotonic() > end:
            raise RuntimeError(f"{what}: timed out")
        time.sleep(0.05)


class Engine:
    """One browser showing one page, closed with close().

    An engine is made with the page's URL and how to show it: the browser's languages
    (a comma-separated list of tags), the viewport in CSS pixels, the device pixel
    ratio (scale 2 is 200% zoom), a touch screen, and the forced colours or reduced
    motion that a person's system asks for, and `work`, a folder where it may keep what
    it makes for later runs. Where it cannot show the page so, it raises Unsupported
    before starting. Its `version` names the engine and its version."""

    name = ""
    version = ""

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page (JSON-like values only)."""
        raise NotImplementedError

    def evaluate_async(self, expression):
        """The value the promise of a JavaScript expression resolves to, evaluated as if in a user's gesture."""
        raise NotImplementedError

    def key(self, name, shift=False, control=False, alt=False, meta=False):
        """Types a key named as in WEBDRIVER_KEYS, or a space, or any one character, with the modifiers held."""
        raise NotImplementedError

    def click(self, selector):
        """Presses the mouse's left button on the middle of the element `selector` picks."""
        raise NotImplementedError

    def tap(self, selector):
        """Taps the middle of the element `selector` picks with a finger on a touch screen."""
        raise NotImplementedError

    def screenshot(self):
        """The viewport as a PNG image."""
        raise NotImplementedError

    def requests(self):
        """The URLs of what the page has asked for, as far as the engine tells."""
        raise NotImplementedError

    def clipboard(self):
        """The text on the clipboard."""
        raise NotImplementedError

    def close(self):
        """Ends the browser and removes what it wrote."""
        raise NotImplementedError

    def wait(self, expression, what, timeout=5.0):
        """The first true value of a JavaScript expression within `timeout` seconds; fails naming `what`."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.01)
        raise AssertionError(f"timed out waiting for {what}")


def quiet(args, **options):
    """Starts a child process with its standard streams on /dev/null."""
    return subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            **options)


class SocketEngine(Engine):
    """An engine whose browser (`browser`, writing into `home`) takes numbered JSON
    commands on one WebSocket (`socket`) and answers each by its number, with events
    between; the events are kept in `events`, each with when it was received."""

    next_id = 0

    def fault(self, message):
        """What went wrong, from the answer to a command; None when it went well."""
        raise NotImplementedError

    def call(self, method, **params):
        """The result of one command; raises RuntimeError on its error. Events that come first are kept."""
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                fault = self.fault(message)
                if fault:
                    raise RuntimeError(f"{method}: {fault}")
                return message.get("result", {})
            message["received"] = time.perf_counter()
            self.events.append(message)

    def close(self):
        end_process(self.browser)
        shutil.rmtree(self.home, ignore_errors=True)
