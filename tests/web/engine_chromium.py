"""Chromium, headless, driven through its DevTools protocol."""

import base64
import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websocket

from engine import SocketEngine, centre_of, wait_for

# Keys as the DevTools protocol types them: key, code, key code, text.
KEYS = {
    "Enter": ("Enter", "Enter", 13, "\r"), " ": (" ", "Space", 32, " "), "Tab": ("Tab", "Tab", 9, ""),
    "Escape": ("Escape", "Escape", 27, ""), "ArrowLeft": ("ArrowLeft", "ArrowLeft", 37, ""),
    "ArrowRight": ("ArrowRight", "ArrowRight", 39, ""), "y": ("y", "KeyY", 89, "y"), "j": ("j", "KeyJ", 74, "j"),
    "n": ("n", "KeyN", 78, "n"), "Y": ("Y", "KeyY", 89, "Y"), "c": ("c", "KeyC", 67, "c"),
}


class Chromium(SocketEngine):
    """A headless Chromium showing one page, its DevTools events kept in `events`."""

    name = "chromium"

    def __init__(self, url, language="en-US", width=800, height=600, scale=1, touch=False, forced_colors=False,
                 reduced_motion=False, scripts=True, webassembly=True, work=None):
        self.home = tempfile.mkdtemp(prefix="ausweg-chromium-")
        first = language.split(",")[0]
        args = [shutil.which("chromium") or "chromium", "--headless=new", "--disable-gpu", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--remote-debugging-port=0", f"--user-data-dir={self.home}/profile", f"--accept-lang={language}",
                f"--lang={first}", f"--window-size={width},{height}", "about:blank"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        env = dict(os.environ, HOME=self.home)
        self.browser = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.events = []
        try:
            port = wait_for(self._port, "chromium did not start")
            with urllib.request.urlopen(f"http://127.0.0.1:{port}/json") as answer:
                targets = json.load(answer)
            page = next(t for t in targets if t["type"] == "page")
            self.socket = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=20)
            self.version = "Chromium " + self.call("Browser.getVersion")["product"].split("/", 1)[1]
            self.call("Network.enable")
            self.call("Page.enable")
            self.call("Browser.grantPermissions", permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
            self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                      mobile=width < 500)
            # The window has the keyboard focus, as a person's browser has: :focus matches.
            self.call("Emulation.setFocusEmulationEnabled", enabled=True)
            if touch:
                self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
            features = [{"name": "forced-colors", "value": "active"}] if forced_colors else []
            features += [{"name": "prefers-reduced-motion", "value": "reduce"}] if reduced_motion else []
            if features:
                self.call("Emulation.setEmulatedMedia", features=features)
            # Scripts off, as a person turns them off for a site; or no WebAssembly, as
            # where a browser's locked-down mode takes it away.
            if not scripts:
                self.call("Emulation.setScriptExecutionDisabled", value=True)
            if not webassembly:
                self.call("Page.addScriptToEvaluateOnNewDocument", source="delete globalThis.WebAssembly;")
            self.url = url
            if url != "about:blank":
                self.call("Page.navigate", url=url)
                # Until the page has loaded, what is asked of it is asked of the blank one before it.
                self.next_event("Page.loadEventFired")
        except BaseException:
            self.close()
            raise

    def _port(self):
        """The DevTools port from the profile's DevToolsActivePort, once Chromium has written it."""
        try:
            with open(os.path.join(self.home, "profile", "DevToolsActivePort"), encoding="ascii") as file:
                return file.read().split("\n")[0].strip()
        except FileNotFoundError:
            return None

    def fault(self, message):
        return message.get("error")

    def next_event(self, method):
        """Waits for the next DevTools event `method`, keeping the others."""
        while True:
            for index, event in enumerate(self.events):
                if event.get("method") == method:
                    return self.events.pop(index)
            event = json.loads(self.socket.recv())
            event["received"] = time.perf_counter()
            self.events.append(event)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        return result.get("result", {}).get("value")

    def evaluate_async(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, awaitPromise=True, userGesture=True,
                           returnByValue=True)
        return result.get("result", {}).get("value")

    def key(self, name, shift=False, control=False, alt=False, meta=False):
        key, code, number, text = KEYS.get(name, (name, "", 0, name))
        modifiers = (1 if alt else 0) | (2 if control else 0) | (4 if meta else 0) | (8 if shift else 0)
        common = dict(key=key, code=code, windowsVirtualKeyCode=number, modifiers=modifiers)
        self.call("Input.dispatchKeyEvent", type="keyDown", text="" if control or meta else text, **common)
        self.call("Input.dispatchKeyEvent", type="keyUp", **common)

    def click(self, selector):
        x, y = self.evaluate(centre_of(selector))
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)

    def tap(self, selector):
        x, y = self.evaluate(centre_of(selector))
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def screenshot(self):
        return base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])

    def requests(self):
        self.call("Runtime.evaluate", expression="1")  # the events so far, read
        return [event["params"]["request"]["url"] for event in self.events
                if event.get("method") == "Network.requestWillBeSent"]

    def clipboard(self):
        return self.evaluate_async("navigator.clipboard.readText()")
