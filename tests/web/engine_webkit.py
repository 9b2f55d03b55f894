"""WebKitGTK: its MiniBrowser in automation mode, driven by WebKitWebDriver (classic
WebDriver over HTTP), on a virtual X display of its own."""

import base64
import glob
import json
import os
import shutil
import subprocess
import tempfile
import urllib.error
import urllib.request

from engine import (Engine, Unsupported, centre_of, end_process, free_port, quiet, wait_for, webdriver_key_actions,
                    webdriver_pointer_actions)

MINIBROWSER = sorted(glob.glob("/usr/lib/*/webkit2gtk-4.1/MiniBrowser"))
LOCALE_SOURCES = "/usr/share/i18n/locales"


def installed_locales():
    """The names of the C library's installed locales, as `locale -a` spells them."""
    return set(subprocess.run(["locale", "-a"], capture_output=True, text=True, check=True).stdout.split())


def locale_for(language, folder):
    """The environment that makes WebKitGTK take the language tag `language`: LC_ALL, and
    LOCPATH where its locale is not installed and is made here, in `folder`, from the
    C library's locale sources. A tag no locale has leaves the C locale, as it would; a
    language alone that some locale has (de) cannot be named, nor a tag with a script
    or anything else after its region: those are Unsupported."""
    if any(len(part) != 2 for part in language.split("-")[1:3]) or language.count("-") > 1:
        raise Unsupported(f"WebKitGTK takes the page's language from LC_ALL, whose locale names give it no more than "
                          f"a language and a region, not {language} (sr_RS.UTF-8@latin is sr-RS to it)")
    name = language.replace("-", "_")
    if "_" not in name and any(source.startswith(name + "_") for source in os.listdir(LOCALE_SOURCES)):
        raise Unsupported(f"WebKitGTK takes the page's language from LC_ALL, and no locale is {name} alone")
    if name.split("_")[0] == name or not os.path.exists(os.path.join(LOCALE_SOURCES, name)):
        return {"LC_ALL": name}
    full = name + ".UTF-8"
    if name + ".utf8" in installed_locales():
        return {"LC_ALL": full}
    made = os.path.join(folder, full)
    if not os.path.isdir(made):
        os.makedirs(folder, exist_ok=True)
        building = tempfile.mkdtemp(prefix=full, dir=folder)
        subprocess.run(["localedef", "-i", name, "-f", "UTF-8", building], check=True, capture_output=True)
        try:
            os.rename(building, made)
        except OSError:  # another test made it meanwhile
            shutil.rmtree(building, ignore_errors=True)
    return {"LC_ALL": full, "LOCPATH": folder}


