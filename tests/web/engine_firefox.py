"""Firefox ESR, headless, driven through WebDriver BiDi, which it serves itself on
--remote-debugging-port: no geckodriver."""

import base64
import json
import os
import re
import shutil
import subprocess
import tempfile

import websocket

from engine import SocketEngine, centre_of, wait_for, webdriver_key_actions, webdriver_pointer_actions


def plain(remote):
    """A BiDi remote value as the Python value it stands for (objects as dicts; nodes and the like as None)."""
    kind, value = remote.get("type"), remote.get("value")
    if kind == "array":
        return [plain(item) for item in value]
    if kind == "object":
        return {key: plain(item) for key, item in value}
    return value if kind in ("string", "number", "boolean") else None


class Firefox(SocketEngine):
    """A headless Firefox showing one page in a browsing context of the test's own."""

    name = "firefox"

    def __init__(self, url, language="en-US", width=800, height=600, scale=1, touch=False, forced_colors=False,
                 reduced_motion=False, scripts=True, webassembly=True, work=None):
        self.home = tempfile.mkdtemp(prefix="ausweg-firefox-")
        profile = os.path.join(self.home, "profile")
        os.mkdir(profile)
        prefs = {"intl.accept_languages": language, "dom.events.testing.asyncClipboard": True,
                 "browser.display.document_color_use": 2 if forced_colors else 0,
                 "ui.prefersReducedMotion": 1 if reduced_motion else 0, "dom.w3c_touch_events.enabled": int(touch),
                 "javascript.enabled": scripts, "javascript.options.wasm": webassembly}
        with open(os.path.join(profile, "user.js"), "w", encoding="utf-8") as file:
            file.writelines(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n" for name, value in prefs.items())
        log = os.path.join(self.home, "log")
        with open(log, "wb") as output:
            self.browser = subprocess.Popen([shutil.which("firefox-esr") or "firefox", "-headless", "--no-remote",
                                             "--profile", profile, "--remote-debugging-port=0", "about:blank"],
                                            env=dict(os.environ, HOME=self.home), stdin=subprocess.DEVNULL,
                                            stdout=output, stderr=output)
        self.events = []
        try:
            address = wait_for(lambda: self._address(log), "firefox did not start")
            self.socket = websocket.create_connection(address + "/session", timeout=20, suppress_origin=True)
            self.version = "Firefox " + self.call("session.new", capabilities={})["capabilities"]["browserVersion"]
            self.call("session.subscribe", events=["network.beforeRequestSent"])
            # Keys reach a page only in a browsing context made through the protocol.
            self.context = self.call("browsingContext.create", type="tab")["context"]
            self.call("browsingContext.setViewport", context=self.context, viewport={"width": width, "height": height},
                      devicePixelRatio=scale)
            self.url = url
            self.call("browsingContext.navigate", context=self.context, url=url, wait="complete")
        except BaseException:
            self.close()
            raise

    @staticmethod
    def _address(log):
        """The WebSocket address Firefox has written to its log, once it has."""
        with open(log, encoding="utf-8", errors="replace") as file:
            found = re.search(r"WebDriver BiDi listening on (ws://\S+)", file.read())
        return found and found.group(1)

    def fault(self, message):
        return message.get("type") == "error" and f"{message.get('error')}: {message.get('message')}"

    def _script(self, expression, user):
        result = self.call("script.evaluate", expression=expression, target={"context": self.context},
                           awaitPromise=True, userActivation=user)
        if result.get("type") == "exception":
            raise RuntimeError(f"the page threw: {result['exceptionDetails'].get('text')}")
        return plain(result["result"])

    def evaluate(self, expression):
        return self._script(expression, False)

    def evaluate_async(self, expression):
        return self._script(expression, True)

    def key(self, name, shift=False, control=False, alt=False, meta=False):
        self.call("input.performActions", context=self.context,
                  actions=[{"type": "key", "id": "keyboard", "actions": webdriver_key_actions(name, shift, control, alt, meta)}])

    def _press(self, kind, selector):
        x, y = self.evaluate(centre_of(selector))
        self.call("input.performActions", context=self.context, actions=webdriver_pointer_actions(kind, x, y))
        self.call("input.releaseActions", context=self.context)

    def click(self, selector):
        self._press("mouse", selector)

    def tap(self, selector):
        self._press("touch", selector)

    def screenshot(self):
        return base64.b64decode(self.call("browsingContext.captureScreenshot", context=self.context)["data"])

    def requests(self):
        self.evaluate("1")  # the events so far, read
        return [event["params"]["request"]["url"] for event in self.events
                if event.get("method") == "network.beforeRequestSent"]

    def clipboard(self):
        return self.evaluate_async("navigator.clipboard.readText()")