class WebKit(Engine):
    """A MiniBrowser without its toolbar showing one page, on an Xvfb display of its own."""

    name = "webkit"

    def __init__(self, url, language="en-US", width=800, height=600, scale=1, touch=False, forced_colors=False,
                 reduced_motion=False, scripts=True, webassembly=True, work=None):
        if forced_colors:
            raise Unsupported("WebKitGTK has no forced colours mode, and its WebDriver no way to emulate one")
        if touch:
            raise Unsupported("WebKitWebDriver sends a touch pointer's actions as mouse events: no touch reaches the page")
        if "," in language:
            raise Unsupported("WebKitGTK takes the page's language from LC_ALL, which names one language")
        self.home = tempfile.mkdtemp(prefix="ausweg-webkit-")
        self.display = self.driver = None
        self.session = None
        try:
            env = dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                       GDK_SCALE=str(scale), NO_AT_BRIDGE="1", GDK_BACKEND="x11",
                       **locale_for(language, os.path.join(work or self.home, "webkit-locales")))
            env.pop("WAYLAND_DISPLAY", None)
            if not webassembly:
                env["JSC_useWasm"] = "false"  # JavaScriptCore's own switch, read by each web process
            # Reduced motion is what GTK's setting against animations asks of WebKitGTK.
            os.makedirs(os.path.join(self.home, "config", "gtk-3.0"))
            with open(os.path.join(self.home, "config", "gtk-3.0", "settings.ini"), "w", encoding="utf-8") as file:
                file.write(f"[Settings]\ngtk-enable-animations={'false' if reduced_motion else 'true'}\n")
            env["DISPLAY"] = self._start_display()
            self.env = env
            port = free_port()
            self.base = f"http://127.0.0.1:{port}"
            self.driver = quiet(["WebKitWebDriver", f"--port={port}"], env=env)
            wait_for(self._ready, "WebKitWebDriver did not start")
            args = ["--automation", "--full-screen"] + ([] if scripts else ["--enable-javascript=false"])
            options = {"binary": MINIBROWSER[0], "args": args}
            wanted = {"alwaysMatch": {"webkitgtk:browserOptions": options}}
            answer = self._send("POST", "/session", {"capabilities": wanted})
            self.session = "/session/" + answer["sessionId"]
            self.version = "WebKitGTK " + answer["capabilities"]["browserVersion"]
            # Full screen, the window is the viewport: no toolbar of the MiniBrowser's.
            self._send("POST", self.session + "/window/rect", {"width": width, "height": height})
            self.url = url
            self._send("POST", self.session + "/url", {"url": url})
            shown = self.evaluate("innerWidth")
            if shown > width:
                raise Unsupported(f"the MiniBrowser's window is {shown} CSS pixels wide at the least, not {width}")
        except BaseException:
            self.close()
            raise

    def _start_display(self):
        """Starts an Xvfb of the test's own; its DISPLAY."""
        read, write = os.pipe()
        self.display = quiet(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                             pass_fds=[write])
        os.close(write)
        with os.fdopen(read) as answer:
            number = answer.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        return ":" + number

    def _ready(self):
        try:
            return self._send("GET", "/status") is not None
        except OSError:
            return False

    def _send(self, method, path, body=None):
        """The value of one WebDriver command; raises RuntimeError on its error."""
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=30) as answer:
                value = json.load(answer)["value"]
        except urllib.error.HTTPError as fault:
            with fault:
                value = json.load(fault)["value"]
            raise RuntimeError(f"{method} {path}: {value.get('error')}: {value.get('message')}") from None
        return {} if value is None else value

    def close(self):
        if self.session:
            try:
                self._send("DELETE", self.session)
            except (OSError, RuntimeError):
                pass  # the browser is gone already
        for process in (self.driver, self.display):
            if process:
                end_process(process)
        shutil.rmtree(self.home, ignore_errors=True)

    def evaluate(self, expression):
        value = self._send("POST", self.session + "/execute/sync", {"script": f"return ({expression});", "args": []})
        return None if value == {} else value

    def evaluate_async(self, expression):
        script = (f"const done = arguments[arguments.length - 1]; Promise.resolve({expression})"
                  ".then(done, fault => done({failed: String(fault)}));")
        value = self._send("POST", self.session + "/execute/async", {"script": script, "args": []})
        return None if value == {} else value

    def _act(self, actions):
        self._send("POST", self.session + "/actions", {"actions": actions})
        self._send("DELETE", self.session + "/actions")

    def key(self, name, shift=False, control=False, alt=False, meta=False):
        self._act([{"type": "key", "id": "keyboard", "actions": webdriver_key_actions(name, shift, control, alt, meta)}])

    def click(self, selector):
        x, y = self.evaluate(centre_of(selector))
        self._act(webdriver_pointer_actions("mouse", x, y))

    def tap(self, selector):
        raise Unsupported("no touch events")  # the constructor refuses a touch screen first

    def screenshot(self):
        return base64.b64decode(self._send("GET", self.session + "/screenshot"))

    def requests(self):
        # No network events: what the page fetched, by its own resource timing (data: URLs not among them).
        return self.evaluate("performance.getEntries().filter(e => e.entryType === 'navigation' ||"
                             " e.entryType === 'resource').map(e => e.name)")

    def clipboard(self):
        # The page cannot read the clipboard without a person's paste; the X display's clipboard holds it.
        return subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=self.env, capture_output=True,
                              text=True, timeout=10).stdout
